#include "main_screen/standard_keys.h"

#include "help/help_dialog.h"
#include "main_screen/command_row.h"
#include "main_screen/main_screen.h"

#include <QAction>
#include <QKeySequence>
#include <QStackedWidget>

#include <functional>

namespace {

// The platform's keys for `key`, and `fallback` where it names none (Save As has no key on some
// desktops, and a newcomer looks for the common one).
QList<QKeySequence> keysFor(QKeySequence::StandardKey key, const QKeySequence& fallback) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty()) keys.append(fallback);
    return keys;
}

}  // namespace

void addStandardKeys(MainScreen& screen, CommandRow& commandRow) {
    const auto add = [&screen](const QString& name, const QList<QKeySequence>& keys,
                               std::function<void()> run) {
        auto* action = new QAction(name, &screen);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(action, &QAction::triggered, &screen, [&screen, run = std::move(run)] {
            // Not while the settings page is in front of the setlist.
            if (screen.pageStack()->currentWidget() == screen.homeScreen()) run();
        });
        screen.addAction(action);
    };
    CommandRow* row = &commandRow;
    add(QStringLiteral("saveKey"), keysFor(QKeySequence::Save, Qt::CTRL | Qt::Key_S),
        [row] { row->save(); });
    add(QStringLiteral("saveAsKey"),
        keysFor(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S), [row] { row->saveAs(); });
    add(QStringLiteral("loadKey"), keysFor(QKeySequence::Open, Qt::CTRL | Qt::Key_O),
        [row] { row->showLoadMenu(); });
    add(QStringLiteral("printKey"), keysFor(QKeySequence::Print, Qt::CTRL | Qt::Key_P),
        [row] { row->print(); });
    add(QStringLiteral("helpKey"), keysFor(QKeySequence::HelpContents, Qt::Key_F1),
        [&screen] { showHelp(&screen); });
}
