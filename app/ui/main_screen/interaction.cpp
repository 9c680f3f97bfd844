// Pointer and keyboard handling of the main window.

#include "main_screen/main_screen.h"
#include "main_screen/setlist_add_menu.h"
#include "main_screen/setlist_undo.h"

#include "tables/song_tables.h"
#include "tables/table_keys.h"
#include "widgets/gig_pack_dialog.h"
#include "widgets/gig_settings_dialog.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

namespace {

// What a press means depends on the modifier keys held, in the Mac's terms: Qt reports the
// Command key as Control and the Control key as Meta there.
enum class PressKind { plain, command, shift, control, mixed };

PressKind pressKind(Qt::KeyboardModifiers modifiers) {
    // Other flags, such as the one for keypad keys, are dropped so they cannot spoil the exact
    // comparisons below. Those match one modifier held alone: Command with Shift is mixed, and so
    // is Option by itself.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::NoModifier) return PressKind::plain;
    if (held == Qt::ControlModifier) return PressKind::command;
    if (held == Qt::ShiftModifier) return PressKind::shift;
    if (held == Qt::MetaModifier) return PressKind::control;
    return PressKind::mixed;
}

RowPress rowPress(PressKind kind) {
    switch (kind) {
        case PressKind::command:
            return RowPress::toggle;
        case PressKind::shift:
            return RowPress::extend;
        case PressKind::control:
            return RowPress::menu;
        // Stands for a plain press. Callers turn mixed presses away before asking, so those do not
        // end up as a pick.
        default:
            return RowPress::pick;
    }
}

}  // namespace

void MainScreen::onSongClick(int index, const QPoint& position, Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= workspace_.songRows().size()) return;
    const PressKind kind = pressKind(modifiers);
    // The order matters: a mixed press must return before rowPress() is evaluated, or it would
    // change the selection like a plain one. A press the workspace answers with false opens no
    // menu either.
    if (kind == PressKind::mixed || !workspace_.pressSongRow(index, rowPress(kind))) return;
    if (kind == PressKind::control) showSongContextMenu(position);
}

void MainScreen::onSetlistClick(int index, const QPoint& position,
                                Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= workspace_.setlistRows().size()) return;
    const PressKind kind = pressKind(modifiers);
    if (kind == PressKind::mixed || !workspace_.pressSetlistRow(index, rowPress(kind))) return;
    // Unlike the song menu, this one needs the row, because its entries depend on what the row
    // holds.
    if (kind == PressKind::control) showSetlistContextMenu(index, position);
}

// The press is handled first, so the menu, whose entry works on the selection, finds it up to
// date. With Option held the press counts as mixed and changes nothing, but the menu still opens.
void MainScreen::onSongRightClick(int index, const QPoint& position,
                                  Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= workspace_.songRows().size()) return;
    // With control held the press would open the menu itself; it opens once.
    if (!(modifiers & Qt::MetaModifier)) onSongClick(index, position, modifiers);
    showSongContextMenu(position);
}

void MainScreen::onSetlistRightClick(int index, const QPoint& position,
                                     Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= workspace_.setlistRows().size()) return;
    // As for songs: with Control held, onSetlistClick() would open the menu and the next line
    // would open it a second time.
    if (!(modifiers & Qt::MetaModifier)) onSetlistClick(index, position, modifiers);
    showSetlistContextMenu(index, position);
}

void MainScreen::showSongContextMenu(const QPoint& position) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("sourceContextMenu"));
    buildPopupItem(menu, QStringLiteral("content_copy"), QStringLiteral("Add to list"),
                   [this] { addSelectedToList(); });
    // The position is in window coordinates. exec() returns only once the menu has closed, so the
    // menu can live on the stack.
    menu.exec(window()->mapToGlobal(position));
    takeFocus();
}

