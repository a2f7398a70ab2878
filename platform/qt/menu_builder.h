#pragma once

#include <functional>
#include <map>

class QAction;
class QFont;
class QMenuBar;

namespace kesto5 {

struct MenuResource;

// Fills `bar` with the popups of a menu resource in `font`: each title with a mnemonic,
// the popups after a separator at the bar's right end, and each item running `command`
// with its id when chosen. Returns the items by their ids.
std::map<int, QAction*> buildMenuBar(QMenuBar& bar, const MenuResource& menu, const QFont& font,
                                     const std::function<void(int)>& command);

}  // namespace kesto5
