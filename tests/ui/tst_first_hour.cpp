// What a newcomer reaches without right-click or the README: the Add button and the menu under the
// setlist's rows, songs dragged into the setlist, the standard keys, Escape on the settings page,
// what Print and Save As tell, and the help page.

#include "main_screen/drawer.h"
#include "main_screen/main_screen.h"
#include "session/command_line.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "tables/table_cells.h"
#include "workspace/workspace.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

namespace {

// Alpha, Bravo, Charlie, Delta by title; the stored setlist "Gig" holds Alpha and Bravo.
void writeLibrary(const TempFolder& folder) {
    for (const char* title : {"Alpha", "Bravo", "Charlie", "Delta"}) {
        folder.write(QString::fromLatin1(title).toLower() + QStringLiteral(".cho"),
                     QStringLiteral("{title: %1}\n{duration: 3:00}\n[G]La\n")
                         .arg(QString::fromLatin1(title))
                         .toUtf8());
    }
    folder.write(QStringLiteral("Setlists/Gig.txt"), "alpha\nbravo\n");
}

// Answers the divider/instruction dialog with `title`.
void answerNonSongDialog(QWidget* dialog, const QString& title) {
    dialog->findChild<QLineEdit*>(QStringLiteral("titleField"))->setText(title);
    clickButton(dialog, QStringLiteral("okButton"));
}

}  // namespace