void MainScreen::showSetlistContextMenu(int index, const QPoint& position) {
    if (index < 0 || index >= workspace_.setlistRows().size()) return;
    // Read only while the menu is being built. The entries capture the index instead, and nothing
    // touches this reference after exec(), when a chosen action may have changed the rows.
    const SetlistItem& item = *workspace_.setlistRows()[index].item;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("setlistContextMenu"));
    // Works on the whole selection, whereas the edit entries below work on the row at `index`.
    buildPopupItem(menu, QStringLiteral("delete"), QStringLiteral("Delete"),
                   [this] { removeSelected(); });
    undoActions_->addTo(menu);
    menu.addSeparator();
    if (item.isDivider || item.isInstruction) {
        buildPopupItem(menu, QStringLiteral("edit"), QStringLiteral("Edit..."),
                       [this, index] { editNonSong(index); });
    }
    if (hasGigSettings(item)) {
        buildPopupItem(menu, QStringLiteral("edit"), QStringLiteral("Gig Settings..."),
                       [this, index] { editGigSettings(this, workspace_, index); });
    }
    setlist_add_menu::addEntries(*this, menu, index);
    buildPopupItem(menu, QStringLiteral("picture_as_pdf"), QStringLiteral("Gig Pack..."),
                   [this] { showGigPackDialog(this, workspace_); });
    menu.exec(window()->mapToGlobal(position));
    takeFocus();
}

void MainScreen::addSelectedToList() {
    // The old row count is also the index of the first new row, as the songs go in at the end:
    // with 10 rows and 3 songs added, rows 10 to 12 are brought into view. If nothing was added,
    // the table does not scroll.
    const int before = int(workspace_.setlistRows().size());
    workspace_.addSelectedToList();
    if (workspace_.setlistRows().size() > before) {
        setlistTable_->showRows(before, int(workspace_.setlistRows().size()) - 1);
    }
}

void MainScreen::removeSelected() {
    workspace_.removeSelectedFromList();
}

void MainScreen::onSetlistDoubleClick(int index, Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= workspace_.setlistRows().size()) return;
    if (modifiers & Qt::AltModifier) {
        // Option-double-click removes just this row, whatever else is selected.
        Workspace::ChangeBatch batch(workspace_);
        workspace_.unselectAllSetlistRows();
        workspace_.selectSetlistRow(index);
        workspace_.removeSelectedFromList();
        return;
    }
    // A plain double-click on a song does nothing here; on its key cell it goes to
    // onKeyCellDoubleClick().
    if (!workspace_.setlistRows()[index].item->isSong()) editNonSong(index);
}

void MainScreen::onKeyCellDoubleClick(int index, Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= workspace_.setlistRows().size()) return;
    // Option-double-click and rows that are not songs behave as anywhere else in the row; only a
    // song without Option gets its gig settings.
    if ((modifiers & Qt::AltModifier) || !workspace_.setlistRows()[index].item->isSong()) {
        onSetlistDoubleClick(index, modifiers);
        return;
    }
    editGigSettings(this, workspace_, index);
}

void MainScreen::onColumnClicked(Sort request) {
    {
        // The inner block ends the batch before the scrolling, so the table already shows the new
        // order when it jumps to the top.
        Workspace::ChangeBatch batch(workspace_);
        workspace_.unselectAllSongs();
        workspace_.sortSongs(request);
    }
    songTable_->view()->scrollToTop();
}

void MainScreen::onKeyPressed(QKeyEvent* event) {
    // Sorts the keys into two groups: the three that act on the selection go on below, and the
    // rest are offered to the table keys and finished here. An ignored event can still travel on
    // to a parent widget.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            break;
        default:
            // Arrows and typing, which repeat as they are held; Backspace and the keypad's
            // Enter do nothing.
            if (tableKeys_ && tableKeys_->windowKey(event)) {
                event->accept();
            } else {
                event->ignore();
            }
            return;
    }
    // A held key acts once.
    if (event->isAutoRepeat()) {
        // Accepted though nothing is done, so the repeats of a held Return or Delete go no
        // further.
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
            addSelectedToList();
            break;
        // The braces give the batch its own scope: a jump to the default label may not cross its
        // initialization, and both selections are cleared as one change.
        case Qt::Key_Escape: {
            Workspace::ChangeBatch batch(workspace_);
            workspace_.unselectAllSetlistRows();
            workspace_.unselectAllSongs();
            break;
        }
        // Only Delete can arrive here, since the first switch let just three keys through.
        default:
            removeSelected();
            break;
    }
    event->accept();
}

void MainScreen::onDragAndDrop(int from, int to) {
    workspace_.moveItem(from, to);
    // The moved row stays in view where it landed.
    const int landed = from < to ? to - 1 : to;
    setlistTable_->showRows(landed, landed);
}
