// The floor of a start that needs Qt: the offscreen platform comes up and the program
// ends at once.
#include <QGuiApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    return 0;
}
