#pragma once

#include <QFont>
#include <QObject>
#include <QPainter>
#include <QProxyStyle>
#include <QString>
#include <functional>
#include <initializer_list>

class QStyleOptionButton;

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

    // A push button or a menu bar title is drawn once for each look it takes and kept as
    // a picture: Fusion keeps only a button's panel, and lays out and shapes the texts at
    // every paint, which made a page with five buttons cost more to show than the view
    // drawn on it.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

    // Draws a button where no one sees it with each of `looks` (states added to its
    // `option`: the focus, the pointer over it, pressed), so that these pictures are at
    // hand when the button takes them.
    void prepareButton(const QWidget& button, const QStyleOptionButton& option, std::initializer_list<State> looks) const;

private:
    QString pictureKey(ControlElement element, const QStyleOption& option, const QPainter& painter) const;

    bool altHeld_ = false;
    mutable QPainter::RenderHints widgetHints_;  // a widget's painter's, as its last paint had them, for looks drawn ahead
    mutable QFont keyedFont_;  // the font of the last key, and its own key
    mutable QString fontKey_;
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
