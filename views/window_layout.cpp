#include "views/window_layout.h"

#include "resources/command_ids.h"
#include "resources/menus.h"

namespace kesto5 {

bool windowOffersButton(const WindowLayout& window, int id) {
    for (const ButtonLayout& b : window.buttons)
        if (b.id == id) return true;
    return false;
}

bool windowOffers(const WindowLayout& window, int id) {
    if (windowOffersButton(window, id)) return true;
    if (const MenuResource* menu = findMenu(window.menu); menu != nullptr && menuHasCommand(*menu, id)) return true;
    // The internal drawing commands go to the main window, which hands them on.
    return window.mainWindow && commands::kInternalCommands.holds(id);
}

}  // namespace kesto5
