#pragma once

#include <QWidget>
#include <functional>

class QCloseEvent;
class QEvent;

namespace kesto5 {

// The program's one top-level window, which holds the pages of the open windows;
// closing it ends the program.
class HostFrame : public QWidget {
public:
    explicit HostFrame(std::function<void()> closed);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::function<void()> closed_;
};

}  // namespace kesto5
