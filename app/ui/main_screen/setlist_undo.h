#pragma once

// Undo and Redo of the working setlist in the main window: the platform's standard keys, and the
// two entries at the top of the setlist's context menu, which name what they undo and are
// disabled when there is nothing to undo. A right-click in the empty part of the setlist offers
// them too, so a Clear can be taken back from an empty list.

#include <QObject>
#include <QPoint>

class MainScreen;
class QAction;
class QMenu;

class SetlistUndoActions : public QObject {
public:
    explicit SetlistUndoActions(MainScreen& page);

    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }

    // Brings the labels ("Undo Clear") and the enabled state up to date with the history.
    void update();
    // Puts Undo, Redo and a separator at the top of a setlist menu.
    void addTo(QMenu& menu);

private:
    void step(bool forward);
    void showEmptyAreaMenu(const QPoint& viewportPos);

    MainScreen& page_;
    QAction* undo_;
    QAction* redo_;
};
