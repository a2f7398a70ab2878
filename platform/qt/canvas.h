#pragma once

#include <QWidget>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace kesto5 {

class AnalysisWindow;
class Framebuffer;
class KeyInput;

// Shows a window's framebuffer, drawn at `drawScale`, over a client area of
// `logicalScale` logical pixels a client pixel: one framebuffer pixel a device pixel
// when it was drawn at the screen's scale. Mouse buttons going down, and the keys of a
// window that takes them, go to the window.
class Canvas : public QWidget {
public:
    Canvas(AnalysisWindow& window, const Framebuffer& pixels, KeyInput& keys, int drawScale, double logicalScale,
           QWidget* parent);

    // Once the window is gone the canvas neither paints nor reports clicks.
    void detach() { window_ = nullptr; }
    // The framebuffer is drawn at another scale now.
    void setDrawScale(int drawScale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    AnalysisWindow* window_;
    const Framebuffer& pixels_;
    KeyInput& keys_;
    int drawScale_;
    double logicalScale_;
};

}  // namespace kesto5
