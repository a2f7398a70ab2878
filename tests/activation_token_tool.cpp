// Asks the Wayland compositor for an activation token, as a launcher does before it
// starts a program, and prints it: the end-to-end run starts the program's second start
// with it. Usage: activation_token_tool [APP-ID]
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "xdg-activation-v1-client-protocol.h"

namespace {

// Passed to both listeners as their data pointer, which is how the callbacks hand results to main.
// The separate done flag tells an answer that has arrived from one still awaited, whatever the
// token's text.
struct State {
    xdg_activation_v1* activation = nullptr;
    std::string token;
    bool done = false;
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* state = static_cast<State*>(data);
    // Globals are announced one at a time, so the others are passed over. If none matches,
    // activation stays null and main gives up.
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        state->activation = static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}
void globalRemoved(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener{global, globalRemoved};

void tokenDone(void* data, xdg_activation_token_v1*, const char* token) {
    auto* state = static_cast<State*>(data);
    // Copied into the string because the argument is valid only during the callback.
    state->token = token;
    state->done = true;
}
const xdg_activation_token_v1_listener kTokenListener{tokenDone};

}  // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "activation_token_tool: no Wayland compositor to connect to\n");
        return 1;
    }
    State state;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &state);
    // Waits until the announcements have been handled; before this, activation would still be
    // null.
    wl_display_roundtrip(display);
    if (state.activation == nullptr) {
        std::fprintf(stderr, "activation_token_tool: the compositor has no xdg_activation_v1\n");
        return 1;
    }
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(state.activation);
    xdg_activation_token_v1_add_listener(token, &kTokenListener, &state);
    if (argc > 1) xdg_activation_token_v1_set_app_id(token, argv[1]);
    // The app id and the listener must be in place before the commit, which sends off the request.
    xdg_activation_token_v1_commit(token);
    // Blocks for events until tokenDone sets the flag. A lost connection returns -1 and ends the
    // loop with done still false.
    while (!state.done && wl_display_dispatch(display) != -1) {
    }
    if (!state.done) {
        std::fprintf(stderr, "activation_token_tool: the compositor sent no token\n");
        return 1;
    }
    std::printf("%s\n", state.token.c_str());
    xdg_activation_token_v1_destroy(token);
    xdg_activation_v1_destroy(state.activation);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
