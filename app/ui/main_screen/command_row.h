#pragma once

// The row of commands above the setlist: Add (dividers, instructions, the start time), Clear,
// Load, Save, Save as, Print and Stage, each run on the workspace with its dialogs; the screen
// shows what they change when the workspace tells it.

#include <QWidget>

class Workspace;
class QString;
class QToolButton;

class CommandRow : public QWidget {
    Q_OBJECT
public:
    CommandRow(Workspace& workspace, QWidget* parent);

    QToolButton* loadButton() const { return load_; }
    // Opens the menu of the setlist's other lines (addMenuRequested); the screen fills it.
    QToolButton* addButton() const { return add_; }

    void clear();
    // The stored setlists in a menu under the Load button (a searchable list when there are
    // many); the chosen one is loaded.
    void showLoadMenu();
    void save();
    void saveAs();
    void print();
    // The gig pack's dialog: PDF, printer and text of the working setlist.
    void gigPack();

Q_SIGNALS:
    // A menu or dialog of a command has closed: the keyboard goes back to the screen.
    void dialogClosed();
    void addMenuRequested();
    // Print has written the page; `opened` tells whether the desktop could open it.
    void printed(bool opened);
    // The Stage button: the working setlist full screen.
    void stageRequested();

private:
    // Tells the user what went wrong in a command, in the workspace's words.
    void reportFailure(const QString& title, const QString& reason);

    Workspace& workspace_;
    QToolButton* load_ = nullptr;
    QToolButton* add_ = nullptr;
};
