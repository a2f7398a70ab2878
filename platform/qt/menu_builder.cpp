/*
 * Walks a menu resource recursively and builds Qt menus from it: an entry with children becomes a
 * popup, a childless one with id 0 a separator, any other an action that passes its id to the
 * callback. The returned map only points at the actions; their parent widgets own them, so it must
 * not outlive the bar's menus.
 */
#include "platform/qt/menu_builder.h"

#include "resources/menus.h"
#include "platform/qt/widget_texts.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace kesto5 {

namespace {

// A menu bar title with a mnemonic on its first letter that no title before it in the
// bar has taken; `taken` collects the letters, in lower case.
QString titleWithMnemonic(std::string_view title, QString& taken) {
    QString text = labelText(title);
    // With f already taken, "Find" becomes "F&ind"; a title whose letters are all taken stays
    // unmarked.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i].toLower();
        if (!c.isLetter() || taken.contains(c)) continue;
        taken += c;
        text.insert(i, QLatin1Char('&'));
        break;
    }
    return text;
}

}  // namespace

std::map<int, QAction*> buildMenuBar(QMenuBar& bar, const MenuResource& menu, const QFont& font,
                                     const std::function<void(int)>& command) {
    std::map<int, QAction*> actions;
    QString takenLetters;
    auto addItems = [&](auto& self, QWidget* parent, const std::vector<MenuItem>& items) -> void {
        for (const MenuItem& item : items) {
            if (!item.items.empty()) {
                const bool inBar = parent == &bar;
                auto* popup = new QMenu(inBar ? titleWithMnemonic(item.text, takenLetters) : labelText(item.text), parent);
                popup->setFont(font);
                self(self, popup, item.items);
                if (inBar) {
                    if (item.rightAligned) bar.addSeparator();
                    bar.addMenu(popup);
                } else {
                    // The cast holds because a parent other than the bar is always a popup made by
                    // this lambda.
                    static_cast<QMenu*>(parent)->addMenu(popup);
                }
            } else if (item.id == 0) {
                // Directly in the bar the cast gives null, so such an entry adds nothing.
                if (auto* m = qobject_cast<QMenu*>(parent)) m->addSeparator();
            } else {
                QString text = labelText(item.text);
                if (item.mnemonic != 0) {
                    const qsizetype at = text.indexOf(QLatin1Char(item.mnemonic), 0, Qt::CaseInsensitive);
                    if (at >= 0) text.insert(at, QLatin1Char('&'));
                }
                auto* action = new QAction(text, parent);
                parent->addAction(action);
                const int id = item.id;
                // The callback is captured by copy, since items are chosen after this function has
                // returned.
                QObject::connect(action, &QAction::triggered, action, [command, id] { command(id); });
                // For a repeated id the map keeps the last action, though each one still runs the
                // command.
                actions[id] = action;
            }
        }
    };
    addItems(addItems, &bar, menu.popups);
    return actions;
}

}  // namespace kesto5
