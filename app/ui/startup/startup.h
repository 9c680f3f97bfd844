#pragma once

#include <QString>
#include <QStringList>

class QMainWindow;

namespace corvelle {

// Entry of the application logic: starts Corvelle inside the host's (still hidden) window.
// Returns once the user interface has been started; the window shows itself when ready. A
// folder given (from the command line) is opened as the current source.
void main(QMainWindow& window, const QString& folder = QString());

// A later start handed over its command line (the program's name first): the folder it names is
// opened as a source and shown, and the window comes to the front.
void openHandedOver(QMainWindow& window, const QStringList& arguments);

// Runs the event loop until the program quits. Once the window has closed, having written what
// must outlive it (the working setlist, the settings), the process ends at once: nothing else
// is taken down piece by piece. Returns only when the loop ended with the window still open.
int exec(const QMainWindow& window);

}  // namespace corvelle

// The application's look and its home screen: title, colours, fonts and locale.
class Application {
public:
    // Applies the title, palette, fonts and locale to the application and the window, and puts
    // the home screen into the window.
    static void build(QMainWindow& window);
};
