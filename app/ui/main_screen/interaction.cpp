// Pointer and keyboard handling of the main window.

#include "main_screen/main_screen.h"
#include "main_screen/setlist_undo.h"

#include "tables/song_tables.h"
#include "widgets/start_time_dialog.h"
#include "tables/table_keys.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

namespace {

// What a press means depends on the modifier keys held, in the Mac's terms: Qt reports the
// Command key as Control and the Control key as Meta there.
enum class PressKind { plain, command, shift, control, mixed };

PressKind pressKind(Qt::KeyboardModifiers modifiers) {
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
        default:
            return RowPress::pick;
    }
}

}  // namespace

void MyHomePage::onSourceClick(int index, const QPoint& position, Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= hpm.sourceRows().size()) return;
    const PressKind kind = pressKind(modifiers);
    if (kind == PressKind::mixed || !hpm.pressSourceRow(index, rowPress(kind))) return;
    redraw();
    if (kind == PressKind::control) showSourceContextMenu(position);
}

void MyHomePage::onSetlistClick(int index, const QPoint& position,
                                Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= hpm.setlistRows().size()) return;
    const PressKind kind = pressKind(modifiers);
    if (kind == PressKind::mixed || !hpm.pressSetlistRow(index, rowPress(kind))) return;
    redraw();
    if (kind == PressKind::control) showSetlistContextMenu(index, position);
}

void MyHomePage::onSourceRightClick(int index, const QPoint& position,
                                    Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= hpm.sourceRows().size()) return;
    // With control held the press would open the menu itself; it opens once.
    if (!(modifiers & Qt::MetaModifier)) onSourceClick(index, position, modifiers);
    showSourceContextMenu(position);
}

void MyHomePage::onSetlistRightClick(int index, const QPoint& position,
                                     Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= hpm.setlistRows().size()) return;
    if (!(modifiers & Qt::MetaModifier)) onSetlistClick(index, position, modifiers);
    showSetlistContextMenu(index, position);
}

void MyHomePage::showSourceContextMenu(const QPoint& position) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("sourceContextMenu"));
    buildPopupItem(menu, QStringLiteral("content_copy"), QStringLiteral("Add to list"),
                   [this] { addSelectedToList(); });
    menu.exec(window()->mapToGlobal(position));
    takeFocus();
}

void MyHomePage::showSetlistContextMenu(int index, const QPoint& position) {
    if (index < 0 || index >= hpm.setlistRows().size()) return;
    const SetlistItem& item = *hpm.setlistRows()[index].item;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("setlistContextMenu"));
    buildPopupItem(menu, QStringLiteral("delete"), QStringLiteral("Delete"),
                   [this] { removeSelected(); });
    undoActions_->addTo(menu);
    menu.addSeparator();
    if (item.isDivider || item.isInstruction) {
        buildPopupItem(menu, QStringLiteral("edit"), QStringLiteral("Edit..."),
                       [this, index] { editNonSong(index); });
    }
    buildPopupItem(menu, QStringLiteral("note_add"), QStringLiteral("Add Divider..."),
                   [this, index] { addNonSong(index, true); });
    buildPopupItem(menu, QStringLiteral("note_add"), QStringLiteral("Add Instruction..."),
                   [this, index] { addNonSong(index, false); });
    menu.addSeparator();
    buildPopupItem(menu, QStringLiteral("schedule"), QStringLiteral("Set Start Time..."), [this] {
        if (editStartTime(this, hpm)) redraw();
    });
    menu.exec(window()->mapToGlobal(position));
    takeFocus();
}

void MyHomePage::addSelectedToList() {
    const int before = int(hpm.setlistRows().size());
    hpm.addSelectedToList();
    calcSetlistWidths();
    redraw();
    if (hpm.setlistRows().size() > before) {
        setlistTable_->showRows(before, int(hpm.setlistRows().size()) - 1);
    }
}

void MyHomePage::removeSelected() {
    hpm.removeSelectedFromList();
    calcSetlistWidths();
    redraw();
}

void MyHomePage::onSetlistDoubleClick(int index, Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= hpm.setlistRows().size()) return;
    if (modifiers & Qt::AltModifier) {
        // Option-double-click removes just this row, whatever else is selected.
        hpm.songUnselectAll();
        hpm.songSelect(index);
        hpm.removeSelectedFromList();
        calcSetlistWidths();
        redraw();
        return;
    }
    if (!hpm.setlistRows()[index].item->isSong()) editNonSong(index);
}

void MyHomePage::onColumnClicked(Sort request) {
    hpm.sourceUnselectAll();
    hpm.sourceSort(request);
    redraw();
    sourceTable_->view()->scrollToTop();
}

void MyHomePage::onKeyPressed(QKeyEvent* event) {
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
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
            addSelectedToList();
            break;
        case Qt::Key_Escape:
            hpm.songUnselectAll();
            hpm.sourceUnselectAll();
            redraw();
            break;
        default:
            removeSelected();
            break;
    }
    event->accept();
}

void MyHomePage::onDragAndDrop(int from, int to) {
    hpm.moveItem(from, to);
    redraw();
    // The moved row stays in view where it landed.
    const int landed = from < to ? to - 1 : to;
    setlistTable_->showRows(landed, landed);
}
