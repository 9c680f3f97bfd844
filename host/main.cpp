// The Corvelle executable: owns the process and the one window, and hands the window to the
// application logic, which shows it once its geometry is in place.

#include "session/command_line.h"
#include "startup/single_instance.h"
#include "startup/startup.h"
#include "util/heap.h"

#include <QApplication>
#include <QMainWindow>

#include <algorithm>
#include <cstdio>

// The main window. It stays hidden until the logic's start-up asks for it to be shown.
class MainHostWindow : public QMainWindow {
public:
    using QMainWindow::QMainWindow;
};

int main(int argc, char** argv) {
    heap::keepLargeBlocksApart();
    // --help and --version answer before the toolkit starts, so they work without a display.
    QStringList raw;
    for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    const CommandLine early = parseCommandLine(raw);
    if (early.action == CommandLine::Action::help || early.action == CommandLine::Action::version) {
        std::fputs(early.text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // A wrong folder, too, when no option is there that the toolkit may still take as its own.
    const bool noOptions =
        raw.size() <= 1 || std::none_of(raw.cbegin() + 1, raw.cend(), [](const QString& argument) {
            return argument.startsWith(QLatin1Char('-'));
        });
    if (early.action == CommandLine::Action::error && noOptions) {
        std::fputs(early.text.toLocal8Bit().constData(), stderr);
        return 2;
    }

#ifdef Q_OS_MACOS
    // By default the Cocoa plug-in turns a Control-click into a right-button press. The tables
    // tell the two apart: a Control-click selects the row it lands on before its menu opens.
    qputenv("QT_MAC_DONT_OVERRIDE_CTRL_LMB", "1");
#endif
    QApplication app(argc, argv);
    // Read again without the toolkit's own options (-platform, -style...), which it has taken.
    const CommandLine commandLine = parseCommandLine(QApplication::arguments());
    if (commandLine.action == CommandLine::Action::error) {
        std::fputs(commandLine.text.toLocal8Bit().constData(), stderr);
        return 2;
    }
    // One Corvelle per user: a second start hands its folder (absolute: the running one has
    // another working folder) to the first and ends.
    SingleInstance instance(SingleInstance::nameForUser());
    QStringList handed{QApplication::applicationFilePath()};
    if (!commandLine.folder.isEmpty()) handed << commandLine.folder;
    if (instance.start(handed) == SingleInstance::Role::handedOver) return 0;

    // Closing the window ends the program.
    QApplication::setQuitOnLastWindowClosed(true);
    MainHostWindow window;
    corvelle::main(window, commandLine.folder);
    QObject::connect(
        &instance, &SingleInstance::argumentsReceived, &window,
        [&window](const QStringList& arguments) { corvelle::openHandedOver(window, arguments); });
    // The program may end without unwinding (see corvelle::exec): the socket goes first.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &instance, &SingleInstance::stop);
    return corvelle::exec(window);
}
