#pragma once

#include <string_view>
#include <vector>

namespace kesto5 {

// A menu item; an item with `items` is a popup (its id is 0).
struct MenuItem {
    int id = 0;
    std::string_view text;
    std::vector<MenuItem> items;
    bool rightAligned = false;  // the "Help" popup stands at the right end of the bar
    // The letter of the text that chooses the item from the keyboard while its popup is
    // open, underlined; 0 where the host chooses none.
    char mnemonic = 0;
};

struct MenuResource {
    std::string_view name;        // "MENUM", "MENU1", ... "MENU_3"
    std::vector<MenuItem> popups;  // the menu bar, left to right
};

// The menu of that name, matched without regard to case; nullptr when there is none.
const MenuResource* findMenu(std::string_view name);
const std::vector<MenuResource>& allMenus();

// Whether `menu` holds a command item with this id, in any popup.
bool menuHasCommand(const MenuResource& menu, int commandId);
// The ids of every command item of `menu`, in menu order.
std::vector<int> menuCommands(const MenuResource& menu);

}  // namespace kesto5
