#include "views/simulated_laws.h"

#include <algorithm>

namespace kesto5 {

namespace {

// A few dozen lengths at most are ever met (the spans of an archive that grows by saved
// draws), so old laws are simply let go past that.
constexpr std::size_t kLawsKept = 32;

// Spans a piece: small enough that a stop is seen soon even at 32,767 draws, a span
// costing about half a millisecond there.
constexpr int kLargestPiece = 256;

}  // namespace

SimulatedLaws::SimulatedLaws(Platform& platform, std::function<void()> extended)
    : platform_(platform), extended_(std::move(extended)), self_(std::make_shared<SimulatedLaws*>(this)) {}

SimulatedLaws::~SimulatedLaws() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::shared_ptr<const SimulatedLaw> SimulatedLaws::law(int draws, int cells) {
    const std::lock_guard lock(mutex_);
    const auto found = laws_.find({draws, cells});
    if (found != laws_.end()) return found->second;
    if (laws_.size() >= kLawsKept) std::erase_if(laws_, [&](const auto& entry) { return entry.first != working_; });
    auto fresh = std::make_shared<SimulatedLaw>();
    fresh->draws = draws;
    fresh->cells = cells;
    return laws_.emplace(Key{draws, cells}, std::move(fresh)).first->second;
}

void SimulatedLaws::keep(std::shared_ptr<const SimulatedLaw> law) {
    const std::lock_guard lock(mutex_);
    std::shared_ptr<const SimulatedLaw>& kept = laws_[{law->draws, law->cells}];
    if (!kept || kept->size() < law->size()) kept = std::move(law);
}

bool SimulatedLaws::extending(int draws, int cells) {
    const std::lock_guard lock(mutex_);
    if (working_ == Key{draws, cells}) return true;
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == Key{draws, cells}; });
}

void SimulatedLaws::extend(int draws, int cells, std::function<bool(const SimulatedLaw&)> enough) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({{draws, cells}, std::move(enough)});
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    ++unfinished_;
    wake_.notify_all();
}

void SimulatedLaws::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        working_ = job.key;
        std::shared_ptr<const SimulatedLaw> kept = laws_[job.key];
        if (!kept) {
            auto fresh = std::make_shared<SimulatedLaw>();
            fresh->draws = job.key.first;
            fresh->cells = job.key.second;
            kept = fresh;
        }
        // Each piece is simulated on a copy, outside the lock, and then kept, so that a
        // paint meanwhile reads a whole law.
        for (int piece = kSequentialHits; !stopping_ && kept->size() < kSimulations && !job.enough(*kept);
             piece = std::min(2 * piece, kLargestPiece)) {
            lock.unlock();
            auto longer = std::make_shared<SimulatedLaw>(*kept);
            extendSimulatedLaw(*longer, std::min(piece, kSimulations - longer->size()));
            lock.lock();
            laws_[job.key] = longer;
            kept = std::move(longer);
        }
        working_ = {-1, -1};
        if (stopping_) return;
        platform_.post([self = std::weak_ptr<SimulatedLaws*>(self_)] {
            if (const std::shared_ptr<SimulatedLaws*> alive = self.lock()) {
                SimulatedLaws& laws = **alive;
                --laws.unfinished_;
                laws.extended_();
            }
        });
    }
}

}  // namespace kesto5
