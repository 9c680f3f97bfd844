#pragma once

class QMainWindow;

namespace corvelle {

// Entry of the application logic: starts Corvelle inside the host's (still hidden) window.
// Returns once the user interface has been started; the window shows itself when ready.
void main(QMainWindow& window);

}  // namespace corvelle
