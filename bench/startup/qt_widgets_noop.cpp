// The floor of a framed picture: a Qt Widgets program on the offscreen platform that
// shows a 640 x 480 widget, lets it be drawn, and ends.
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    QCoreApplication::processEvents();
    return 0;
}
