#pragma once

// The help page, shown in a window of its own: F1 and the drawer's Help entry open it.

class QWidget;

// Shows the help page installed with the program (the copy built into the program when the
// installed one is missing) and returns once it is closed.
void showHelp(QWidget* parent);
