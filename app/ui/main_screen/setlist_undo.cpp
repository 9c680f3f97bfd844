#include "main_screen/setlist_undo.h"

#include "main_screen/main_screen.h"
#include "main_screen/setlist_add_menu.h"
#include "style/style.h"
#include "tables/song_tables.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>

namespace {

QList<QKeySequence> redoKeys() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
#ifndef Q_OS_APPLE
    // Both forms are in common use outside the Mac, whichever the desktop names first.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        if (!keys.contains(key)) keys.append(key);
    }
#endif
    return keys;
}

}  // namespace

SetlistUndoActions::SetlistUndoActions(MainScreen& page) : QObject(&page), page_(page) {
    // Within the window only; a text field with the focus keeps the keys for its own text.
    QWidget* home = &page;
    undo_ = new QAction(style::materialIcon(QStringLiteral("undo")), QString(), home);
    undo_->setObjectName(QStringLiteral("undoAction"));
    undo_->setShortcuts(QKeySequence::Undo);
    redo_ = new QAction(style::materialIcon(QStringLiteral("redo")), QString(), home);
    redo_->setObjectName(QStringLiteral("redoAction"));
    redo_->setShortcuts(redoKeys());
    for (QAction* action : {undo_, redo_}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setShortcutVisibleInContextMenu(true);
        action->setFont(style::bodyFont());
        home->addAction(action);
    }
    connect(undo_, &QAction::triggered, this, [this] { step(false); });
    connect(redo_, &QAction::triggered, this, [this] { step(true); });

    QWidget* viewport = page.setlistTable()->view()->viewport();
    viewport->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(viewport, &QWidget::customContextMenuRequested, this,
            &SetlistUndoActions::showEmptyAreaMenu);
    update();
}

void SetlistUndoActions::update() {
    const SetlistHistory& history = page_.workspace().history();
    undo_->setText(history.canUndo() ? QStringLiteral("Undo ") + history.undoLabel()
                                     : QStringLiteral("Undo"));
    redo_->setText(history.canRedo() ? QStringLiteral("Redo ") + history.redoLabel()
                                     : QStringLiteral("Redo"));
    undo_->setEnabled(history.canUndo());
    redo_->setEnabled(history.canRedo());
}

void SetlistUndoActions::addTo(QMenu& menu) {
    update();
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
    menu.insertActions(first, {undo_, redo_});
    menu.insertSeparator(first);
}

void SetlistUndoActions::step(bool forward) {
    // Not while a page such as the settings is in front of the setlist.
    if (page_.pageStack()->currentWidget() != page_.homeScreen()) return;
    // The rows are new ones, with no selection and no anchor; the screen shows them.
    forward ? page_.workspace().redo() : page_.workspace().undo();
}

void SetlistUndoActions::showEmptyAreaMenu(const QPoint& viewportPos) {
    QTableView* view = page_.setlistTable()->view();
    // A press on a row has opened the row's own menu already.
    if (view->indexAt(viewportPos).isValid()) return;
    QMenu menu(&page_);
    menu.setObjectName(QStringLiteral("setlistContextMenu"));
    // Under the rows, the lines other than songs go after the last one.
    setlist_add_menu::addEntries(page_, menu, int(page_.workspace().setlistRows().size()));
    addTo(menu);
    menu.exec(view->viewport()->mapToGlobal(viewportPos));
    if (page_.isVisible()) page_.setFocus(Qt::OtherFocusReason);
}