class TestFirstHour : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    void start() {
        makeManagersOverFolder();
        QVERIFY(openWindow(QSize(1100, 700), true));
    }

    void addSongs(const QList<int>& rows) {
        for (int row : rows) workspace->selectSong(row);
        page->addSelectedToList();
    }

    QToolButton* button(const QString& name) const { return page->findChild<QToolButton*>(name); }

    // Drops the song table's selection into the setlist at the point given in its viewport, as
    // a drag from the song table of this window brings it.
    void dropSongs(const QPoint& at) {
        QTableView* view = page->setlistTable()->view();
        QMimeData data;
        data.setData(tables::kSongsMimeType, tables::songsDragPayload());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    void init() {
        prepare();
        writeLibrary(*folder);
    }

    void cleanup() { reset(); }

    // The Add button above the setlist offers the lines other than songs; they go before the
    // first selected row, or after the last row when none is selected.
    void addButtonAddsLines_data() {
        QTest::addColumn<int>("selected");  // -1: none
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("divider at the end")
            << -1 << "Add Divider..." << QStringList{"Alpha", "Bravo", "Set 2"};
        QTest::newRow("divider before the selection")
            << 1 << "Add Divider..." << QStringList{"Alpha", "Set 2", "Bravo"};
        QTest::newRow("instruction first")
            << 0 << "Add Instruction..." << QStringList{"Set 2", "Alpha", "Bravo"};
    }

    void addButtonAddsLines() {
        QFETCH(int, selected);
        QFETCH(QString, entry);
        QFETCH(QStringList, expected);
        start();
        addSongs({0, 1});
        if (selected >= 0) workspace->selectSetlistRow(selected);

        QStringList labels;
        UiScript script;
        script
            .expect(QStringLiteral("setlistAddMenu"),
                    [&](QWidget* menu) {
                        labels = menuLabels(qobject_cast<QMenu*>(menu));
                        chooseMenuEntry(qobject_cast<QMenu*>(menu), entry);
                    })
            .expect(QStringLiteral("nonSongDialog"),
                    [](QWidget* dialog) { answerNonSongDialog(dialog, QStringLiteral("Set 2")); });
        QTest::mouseClick(button(QStringLiteral("addButton")), Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(labels,
                 (QStringList{"Add Divider...", "Add Instruction...", "-", "Set Start Time..."}));
        QCOMPARE(titles(workspace->setlistRows()), expected);
    }

    // The start time is one entry of the Add menu away, and the summary line says what a click
    // on it does.
    void startTimeFromTheAddMenu() {
        start();
        addSongs({0});
        QVERIFY(page->summaryLabel()->toolTip().startsWith(QStringLiteral("Set the start time")));
        UiScript script;
        script
            .expect(QStringLiteral("setlistAddMenu"),
                    [](QWidget* menu) {
                        chooseMenuEntry(qobject_cast<QMenu*>(menu), "Set Start Time...");
                    })
            .expect(QStringLiteral("startTimeDialog"), [](QWidget* dialog) {
                dialog->findChild<QLineEdit*>()->setText(QStringLiteral("20:00"));
                clickButton(dialog, QStringLiteral("okButton"));
            });
        QTest::mouseClick(button(QStringLiteral("addButton")), Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(workspace->setlistStart(), std::optional<int>(20 * 60));
    }

    // Songs dragged from the song table land in the gap under the pointer: above a row over its
    // upper half, after the last row under the rows.
    void dragSongsIntoTheSetlist_data() {
        QTest::addColumn<int>("overRow");  // -1: the empty area under the rows
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("above the first row")
            << 0 << QStringList{"Charlie", "Delta", "Alpha", "Bravo"};
        QTest::newRow("between") << 1 << QStringList{"Alpha", "Charlie", "Delta", "Bravo"};
        QTest::newRow("under the rows") << -1 << QStringList{"Alpha", "Bravo", "Charlie", "Delta"};
    }

    void dragSongsIntoTheSetlist() {
        QFETCH(int, overRow);
        QFETCH(QStringList, expected);
        start();
        addSongs({0, 1});
        workspace->selectSong(2);
        workspace->selectSong(3);
        QTableView* view = page->setlistTable()->view();
        const QPoint at =
            overRow >= 0
                ? view->visualRect(view->model()->index(overRow, 1)).topLeft() + QPoint(10, 2)
                : QPoint(10, view->viewport()->height() - 5);
        dropSongs(at);
        QCOMPARE(titles(workspace->setlistRows()), expected);
        // Added once, marked used, and the selection is taken as RETURN takes it.
        QVERIFY(workspace->songRows()[2].used);
        QVERIFY(!workspace->songRows()[2].selected);
        QCOMPARE(workspace->history().undoLabel(), QStringLiteral("Add Songs"));
    }

    // The library gives durations but no tempo or energy: those two columns shrink to their
    // headings and Title and Artist get the room.
    void emptyColumnsShrinkToTheirHeadings() {
        start();
        const SongTable* table = page->songTable();
        const QHeaderView* header = table->view()->horizontalHeader();
        const auto width = [&](tables::Column column) {
            return header->sectionSize(table->model()->indexOf(column));
        };
        QCOMPARE(width(tables::Column::duration), tables::fixedWidth(tables::Column::duration));
        for (const tables::Column column : {tables::Column::tempo, tables::Column::energy}) {
            // Its initial stays readable; the tooltip names it whole.
            const int index = table->model()->indexOf(column);
            const QString heading = table->model()->headerData(index, Qt::Horizontal).toString();
            QVERIFY(width(column) <= tables::fixedWidth(column) - 15);
            QVERIFY(width(column) >= header->fontMetrics().horizontalAdvance(heading.left(1)));
            QCOMPARE(table->model()->headerData(index, Qt::Horizontal, Qt::ToolTipRole).toString(),
                     heading);
        }
        // A song that gives a tempo brings its column back.
        folder->write(QStringLiteral("echo.cho"), "{title: Echo}\n{tempo: 120}\n");
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        page->refreshSource();
        QVERIFY(loaded.wait());
        QCOMPARE(width(tables::Column::tempo), tables::fixedWidth(tables::Column::tempo));
        QVERIFY(width(tables::Column::energy) < tables::fixedWidth(tables::Column::energy));
    }

    // The sort and a width set by hand stay through a visit to the settings and a list switch;
    // the shown list chosen again comes back in its own order.
    void sortAndWidthsStay() {
        start();
        QHeaderView* header = page->songTable()->view()->horizontalHeader();
        const int title = page->songTable()->model()->indexOf(tables::Column::title);
        page->onColumnClicked(Sort::artist);
        header->resizeSection(title, 222);
        QCOMPARE(header->sectionSize(title), 222);

        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        page->openSettings();
        QTest::keyClick(page->pageStack()->currentWidget(), Qt::Key_Escape);
        QVERIFY(loaded.wait());
        QCOMPARE(workspace->currentSort(), Sort::artist);
        QCOMPARE(header->sectionSize(title), 222);

        page->onListSelected(SongList::setlist(QStringLiteral("Gig")));
        QCOMPARE(workspace->currentSort(), Sort::artist);
        QCOMPARE(header->sectionSize(title), 222);
        page->onListSelected(SongList::setlist(QStringLiteral("Gig")));
        QCOMPARE(workspace->currentSort(), Sort::original);
    }

    // Save, Save As, Load, Print and Help answer the platform's standard keys.
    void standardKeys_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("opens");  // the menu or dialog, or "" for Print
        QTest::newRow("save an unnamed setlist")
            << QKeySequence(QKeySequence::Save) << "saveSetlistDialog";
        QTest::newRow("save as") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)
                                 << "saveSetlistDialog";
        QTest::newRow("load") << QKeySequence(QKeySequence::Open) << "loadMenu";
        QTest::newRow("help") << QKeySequence(Qt::Key_F1) << "helpDialog";
        QTest::newRow("print") << QKeySequence(QKeySequence::Print) << "";
    }

    void standardKeys() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, opens);
        start();
        addSongs({0});
        UiScript script;
        if (!opens.isEmpty()) {
            script.expect(opens, [](QWidget* widget) {
                if (auto* menu = qobject_cast<QMenu*>(widget)) {
                    menu->close();
                } else {
                    qobject_cast<QDialog*>(widget)->reject();
                }
            });
        }
        const QKeyCombination combination = keys[0];
        QTest::keyClick(page.get(), combination.key(), combination.keyboardModifiers());
        QVERIFY(script.finished());
        if (opens.isEmpty()) {
            QCOMPARE(platform->urlLauncher.launched.size(), 1);
            QVERIFY(script.seen.isEmpty() || script.seen == QStringList{"passingNotice"});
        } else {
            QCOMPARE(script.seen, QStringList{opens});
        }
    }

    // Escape leaves the settings page, as its back arrow does.
    void escapeLeavesSettings() {
        start();
        page->openSettings();
        QVERIFY(page->pageStack()->currentWidget() != page->homeScreen());
        QTest::keyClick(page->pageStack()->currentWidget(), Qt::Key_Escape);
        QTRY_COMPARE(page->pageStack()->currentWidget(), page->homeScreen());
    }

    // Print says where the page is, above the summary line; a page the desktop cannot open is
    // said to be so, with its path.
    void printTellsWhereThePageIs() {
        start();
        addSongs({0});
        const QString path = QDir::toNativeSeparators(workspace->htmlFilePath());
        QTest::mouseClick(button(QStringLiteral("printButton")), Qt::LeftButton);
        auto* notice = page->findChild<QWidget*>(QStringLiteral("printNotice"));
        QVERIFY(notice && notice->isVisible());
        QVERIFY(notice->findChild<QLabel*>()->text().contains(path));
        const QRect summary(page->summaryLabel()->mapTo(page->body(), QPoint(0, 0)),
                            page->summaryLabel()->size());
        QVERIFY(!notice->geometry().intersects(summary));
        clickButton(notice, QStringLiteral("passingNoticeAction"));
        QCOMPARE(platform->urlLauncher.launched.last(),
                 QUrl::fromLocalFile(QFileInfo(workspace->htmlFilePath()).absolutePath()));

        platform->urlLauncher.launchable = false;
        QString text;
        UiScript script;
        script.expect(QStringLiteral("printNotOpenedMessage"), [&text](QWidget* dialog) {
            for (QLabel* label : dialog->findChildren<QLabel*>()) text += label->text();
            clickButton(dialog, QStringLiteral("okButton"));
        });
        QTest::mouseClick(button(QStringLiteral("printButton")), Qt::LeftButton);
        QVERIFY(script.finished());
        QVERIFY2(text.contains(path), qPrintable(text));
    }

    // Save As keeps a name it cannot use in the field, and says which character is the trouble.
    void saveAsKeepsAnUnusableName() {
        start();
        addSongs({0});
        QString error;
        QString kept;
        UiScript script;
        script.expect(QStringLiteral("saveSetlistDialog"), [&](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("setlistNameField"));
            field->setText(QStringLiteral("Friday 12/5"));
            clickButton(dialog, QStringLiteral("okButton"));
            error = dialog->findChild<QLabel*>(QStringLiteral("fieldError"))->text();
            kept = field->text();
            field->setText(QStringLiteral("Friday 12-5"));
            clickButton(dialog, QStringLiteral("okButton"));
        });
        QTest::mouseClick(button(QStringLiteral("saveAsButton")), Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(kept, QStringLiteral("Friday 12/5"));
        QVERIFY2(error.contains(QStringLiteral("\"/\"")), qPrintable(error));
        QCOMPARE(workspace->setlistName(), QStringLiteral("Friday 12-5"));
    }

    // Load with many stored setlists: a list that typing narrows; RETURN loads the one shown.
    void loadFromALongList() {
        for (int i = 1; i <= 50; ++i) {
            folder->write(QStringLiteral("Setlists/Gig %1.txt").arg(i), "charlie\n");
        }
        folder->write(QStringLiteral("Setlists/Wedding Smith.txt"), "delta\nalpha\n");
        start();
        QStringList shown;
        UiScript script;
        script.expect(QStringLiteral("loadSetlistDialog"), [&shown](QWidget* dialog) {
            auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("setlistSearch"));
            QTest::keyClicks(search, QStringLiteral("smith"));
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("setlistList"));
            for (int row = 0; row < list->count(); ++row) {
                if (!list->item(row)->isHidden()) shown << list->item(row)->text();
            }
            QTest::keyClick(search, Qt::Key_Return);
        });
        QTest::mouseClick(page->loadButton(), Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(shown, QStringList{"Wedding Smith"});
        QCOMPARE(workspace->setlistName(), QStringLiteral("Wedding Smith"));
        QCOMPARE(titles(workspace->setlistRows()), (QStringList{"Delta", "Alpha"}));
    }

    // The empty "Default" of the first start is not listed once the user has a source of their
    // own; while it is the current one, it is.
    void leftOverDefaultNotListed_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("another source current") << "Band" << QStringList{"Band (active)"};
        QTest::newRow("Default current") << "Default" << QStringList{"Default (active)", "Band"};
    }

    void leftOverDefaultNotListed() {
        QFETCH(QString, current);
        QFETCH(QStringList, listed);
        makeManagers({{"Default", ""}, {"Band", folder->path()}}, current);
        QVERIFY(openWindow());
        page->toggleDrawer();
        QStringList sources;
        for (QAbstractButton* entry : page->drawer()->entries()) sources << entry->text();
        sources = sources.mid(sources.indexOf(QStringLiteral("Help")) + 1);
        QCOMPARE(sources, listed);
    }

    // The drawer's Help entry opens the help page shipped with the program; the settings show
    // the version as --version prints it.
    void helpAndVersion() {
        start();
        QString text;
        UiScript script;
        script.expect(QStringLiteral("helpDialog"), [&text](QWidget* dialog) {
            text = dialog->findChild<QTextBrowser*>(QStringLiteral("helpText"))->toPlainText();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        page->toggleDrawer();
        QAbstractButton* help = page->drawer()->entry(QStringLiteral("Help"));
        QVERIFY(help);
        help->click();
        QTRY_VERIFY(script.finished());
        for (const char* part : {"{energy: 4}", "{color: r}", "{book: Ballads}", "{meta: key G}",
                                 "Setlists", "F1", "source"}) {
            QVERIFY2(text.contains(QLatin1String(part)), part);
        }
        session->initGlobals();
        QCOMPARE(session->version,
                 versionText(platform->appInfo.version(), platform->appInfo.buildNumber()));
    }
};

QTEST_MAIN(TestFirstHour)
#include "tst_first_hour.moc"
