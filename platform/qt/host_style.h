#pragma once

#include <QObject>
#include <QProxyStyle>
#include <functional>

namespace kesto5 {

// Fusion, plus a menu bar that puts whatever follows a separator at its right end:
// that is where the "Help" popups stand. Qt's menu bar does this only when the style
// asks it to draw menu bar separators. Mnemonics are underlined only while Alt is
// held, as desktop styles on Linux and Windows do; Fusion would underline them always.
class HostStyle : public QProxyStyle {
public:
    HostStyle();

    void setAltHeld(bool held) { altHeld_ = held; }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    bool altHeld_ = false;
};

// Tells the style when Alt goes down and up, and has the menu bars drawn again. A
// window that loses the focus with Alt down never sees it come up.
class AltWatcher : public QObject {
public:
    AltWatcher(HostStyle& style, std::function<void()> redraw);

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    HostStyle& style_;
    std::function<void()> redraw_;
    bool held_ = false;
};

}  // namespace kesto5
