// The floor of a windowed start: a Qt Widgets program showing a 640 x 480 window with
// one button where the program's first button stands, until it is ended.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.setWindowTitle(QStringLiteral("Hello"));
    QPushButton button(QStringLiteral("Hello"), &window);
    button.setGeometry(10, 281, 229, 35);
    window.show();
    return app.exec();
}
