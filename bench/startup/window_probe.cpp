// Times a windowed program on the X server of $DISPLAY as its user sees it:
//
//   window_probe X,Y PROGRAM [ARGS...]
//   window_probe --resident MS PROGRAM [ARGS...]
//
// starts PROGRAM and prints three times in milliseconds, on one line:
//   mapped  from the exec to the moment its first top-level window is mapped
//   paint   from the exec to the first drawing into that window
//   click   from a click at X,Y of the window's client area (after it has been still for
//           a while) to the last drawing the click causes
// or, with --resident, the program's resident memory in kB MS ms after its first drawing;
// then ends the program. Under a window manager the mapped window is the manager's frame
// around the program's own: X,Y is taken in the program's window, the one that carries
// WM_STATE, so that decorations do not move the click. Drawing is seen through the DAMAGE extension, the click is made
// through XTEST, so the program needs no help of its own. Exits 1 when the program shows
// no window or does not draw within 10 s.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Probe {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::uint8_t damageEvent = 0;
};

// The next event, or nothing once `deadline` has passed.
xcb_generic_event_t* nextEvent(Probe& p, Clock::time_point deadline) {
    for (;;) {
        if (xcb_generic_event_t* e = xcb_poll_for_event(p.connection)) return e;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return nullptr;
        pollfd fd{xcb_get_file_descriptor(p.connection), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left));
    }
}

// Whether `e` tells of drawing; its damage is taken back at once, so that the next
// drawing is told again (a damage object reports only when it stops being empty).
bool isDamage(const Probe& p, const xcb_generic_event_t* e) {
    if ((e->response_type & 0x7F) != p.damageEvent + XCB_DAMAGE_NOTIFY) return false;
    xcb_damage_subtract(p.connection, reinterpret_cast<const xcb_damage_notify_event_t*>(e)->damage, XCB_NONE, XCB_NONE);
    xcb_flush(p.connection);
    return true;
}

}  // namespace

// The program's own window at or below `window`: the one with WM_STATE, set by a window
// manager on the client it frames; `window` itself where there is none.
xcb_window_t clientOf(xcb_connection_t* c, xcb_window_t window) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, 8, "WM_STATE"), nullptr);
    if (atom == nullptr) return window;
    const xcb_atom_t wmState = atom->atom;
    free(atom);
    if (wmState == XCB_ATOM_NONE) return window;
    std::vector<xcb_window_t> queue{window};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, queue[i], wmState, XCB_ATOM_ANY, 0, 0), nullptr);
        const bool client = p != nullptr && p->type != XCB_ATOM_NONE;
        free(p);
        if (client) return queue[i];
        if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, queue[i]), nullptr)) {
            const xcb_window_t* kids = xcb_query_tree_children(tree);
            queue.insert(queue.end(), kids, kids + xcb_query_tree_children_length(tree));
            free(tree);
        }
    }
    return window;
}

// The resident set of process `pid` in kB, from /proc; -1 when it cannot be read.
long residentKilobytes(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

int main(int argc, char** argv) {
    int clickX = 0, clickY = 0, residentAfterMs = -1;
    const bool resident = argc >= 4 && std::strcmp(argv[1], "--resident") == 0;
    if (resident) {
        residentAfterMs = std::atoi(argv[2]);
        argv += 1;
        argc -= 1;
    }
    if (argc < 3 || (!resident && std::sscanf(argv[1], "%d,%d", &clickX, &clickY) != 2)) {
        std::fprintf(stderr, "usage: window_probe X,Y PROGRAM [ARGS...]\n"
                             "       window_probe --resident MS PROGRAM [ARGS...]\n");
        return 2;
    }
    Probe p;
    p.connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(p.connection)) {
        std::fprintf(stderr, "window_probe: cannot open the display\n");
        return 1;
    }
    p.root = xcb_setup_roots_iterator(xcb_get_setup(p.connection)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(p.connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        std::fprintf(stderr, "window_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    p.damageEvent = damage->first_event;
    free(xcb_damage_query_version_reply(p.connection, xcb_damage_query_version(p.connection, 1, 1), nullptr));
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(p.connection, p.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(p.connection);

    const Clock::time_point started = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        std::perror("window_probe: exec");
        _exit(127);
    }
    auto finish = [&](int status) {
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
        xcb_disconnect(p.connection);
        return status;
    };

    const Clock::time_point deadline = started + std::chrono::seconds(10);
    xcb_window_t window = 0;
    std::optional<Clock::time_point> mapped, painted;
    while (!painted) {
        std::unique_ptr<xcb_generic_event_t, decltype(&free)> e(nextEvent(p, deadline), &free);
        if (!e) {
            std::fprintf(stderr, "window_probe: %s\n", mapped ? "the window was never drawn" : "no window was shown");
            return finish(1);
        }
        const Clock::time_point now = Clock::now();
        const int type = e->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation, so that no drawing can come before the watch.
            const xcb_damage_damage_t d = xcb_generate_id(p.connection);
            xcb_damage_create(p.connection, d, reinterpret_cast<xcb_create_notify_event_t*>(e.get())->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(p.connection);
        } else if (type == XCB_MAP_NOTIFY && !mapped) {
            window = reinterpret_cast<xcb_map_notify_event_t*>(e.get())->window;
            mapped = now;
        } else if (isDamage(p, e.get()) && mapped &&
                   reinterpret_cast<xcb_damage_notify_event_t*>(e.get())->drawable == window) {
            painted = now;
        }
    }

    // Still for 300 ms first: the start's drawing is done, and the click comes on its own.
    auto lastDrawing = [&](Clock::time_point from, int quietMs) {
        Clock::time_point last = from;
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&free)> e(nextEvent(p, Clock::now() + std::chrono::milliseconds(quietMs)),
                                                                    &free);
            if (!e) return last;
            if (isDamage(p, e.get())) last = Clock::now();
        }
    };
    if (resident) {
        // Still waited out in full, drawing or not: the figure is of the program at rest.
        const Clock::time_point until = *painted + std::chrono::milliseconds(residentAfterMs);
        while (std::unique_ptr<xcb_generic_event_t, decltype(&free)>(nextEvent(p, until), &free)) {
        }
        std::printf("%ld\n", residentKilobytes(child));
        return finish(0);
    }
    lastDrawing(*painted, 300);

    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        p.connection, xcb_translate_coordinates(p.connection, clientOf(p.connection, window), p.root, static_cast<std::int16_t>(clickX),
                                                static_cast<std::int16_t>(clickY)),
        nullptr);
    if (at == nullptr) return finish(1);
    xcb_test_fake_input(p.connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, p.root, at->dst_x, at->dst_y, 0);
    free(at);
    xcb_flush(p.connection);
    lastDrawing(Clock::now(), 100);
    const Clock::time_point clicked = Clock::now();
    xcb_test_fake_input(p.connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(p.connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(p.connection);
    const Clock::time_point drawn = lastDrawing(clicked, 300);

    std::printf("%.3f %.3f %.3f\n", millisecondsSince(started, *mapped), millisecondsSince(started, *painted),
                millisecondsSince(clicked, drawn));
    return finish(0);
}
