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
#ifdef Q_OS_MACOS
    // By default the Cocoa plug-in turns a Control-click into a right-button press. The tables
    // tell the two apart: a Control-click selects the row it lands on before its menu opens.
    qputenv("QT_MAC_DONT_OVERRIDE_CTRL_LMB", "1");
#endif
    QApplication app(argc, argv);
    // Closing the window ends the program.
    QApplication::setQuitOnLastWindowClosed(true);
    MainHostWindow window;
    corvelle::main(window);
    return app.exec();
}
