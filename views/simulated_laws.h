#pragma once

// The simulated laws of the fairness tests, kept for the run: a law depends only on a
// span's length, the bonus choice and the seed, never on the draws, so one serves every
// span of that length. What a paint cannot wait for is simulated beside the window, on a
// thread of its own, and the window told on its own thread when there is more to show.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "analysis/fairness_tests.h"
#include "views/platform.h"

namespace kesto5 {

class SimulatedLaws {
public:
    // `extended` runs on the user-interface thread after the law asked for by extend() has
    // grown as far as it was asked to.
    SimulatedLaws(Platform& platform, std::function<void()> extended);
    // Stops the simulation under way and waits for its thread.
    ~SimulatedLaws();
    SimulatedLaws(const SimulatedLaws&) = delete;
    SimulatedLaws& operator=(const SimulatedLaws&) = delete;

    // The law of spans of `draws` draws with `cells` counted, as far as simulated so far.
    std::shared_ptr<const SimulatedLaw> law(int draws, int cells);
    // Keeps a law made on this thread, when it is longer than the one kept.
    void keep(std::shared_ptr<const SimulatedLaw> law);
    // Whether that law is being extended beside the window.
    bool extending(int draws, int cells);
    // Extends that law beside the window until `enough` says so or it holds kSimulations
    // spans; `enough` runs on the simulating thread.
    void extend(int draws, int cells, std::function<bool(const SimulatedLaw&)> enough);
    // Whether asked extensions have not yet all been told: for the headless host, which
    // waits for them before it writes a picture.
    bool busy() const { return unfinished_ > 0; }

private:
    using Key = std::pair<int, int>;
    struct Job {
        Key key;
        std::function<bool(const SimulatedLaw&)> enough;
    };
    void work();

    Platform& platform_;
    std::function<void()> extended_;
    // Lets a told extension that arrives after this object is gone do nothing.
    std::shared_ptr<SimulatedLaws*> self_;
    int unfinished_ = 0;  // user-interface thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, std::shared_ptr<const SimulatedLaw>> laws_;
    std::deque<Job> jobs_;
    Key working_{-1, -1};
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kesto5
