// The Corvelle executable: owns the process and the one window, and hands the window to the
// application logic, which shows it once its geometry is in place.

#include "main/main.h"

#include <QApplication>
#include <QMainWindow>

// The main window. It stays hidden until the logic's start-up asks for it to be shown.
class MainHostWindow : public QMainWindow {
public:
    using QMainWindow::QMainWindow;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Closing the window ends the program.
    QApplication::setQuitOnLastWindowClosed(true);
    MainHostWindow window;
    corvelle::main(window);
    return app.exec();
}
