/*
 * Fills menus with the entries for dividers, instructions and the start time, and hangs such a
 * menu under the Add button. The insertion place is worked out before the menu opens and travels
 * inside the entries, so they do not look at the selection again when chosen.
 */
#include "main_screen/setlist_add_menu.h"

#include "main_screen/command_row.h"
#include "main_screen/main_screen.h"
#include "main_screen/popup_item.h"
#include "widgets/start_time_dialog.h"

#include <QMenu>
#include <QToolButton>

namespace setlist_add_menu {

void addEntries(MainScreen& screen, QMenu& menu, int insertAt) {
    // The entries hold the screen by reference, so it has to outlive the menu.
    addPopupItem(menu, QStringLiteral("note_add"), QStringLiteral("Add Divider..."),
                 [&screen, insertAt] { screen.addNonSong(insertAt, true); });
    addPopupItem(menu, QStringLiteral("note_add"), QStringLiteral("Add Instruction..."),
                 [&screen, insertAt] { screen.addNonSong(insertAt, false); });
    menu.addSeparator();
    addPopupItem(menu, QStringLiteral("schedule"), QStringLiteral("Set Start Time..."),
                 [&screen] { editStartTime(&screen, screen.workspace()); });
}

int buttonInsertPosition(const MainScreen& screen) {
    const QList<TableRow>& rows = screen.workspace().setlistRows();
    for (int i = 0; i < rows.size(); ++i) {
        // With rows 2 and 5 selected the answer is 2, the gap before the upper one.
        if (rows[i].selected) return i;
    }
    return int(rows.size());
}

void show(MainScreen& screen, const QPoint& globalPos, int insertAt) {
    QMenu menu(&screen);
    menu.setObjectName(QStringLiteral("setlistAddMenu"));
    addEntries(screen, menu, insertAt);
    // exec() returns once the menu has closed, so the menu can live on the stack and connectTo can
    // report the closing right after show().
    menu.exec(globalPos);
}

void connectTo(MainScreen& screen, CommandRow& commandRow) {
    QObject::connect(&commandRow, &CommandRow::addMenuRequested, &screen, [&screen, &commandRow] {
        QToolButton* button = commandRow.addButton();
        show(screen, button->mapToGlobal(QPoint(0, button->height())),
             buttonInsertPosition(screen));
        Q_EMIT commandRow.dialogClosed();
    });
}

}  // namespace setlist_add_menu
