// The working setlist in the main window: Undo and Redo by key and from the setlist's menu, the
// unsaved-changes mark in the top bar and the window title, the setlist back after the window is
// closed and opened again, per source, and a kept file that cannot be read.

#include "main_screen/drawer.h"
#include "main_screen/live_reload.h"
#include "main_screen/main_screen.h"
#include "main_screen/setlist_keeping.h"
#include "main_screen/setlist_undo.h"
#include "session/session.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "widgets/passing_notice.h"
#include "widgets/widgets.h"
#include "workspace/workspace.h"
#include "workspace/workspace_set_up.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

QByteArray song(const QString& title) {
    return QStringLiteral("{title: %1}\n{duration: 3:00}\n[G]Words\n").arg(title).toUtf8();
}

}  // namespace

class TestWorkingSetlist : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    // Opens the window over two sources, "Band" (Alpha, Beta, Gamma, stored setlist Gig) and
    // "Solo" (Delta), the way a start of the program does, and waits for the first load.
    void start(const QString& current = QStringLiteral("Band")) {
        makeManagers({{"Band", folder->filePath("band")}, {"Solo", folder->filePath("solo")}},
                     current);
        QVERIFY(openWindow(QSize(1000, 700)));
    }

    // Closes the window as the user does, and forgets it and the workspace.
    void closeAndForget() {
        platform->window.requestClose();
        QVERIFY(platform->window.closed);
        page.reset();
        workspace.reset();
        session.reset();
        platform->window.closed = false;
    }

    void addSongs(const QList<int>& rows) {
        for (int row : rows) workspace->selectSong(row);
        page->addSelectedToList();
    }

    void key(const QKeySequence& sequence) {
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(page.get(), combination.key(), combination.keyboardModifiers());
    }

    QStringList setlistMenu(int row) {
        QStringList labels;
        QList<bool> enabled;
        UiScript script;
        script.expect(QStringLiteral("setlistContextMenu"), [&](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            labels = menuLabels(menu);
            for (QAction* action : menu->actions()) enabled << action->isEnabled();
            menu->close();
        });
        if (row >= 0) {
            pressRow(page->setlistTable(), row, Qt::NoModifier, Qt::RightButton);
        } else {
            QWidget* viewport = page->setlistTable()->view()->viewport();
            Q_EMIT viewport->customContextMenuRequested(QPoint(10, viewport->height() - 5));
        }
        if (!script.finished()) return {QStringLiteral("no menu")};
        // Disabled entries are marked, so one comparison shows both.
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (!enabled[i] && labels[i] != u"-") labels[i] += QStringLiteral(" (off)");
        }
        return labels;
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    void init() {
        prepare();
        folder->write("band/alpha.cho", song("Alpha"));
        folder->write("band/beta.cho", song("Beta"));
        folder->write("band/gamma.cho", song("Gamma"));
        folder->write("band/Setlists/Gig.txt", "alpha\n--- Encore ---\nbeta\n");
        folder->write("solo/delta.cho", song("Delta"));
    }

    void cleanup() { reset(); }

    void keysUndoAndRedo_data() {
        QTest::addColumn<QKeySequence>("redo");
        QTest::newRow("redo by the platform's key") << QKeySequence(QKeySequence::Redo);
#ifndef Q_OS_APPLE
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
#endif
    }

    void keysUndoAndRedo() {
        QFETCH(QKeySequence, redo);
        start();
        page->loadSetlist("Gig");
        addSongs({2});
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig \u2022"));
        QTest::mouseClick(page->findChild<QAbstractButton*>("clearButton"), Qt::LeftButton);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist>"));

        key(QKeySequence::Undo);
        QCOMPARE(titles(workspace->setlistRows()),
                 (QStringList{"Alpha", "Encore", "Beta", "Gamma"}));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig \u2022"));
        QCOMPARE(page->setlistTable()->model()->rowCount(), 4);
        QVERIFY(workspace->songRows()[2].used);

        key(QKeySequence::Undo);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig"));
        key(redo);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig \u2022"));
        key(redo);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist>"));
        QVERIFY(workspace->setlistRows().isEmpty());
        QCOMPARE(page->setlistTable()->model()->rowCount(), 0);
    }

    // The keys belong to the home screen: on the settings page they do nothing to the setlist.
    void keysOnlyOnTheHomeScreen() {
        start();
        addSongs({0});
        page->openSettings();
        QVERIFY(page->settingsPage());
        QTest::keyClick(page->settingsPage(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(workspace->setlistRows().size(), 1);
    }

    void menuEntries() {
        start();
        // Under the rows: Undo and Redo, and the lines other than songs, which go after the last
        // row.
        QCOMPARE(setlistMenu(-1), (QStringList{"Undo (off)", "Redo (off)", "-", "Add Divider...",
                                               "Add Instruction...", "-", "Set Start Time..."}));
        addSongs({0, 1});
        QCOMPARE(setlistMenu(0).mid(0, 4),
                 (QStringList{"Undo Add Songs", "Redo (off)", "-", "Delete"}));

        page->undoActions()->undoAction()->trigger();
        QCOMPARE(setlistMenu(-1).mid(0, 2), (QStringList{"Undo (off)", "Redo Add Songs"}));
        page->undoActions()->redoAction()->trigger();
        QTest::mouseClick(page->findChild<QAbstractButton*>("clearButton"), Qt::LeftButton);

        // From the empty list, a Clear is one entry away.
        QStringList labels;
        UiScript script;
        script.expect(QStringLiteral("setlistContextMenu"), [&labels](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            labels = menuLabels(menu);
            chooseMenuEntry(menu, QStringLiteral("Undo Clear"));
        });
        QWidget* viewport = page->setlistTable()->view()->viewport();
        Q_EMIT viewport->customContextMenuRequested(QPoint(10, 10));
        QVERIFY(script.finished());
        QCOMPARE(labels.mid(0, 3), (QStringList{"Undo Clear", "Redo", "-"}));
        QCOMPARE(titles(workspace->setlistRows()), (QStringList{"Alpha", "Beta"}));
    }

    void titleKeepsItsMark() {
        start();
        const QString name(120, u'N');
        page->loadSetlist("Gig");
        WorkspaceSetUp::setSetlistName(*workspace, name);
        addSongs({2});
        auto* title = dynamic_cast<ElidedLabel*>(page->titleLabel());
        QVERIFY(title);
        QCOMPARE(title->text(), name + QStringLiteral(" \u2022"));
        QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) > title->width());

        const QString shown = title->shownText(title->contentsRect().width());
        QVERIFY2(shown.endsWith(QStringLiteral("\u2026 \u2022")), qPrintable(shown));
        QVERIFY(title->fontMetrics().horizontalAdvance(shown) <= title->contentsRect().width());
        // Without the mark the name alone is cut.
        page->undoActions()->undoAction()->trigger();
        QVERIFY(title->shownText(title->contentsRect().width()).endsWith(u'\u2026'));
    }

    void windowTitleFollowsTheMark() {
        start();
        QCOMPARE(page->windowTitle(), QStringLiteral("Corvelle \u2014 <New Setlist>"));
        QVERIFY(!page->isWindowModified());
        addSongs({0});
        QCOMPARE(page->windowTitle(), QStringLiteral("Corvelle \u2014 <New Setlist> \u2022"));
        QVERIFY(page->isWindowModified());
        page->loadSetlist("Gig");
        QCOMPARE(page->windowTitle(), QStringLiteral("Corvelle \u2014 Gig"));
        QVERIFY(!page->isWindowModified());
        page->onDragAndDrop(0, 3);
        QCOMPARE(page->windowTitle(), QStringLiteral("Corvelle \u2014 Gig \u2022"));
        QVERIFY(page->isWindowModified());
        page->undoActions()->undoAction()->trigger();
        QVERIFY(!page->isWindowModified());
    }

    void setlistBackAfterClosing() {
        start();
        page->loadSetlist("Gig");
        addSongs({2});
        workspace->addNonSong(0, QStringLiteral("Tune"), QStringLiteral("to D"), false);
        page->redraw();
        const QStringList rows = describe(workspace->setlistState().items);
        closeAndForget();

        start();
        QCOMPARE(describe(workspace->setlistState().items), rows);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig \u2022"));
        QVERIFY(page->isWindowModified());
        QVERIFY(workspace->songRows()[2].used);
        QCOMPARE(page->setlistTable()->model()->rowCount(), rows.size());
        // The history starts with the setlist as it was left.
        QVERIFY(!page->undoActions()->undoAction()->isEnabled());

        // A song whose file went away while the program was closed comes back as its line.
        closeAndForget();
        QVERIFY(QFile::remove(folder->filePath("band/gamma.cho")));
        start();
        QCOMPARE(workspace->setlistRows().size(), rows.size());
        const SetlistItem& gone = *workspace->setlistRows().last().item;
        QVERIFY(gone.isInstruction);
        QVERIFY(gone.bareLine);
        QCOMPARE(gone.title, QStringLiteral("gamma"));
    }

    void firstRunStartsNew() {
        start();
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist>"));
        QVERIFY(workspace->setlistRows().isEmpty());
        QVERIFY(!page->undoActions()->undoAction()->isEnabled());
    }

    // Each source has its own working setlist and its own history: no Undo or Redo puts the
    // rows of one library into another's setlist, and the switch itself is no step.
    void eachSourceKeepsItsOwn() {
        start();
        page->loadSetlist("Gig");
        page->switchSource("Solo");
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist>"));
        QVERIFY(workspace->setlistRows().isEmpty());
        QVERIFY(!page->undoActions()->undoAction()->isEnabled());
        key(QKeySequence::Undo);
        QVERIFY(workspace->setlistRows().isEmpty());
        addSongs({0});
        QCOMPARE(titles(workspace->setlistRows()), QStringList{"Delta"});

        page->switchSource("Band");
        QVERIFY(loaded.wait(5000));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig"));
        QCOMPARE(titles(workspace->setlistRows()), (QStringList{"Alpha", "Encore", "Beta"}));
        // Band's own steps: the Load, and before it Band's new setlist.
        QCOMPARE(page->undoActions()->undoAction()->text(), QStringLiteral("Undo Load"));
        QVERIFY(!page->undoActions()->redoAction()->isEnabled());
        key(QKeySequence::Undo);
        QVERIFY(workspace->setlistRows().isEmpty());
        QVERIFY(!page->undoActions()->undoAction()->isEnabled());
        key(QKeySequence::Redo);
        QCOMPARE(titles(workspace->setlistRows()), (QStringList{"Alpha", "Encore", "Beta"}));

        // Back in Solo, its steps are there again, with Solo's songs.
        page->switchSource("Solo");
        QVERIFY(loaded.wait(5000));
        QCOMPARE(titles(workspace->setlistRows()), QStringList{"Delta"});
        QCOMPARE(page->undoActions()->undoAction()->text(), QStringLiteral("Undo Add Song"));
        key(QKeySequence::Undo);
        QVERIFY(workspace->setlistRows().isEmpty());
        QVERIFY(!page->undoActions()->undoAction()->isEnabled());
        key(QKeySequence::Redo);
        QCOMPARE(titles(workspace->setlistRows()), QStringList{"Delta"});
        QCOMPARE(workspace->setlistRows().first().item.get(),
                 workspace->songRows().first().item.get());
        closeAndForget();

        start(QStringLiteral("Solo"));
        QCOMPARE(titles(workspace->setlistRows()), QStringList{"Delta"});
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist> \u2022"));
    }

    // What changed on disk while the program was closed (another computer of a synced folder)
    // is never hidden behind the kept copy, nor lost by the next save.
    void keptSetlistMeetsItsFile_data() {
        QTest::addColumn<bool>("editBeforeClosing");
        QTest::addColumn<QByteArray>("fileMeanwhile");  // "" : removed
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notice");  // "" : none

        const QByteArray asBefore = "alpha\n--- Encore ---\nbeta\n";
        const QByteArray longer = "alpha\nbeta\ngamma\n";
        const QStringList gig{"Alpha", "Encore", "Beta"};
        const QStringList edited{"Alpha", "Encore", "Beta", "Gamma"};
        QTest::newRow("unchanged") << true << asBefore << edited << "Gig \u2022"
                                   << "";
        QTest::newRow("changed, nothing unsaved: the file wins")
            << false << longer << QStringList{"Alpha", "Beta", "Gamma"} << "Gig"
            << "";
        QTest::newRow("both changed: the rows stay, marked")
            << true << longer << edited << "Gig \u2022"
            << "\u201CGig\u201D was changed on disk";
        QTest::newRow("file removed") << false << QByteArray() << gig << "Gig \u2022"
                                      << "\u201CGig\u201D was removed";
    }

    void keptSetlistMeetsItsFile() {
        QFETCH(bool, editBeforeClosing);
        QFETCH(QByteArray, fileMeanwhile);
        QFETCH(QStringList, rows);
        QFETCH(QString, title);
        QFETCH(QString, notice);
        start();
        page->loadSetlist("Gig");
        if (editBeforeClosing) addSongs({2});
        closeAndForget();
        if (fileMeanwhile.isEmpty()) {
            QVERIFY(QFile::remove(folder->filePath("band/Setlists/Gig.txt")));
        } else {
            folder->write("band/Setlists/Gig.txt", fileMeanwhile);
        }

        start();
        QCOMPARE(titles(workspace->setlistRows()), rows);
        QCOMPARE(page->titleLabel()->text(), title);
        PassingNotice* passing = page->findChild<LiveReload*>()->notice();
        if (notice.isEmpty()) {
            QVERIFY(!passing->isVisible());
        } else {
            QVERIFY(passing->isVisible());
            QVERIFY2(passing->textLabel()->text().startsWith(notice),
                     qPrintable(passing->textLabel()->text()));
        }
        const bool bothChanged =
            editBeforeClosing && fileMeanwhile != "alpha\n--- Encore ---\nbeta\n";
        // Until it is resolved, not only while the passing line lasts.
        QCOMPARE(page->fileChangedLabel()->isVisible(), bothChanged);
        if (!bothChanged) return;
        QVERIFY(passing->actionButton()->isVisible());
        QCOMPARE(passing->actionButton()->text(), QStringLiteral("Reload"));
        QTest::mouseClick(page->fileChangedLabel(), Qt::LeftButton);
        QCOMPARE(titles(workspace->setlistRows()), (QStringList{"Alpha", "Beta", "Gamma"}));
        QVERIFY(!page->fileChangedLabel()->isVisible());
        // Resolved: the passing line does not go on offering a reload.
        QVERIFY(!passing->isVisible());
    }

    // Save never replaces a version of the file that this window has not seen: it asks.
    void saveAsksBeforeReplacingUnseenVersion_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("gigAfter");
        QTest::addColumn<QByteArray>("otherAfter");  // "Gig 2.txt"; "" : not written

        const QByteArray theirs = "beta\n";
        const QByteArray ours = "alpha\n--- Encore ---\nbeta\ngamma\n";
        QTest::newRow("cancel") << "cancelButton" << theirs << QByteArray();
        QTest::newRow("replace") << "okButton" << ours << QByteArray();
        QTest::newRow("save as") << "saveAsButton" << theirs << ours;
    }

    void saveAsksBeforeReplacingUnseenVersion() {
        QFETCH(QString, answer);
        QFETCH(QByteArray, gigAfter);
        QFETCH(QByteArray, otherAfter);
        start();
        page->loadSetlist("Gig");
        addSongs({2});
        // Another window saves the same setlist.
        folder->write("band/Setlists/Gig.txt", "beta\n");
        PassingNotice* passing = page->findChild<LiveReload*>()->notice();
        QTRY_VERIFY(passing->isVisible());

        UiScript script;
        QString question;
        script.expect("changedFileDialog", [&](QWidget* dialog) {
            question = dialog->findChild<QLabel*>("changedFileText")->text();
            clickButton(dialog, answer);
        });
        if (answer == u"saveAsButton") {
            script.expect("saveSetlistDialog", [](QWidget* dialog) {
                dialog->findChild<QLineEdit*>("setlistNameField")->setText("Gig 2");
                clickButton(dialog, "okButton");
            });
        }
        QTest::mouseClick(page->findChild<QToolButton*>("saveButton"), Qt::LeftButton);
        QVERIFY(script.finished());
        QVERIFY2(question.contains(QStringLiteral("changed on disk")), qPrintable(question));
        QCOMPARE(folder->read("band/Setlists/Gig.txt"), gigAfter);
        QCOMPARE(QFile::exists(folder->filePath("band/Setlists/Gig 2.txt")), !otherAfter.isEmpty());
        if (!otherAfter.isEmpty()) QCOMPARE(folder->read("band/Setlists/Gig 2.txt"), otherAfter);
        // Until the change is resolved by a save, both the strip and the passing line offer the
        // version on disk; after it, neither does.
        const bool unresolved = answer == u"cancelButton";
        QCOMPARE(page->fileChangedLabel()->isVisible(), unresolved);
        QCOMPARE(passing->isVisible(), unresolved);

        // Once replaced, the file is this window's own version again: no second question.
        if (answer != u"okButton") return;
        addSongs({0});
        UiScript quiet;
        QTest::mouseClick(page->findChild<QToolButton*>("saveButton"), Qt::LeftButton);
        QVERIFY(quiet.seen.isEmpty());
    }

    void unreadableKeptFileSetAside() {
        KeptSetlistStore paths(platform->folders.appDataFolder());
        const QString kept = paths.filePath(QStringLiteral("Band"));
        QVERIFY(QDir().mkpath(QFileInfo(kept).absolutePath()));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ this is not");
        file.close();

        start();
        QVERIFY(workspace->setlistRows().isEmpty());
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist>"));
        auto* status = page->findChild<QLabel*>(QStringLiteral("statusText"));
        QVERIFY(status->isVisible());
        QVERIFY2(status->text().contains(QStringLiteral("set aside")), qPrintable(status->text()));
        QVERIFY(!QFile::exists(kept));
        const QStringList aside =
            QFileInfo(kept).dir().entryList({QStringLiteral("*.unreadable-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
    }
};

QTEST_MAIN(TestWorkingSetlist)
#include "tst_working_setlist.moc"
