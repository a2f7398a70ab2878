#pragma once

#include <string_view>
#include <vector>

namespace kesto5 {

// One control of a dialog, in dialog units (x a quarter of the average character
// width, y an eighth of the character height).
struct DialogItem {
    enum class Kind { text, centredText, blackFrame, icon };
    Kind kind = Kind::text;
    std::string_view text;
    int x = 0, y = 0, width = 0, height = 0;
};

struct DialogResource {
    std::string_view name;  // "ABOUT", "DIALOG_0" .. "DIALOG_9", "DIALOG_5A", ...
    std::string_view caption;
    int x = 0, y = 0, width = 0, height = 0;  // relative to the owner window
    bool systemFont = false;                  // the about box uses the 10-point system font
    std::vector<DialogItem> items;
    int okX = 0, okY = 0;  // the "OK" button (id 1), 40 x 18
};

const DialogResource* findDialog(std::string_view name);
const std::vector<DialogResource>& allDialogs();
// The dialog a help or about command shows, or nullptr for any other command.
const DialogResource* dialogOfCommand(int commandId);

}  // namespace kesto5
