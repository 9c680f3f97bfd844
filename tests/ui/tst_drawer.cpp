// The navigation drawer over the real main window: its entries follow the state, its actions
// switch and refresh sources, and the return from the settings page brings the changed settings
// into the working setlist.

#include "main_screen/drawer.h"
#include "main_screen/main_screen.h"
#include "session/session.h"
#include "settings_page/settings_page.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "workspace/workspace.h"
#include "workspace/workspace_set_up.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// The entries above the sources: Settings, colours, set shape, chart, Stage View, Refresh Data,
// Help.
constexpr int kManageEntries = 7;

// Makes the chart text of a one-line song. Both values go into one arg() call, which fills %1 and
// %2 in a single pass, so a title that itself held "%2" would stay as it is. The duration is
// passed as minutes and seconds, such as "3:00", and the running time test adds these up.
QByteArray song(const QString& title, const QString& duration) {
    return QStringLiteral("{title: %1}\n{artist: Someone}\n{duration: %2}\n[G]Words\n")
        .arg(title, duration)
        .toUtf8();
}

// The labels come in the order entries() gives them, and the tests rely on that order: index 1 is
// the colour switch, index 2 the set shape switch, and the sources start at kManageEntries.
QStringList labelsOf(const NavigationDrawer& drawer) {
    QStringList labels;
    for (QAbstractButton* entry : drawer.entries()) labels << entry->text();
    return labels;
}

QStringList headingsOf(const NavigationDrawer& drawer) {
    QStringList headings;
    for (QLabel* label : drawer.findChildren<QLabel*>(QStringLiteral("drawerHeading"))) {
        // isVisibleTo() asks whether the heading would show if the drawer did, so the answer does
        // not depend on the drawer being on screen. A heading hidden on its own account is left
        // out.
        if (label->isVisibleTo(&drawer)) headings << label->text();
    }
    return headings;
}

}  // namespace

// Each test sets its sources through startPage(), then works the drawer by real mouse clicks and
// keys, and checks the result in the session, the workspace, the page's labels and the stored
// preferences. Loads end after the call that starts them has returned, so a test waits for
// loadFinished before it looks at the songs.
class TestDrawer : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    // Two sources: "Default" (Alpha 3:00, Beta 4:00, stored setlist Gig) and "Gigs" (Gamma).
    void startPage(const QList<SourceEntry>& sources, const QString& current) {
        // The sources go in before the window opens, so that it comes up with the current one.
        // Tests use its songs as soon as this returns, without a wait of their own.
        session->settings.sources = sources;
        session->settings.currentSource = current;
        // A failed QVERIFY returns from this helper alone; the test that called it goes on to its
        // next line.
        QVERIFY(openWindow(QSize(1000, 700)));
    }

    void startDefaultPage() {
        startPage({{"Default", folder->filePath("one")}, {"Gigs", folder->filePath("two")}},
                  "Default");
    }

    NavigationDrawer* openDrawer() {
        page->toggleDrawer();
        return page->drawer();
    }

    // Taps a drawer entry and waits for the load it starts, if any.
    void tapAndWait(const QString& label) {
        NavigationDrawer* drawer = openDrawer();
        QAbstractButton* entry = drawer->entry(label);
        QVERIFY2(entry, qPrintable(label));
        // The spy has to exist before the click. wait() below returns true only for a signal that
        // arrives during the wait, so the tapped entry must start a load that ends after the click
        // has been handled. Even the active source's entry is held to this.
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        QTest::mouseClick(entry, Qt::LeftButton);
        // The drawer has to close on the tap itself, before the load is in.
        QVERIFY(!drawer->isOpen());
        QVERIFY(loaded.wait(5000));
    }

    // The row is a place in the song table as it stands: with the Default source loaded, 0 is
    // Alpha and 1 is Beta. Nothing here clears the selection, so a test that adds two songs one
    // after the other unselects the first in between.
    void addSongToSetlist(int row) {
        workspace->selectSong(row);
        page->addSelectedToList();
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    // Qt Test runs this before each test function and again for each data row, so files added or
    // settings changed by one row do not reach the next.
    void init() {
        prepare();
        folder->write("one/Alpha.cho", song("Alpha", "3:00"));
        folder->write("one/Beta.cho", song("Beta", "4:00"));
        folder->write("one/Setlists/Gig.txt", "Alpha\n");
        folder->write("two/Gamma.cho", song("Gamma", "2:00"));
        // No sources yet: each test names its own through startPage().
        makeManagers({}, QString());
    }

    void cleanup() { reset(); }

    void entriesFollowTheState_data() {
        QTest::addColumn<bool>("showColors");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("labels");
        // The names are in neither alphabetical nor reverse order, so a drawer that sorted them
        // would fail. The current source alone gets the "(active)" mark.
        QTest::newRow("colours on, stored order kept")
            << true << QStringList{"Zed", "Default", "alpha"} << "Default"
            << QStringList{"Settings",         "Hide Colors",  "Show Set Shape", "Show Chart",
                           "Stage View",       "Refresh Data", "Help",           "Zed",
                           "Default (active)", "alpha"};
        QTest::newRow("colours off")
            << false << QStringList{"Default"} << "Default"
            << QStringList{"Settings",   "Show Colors",  "Show Set Shape", "Show Chart",
                           "Stage View", "Refresh Data", "Help",           "Default (active)"};
        QTest::newRow("no sources") << true << QStringList{} << "Default"
                                    << QStringList{"Settings",   "Hide Colors", "Show Set Shape",
                                                   "Show Chart", "Stage View",  "Refresh Data",
                                                   "Help"};
        // The current source matches no entry, so no label gets the "(active)" mark and no entry
        // is made up for it.
        QTest::newRow("current source not listed")
            << true << QStringList{"One", "Two"} << "Gone"
            << QStringList{"Settings",   "Hide Colors", "Show Set Shape",
                           "Show Chart", "Stage View",  "Refresh Data",
                           "Help",       "One",         "Two"};
    }
    void entriesFollowTheState() {
        QFETCH(bool, showColors);
        QFETCH(QStringList, sources);
        QFETCH(QString, current);
        QFETCH(QStringList, labels);
        QList<SourceEntry> entries;
        // The folder paths are left empty, as this test reads labels and needs no songs.
        for (const QString& name : sources) entries << SourceEntry{name, QString()};
        startPage(entries, current);
        // Set after the window is up and before the drawer opens, so the colour label has to
        // follow the state at the time of opening.
        session->showColors = showColors;

        NavigationDrawer* drawer = openDrawer();
        QVERIFY(drawer && drawer->isOpen());
        QCOMPARE(labelsOf(*drawer), labels);
        // Both headings are expected in all rows, also in the one without sources.
        QCOMPARE(headingsOf(*drawer), (QStringList{"MANAGE", "SOURCES"}));
    }

    // A long source name keeps the drawer its width: the entry is cut with an ellipsis on
    // screen, and still switches to the source it names.
    void longSourceNameIsCut() {
        const QString longName = QStringLiteral(
            "The Tuesday Night Pub Session Band's Complete "
            "Repertoire of Reels, Jigs and Slow Airs");
        startPage({{"Default", folder->filePath("one")}, {longName, folder->filePath("two")}},
                  "Default");
        NavigationDrawer* drawer = openDrawer();
        QAbstractButton* entry = drawer->entry(longName);
        QVERIFY(entry);
        // Makes sure the premise holds: in the font in use the whole name really is wider than the
        // panel. Otherwise the width checks below would pass without any cutting.
        QVERIFY(entry->fontMetrics().horizontalAdvance(longName) > NavigationDrawer::panelWidth());
        // The entry gets its width when the layout runs, which may take a turn of the event loop.
        QTRY_VERIFY(entry->width() > 0);
        QVERIFY(entry->width() <= NavigationDrawer::panelWidth());
        // A minimum as wide as the full text would let the layout push the panel wider, so the
        // entry must accept less.
        QVERIFY(entry->minimumSizeHint().width() < NavigationDrawer::panelWidth());
        tapAndWait(longName);
        QCOMPARE(session->settings.currentSource, longName);
    }

    void colourToggleFlipsTheSwitchOnly() {
        startDefaultPage();
        // showColors is the switch for this run, startWithColors the stored choice. The stored
        // value is taken before the clicks and compared afterwards, which also works when nothing
        // was stored.
        const QVariant storedBefore = platform->preferences.values.value("startWithColors");
        session->showColors = true;

        openDrawer();
        QTest::mouseClick(page->drawer()->entry("Hide Colors"), Qt::LeftButton);
        QVERIFY(!session->showColors);
        QVERIFY(!page->drawer()->isOpen());
        QCOMPARE(labelsOf(*openDrawer()).at(1), QStringLiteral("Show Colors"));
        // openDrawer() in the check above has left the drawer open, so the entry can be clicked
        // without another toggle.
        QTest::mouseClick(page->drawer()->entry("Show Colors"), Qt::LeftButton);
        QVERIFY(session->showColors);
        QVERIFY(session->settings.startWithColors);
        QCOMPARE(platform->preferences.values.value("startWithColors"), storedBefore);
    }

    // Unlike the colours, the strip is a choice of layout that the next run keeps.
    void setShapeToggleShowsTheStripAndIsRemembered() {
        startDefaultPage();
        auto* strip = page->findChild<QWidget*>(QStringLiteral("setShapeStrip"));
        QVERIFY(strip);
        QVERIFY(!strip->isVisible());

        openDrawer();
        QTest::mouseClick(page->drawer()->entry("Show Set Shape"), Qt::LeftButton);
        QVERIFY(session->settings.showSetShape);
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->height(), 64);
        // The preference is written by the click itself; the test does not close the window first.
        QCOMPARE(platform->preferences.values.value("showSetShape"), QVariant(true));

        QCOMPARE(labelsOf(*openDrawer()).at(2), QStringLiteral("Hide Set Shape"));
        QTest::mouseClick(page->drawer()->entry("Hide Set Shape"), Qt::LeftButton);
        QVERIFY(!strip->isVisible());
        QCOMPARE(platform->preferences.values.value("showSetShape"), QVariant(false));
    }

    // Another source shows the working setlist kept for it (nothing yet: a new one); picking
    // the active source again keeps the setlist as it is.
    void switchingSourceShowsItsOwnSetlist_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("setlistKept");
        QTest::newRow("another source") << "Gigs"
                                        << "Gigs" << QStringList{"Gamma"} << false;
        QTest::newRow("the active source") << "Default (active)"
                                           << "Default" << QStringList{"Alpha", "Beta"} << true;
    }
    void switchingSourceShowsItsOwnSetlist() {
        QFETCH(QString, entry);
        QFETCH(QString, current);
        QFETCH(QStringList, titles);
        QFETCH(bool, setlistKept);
        startDefaultPage();
        page->loadSetlist("Gig");
        addSongToSetlist(1);
        // Puts the anchor on a real row, so that the -1 expected after the load shows a reset and
        // not just a starting value.
        WorkspaceSetUp::setSongAnchor(*workspace, 1);
        QVERIFY(workspace->hasUnsavedChanges());

        tapAndWait(entry);
        QCOMPARE(session->settings.currentSource, current);
        // The fetched variable hides the helper function of the same name, hence the leading
        // colons.
        QCOMPARE(::titles(workspace->songRows()), titles);
        QCOMPARE(workspace->songAnchor(), -1);
        if (setlistKept) {
            QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig \u2022"));
            // Gig holds Alpha, and Beta was added above, which makes two rows and the unsaved mark
            // in the title.
            QCOMPARE(workspace->setlistRows().size(), 2);
            QVERIFY(workspace->songRows()[0].used);
            return;
        }
        QVERIFY(workspace->setlistRows().isEmpty());
        QCOMPARE(workspace->setlistName(), QString());
        QVERIFY(!workspace->hasUnsavedChanges());
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist>"));
        for (const TableRow& row : workspace->songRows()) QVERIFY(!row.used);
    }

    void refreshKeepsTheSetlistAndItsMark() {
        startDefaultPage();
        page->loadSetlist("Gig");
        addSongToSetlist(1);
        const QString title = page->titleLabel()->text();
        QVERIFY(title.endsWith(QStringLiteral(" •")));
        workspace->selectSong(0);
        // Written after the first load, so it can show up only if the folder is read again. It
        // sorts first and moves Alpha and Beta from rows 0 and 1 to 1 and 2, so the used marks
        // must follow the songs and not the row numbers.
        folder->write("one/Aardvark.cho", song("Aardvark", "1:00"));

        tapAndWait("Refresh Data");
        QCOMPARE(titles(workspace->songRows()), (QStringList{"Aardvark", "Alpha", "Beta"}));
        QCOMPARE(workspace->setlistRows().size(), 2);
        QVERIFY(workspace->hasUnsavedChanges());
        QCOMPARE(page->titleLabel()->text(), title);
        // The setlist's songs are marked again in the reloaded table; nothing stays selected.
        QVERIFY(!workspace->songRows().at(0).used);
        QVERIFY(workspace->songRows().at(1).used);
        QVERIFY(workspace->songRows().at(2).used);
        for (const TableRow& row : workspace->songRows()) QVERIFY(!row.selected);
    }

    void returnFromSettingsUpdatesTheRunningTime_data() {
        QTest::addColumn<bool>("refreshAtOnce");
        QTest::newRow("alone") << false;
        // The refresh's load supersedes the one the return started; both actions still finish.
        QTest::newRow("refresh before the reload is in") << true;
    }
    void returnFromSettingsUpdatesTheRunningTime() {
        QFETCH(bool, refreshAtOnce);
        session->settings.timeBetween = 0;
        startDefaultPage();
        addSongToSetlist(0);
        workspace->unselectAllSongs();
        addSongToSetlist(1);
        // Gives the checks at the end a selected row and an anchor to see cleared.
        workspace->selectSetlistRow(0);
        QCOMPARE(page->summaryLabel()->text(), QStringLiteral("2 songs; running time: 7:00"));

        openDrawer();
        QTest::mouseClick(page->drawer()->entry("Settings"), Qt::LeftButton);
        auto* settings = qobject_cast<SettingsPage*>(page->settingsPage());
        QVERIFY(settings);
        QCOMPARE(page->pageStack()->currentWidget(), settings);
        settings->findChild<QSlider*>(QStringLiteral("timeBetweenSlider"))->setValue(3);

        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        QTest::mouseClick(settings->findChild<QAbstractButton*>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QCOMPARE(page->pageStack()->currentWidget(), page->homeScreen());
        // Slider position 3 is stored as 60, and this is so before the reload has finished.
        QCOMPARE(platform->preferences.values.value("timeBetween").toLongLong(), 60);
        if (refreshAtOnce) page->refreshSource();
        QVERIFY(loaded.wait(5000));
        // Alpha at 3:00 and Beta at 4:00 make 7:00 of songs; 60 seconds for each of the two bring
        // the running time to 9:00.
        QCOMPARE(page->summaryLabel()->text(),
                 QStringLiteral("2 songs; running time: 9:00 (7:00 of songs)"));
        QCOMPARE(workspace->setlistRows().size(), 2);
        // The reloaded song table still shows which songs are in the setlist.
        QVERIFY(workspace->songRows().at(0).used);
        QVERIFY(workspace->songRows().at(1).used);
        QVERIFY(!workspace->setlistRows().at(0).selected);
        QCOMPARE(workspace->setlistAnchor(), -1);
    }

    void sourcesAddedInSettingsAppearSortedInTheDrawer() {
        startPage({{"a", folder->filePath("two")}, {"D", folder->filePath("one")}}, "D");
        QCOMPARE(labelsOf(*openDrawer()).mid(kManageEntries), (QStringList{"a", "D (active)"}));

        QTest::mouseClick(page->drawer()->entry("Settings"), Qt::LeftButton);
        auto* settings = qobject_cast<SettingsPage*>(page->settingsPage());
        QVERIFY(settings);
        UiScript script;
        // The answer is set up before the click that brings up the dialog: it types the name and
        // presses OK.
        script.expect("sourceDialog", [](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("nameField"))->setText("B");
            clickButton(dialog, QStringLiteral("okButton"));
        });
        QTest::mouseClick(settings->findChild<QAbstractButton*>(QStringLiteral("addSourceButton")),
                          Qt::LeftButton);
        // Made after the dialog is done with, so the wait is for the load that going back starts.
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        QTest::mouseClick(settings->findChild<QAbstractButton*>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QVERIFY(loaded.wait(5000));
        // The order is by character code, capitals before small letters: B, D, a. The list before
        // the addition was "a", "D", as stored, so adding a source is what sorted it.
        QCOMPARE(labelsOf(*openDrawer()).mid(kManageEntries),
                 (QStringList{"B", "D (active)", "a"}));
    }

    void openDrawerFollowsAFinishedLoad() {
        startDefaultPage();
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        page->switchSource("Gigs");
        NavigationDrawer* drawer = openDrawer();
        // The user's choice shows at once, as the source being loaded.
        QCOMPARE(labelsOf(*drawer).mid(kManageEntries),
                 (QStringList{"Default", "Gigs (loading...)"}));
        QVERIFY(loaded.wait(5000));
        // The drawer stays open through the load, and the same object then shows the new labels
        // without being reopened.
        QVERIFY(drawer->isOpen());
        QCOMPARE(labelsOf(*drawer).mid(kManageEntries), (QStringList{"Default", "Gigs (active)"}));
    }

    void requestsDuringASwitch_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("setlistTitle");
        // Today's fault: the refresh reloaded the old source and still cleared the setlist.
        QTest::newRow("refresh loads the source being switched to")
            << "refresh"
            << "Gigs" << QStringList{"Gamma"} << "<New Setlist>";
        QTest::newRow("settings closed: the source being switched to")
            << "settings"
            << "Gigs" << QStringList{"Gamma"} << "<New Setlist>";
        QTest::newRow("switch back") << "switch back"
                                     << "Default" << QStringList{"Alpha", "Beta"} << "Gig";
    }
    void requestsDuringASwitch() {
        QFETCH(QString, then);
        QFETCH(QString, current);
        QFETCH(QStringList, titles);
        QFETCH(QString, setlistTitle);
        startDefaultPage();
        page->loadSetlist("Gig");
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        // There is no wait here, so the second request comes while this load is still under way.
        page->switchSource("Gigs");
        if (then == u"refresh") {
            page->refreshSource();
        } else if (then == u"settings") {
            openDrawer();
            QTest::mouseClick(page->drawer()->entry("Settings"), Qt::LeftButton);
            QTest::mouseClick(
                page->settingsPage()->findChild<QAbstractButton*>(QStringLiteral("backButton")),
                Qt::LeftButton);
        } else {
            page->switchSource("Default");
        }
        QVERIFY(loaded.wait(5000));
        // Waits until no load is left, so that a late second signal would be counted below. Two
        // requests must give one loadFinished: the load that was overtaken does not report.
        QTRY_VERIFY(!session->isLoading());
        QCOMPARE(loaded.size(), 1);
        // The switch went through whole: its source is in, with that source's own working
        // setlist (none kept for Gigs; Default keeps the Gig it had).
        QCOMPARE(session->settings.currentSource, current);
        QCOMPARE(::titles(workspace->songRows()), titles);
        QCOMPARE(page->titleLabel()->text(), setlistTitle);
        QCOMPARE(workspace->setlistRows().isEmpty(), setlistTitle == u"<New Setlist>");
        QCOMPARE(labelsOf(*openDrawer()).mid(kManageEntries),
                 (current == u"Gigs" ? QStringList{"Default", "Gigs (active)"}
                                     : QStringList{"Default (active)", "Gigs"}));
    }

    void closingWithoutAnAction_data() {
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<bool>("redrawWhileOpen");
        QTest::newRow("click on the scrim") << "scrim" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("escape after a redraw underneath") << "escape" << true;
    }
    void closingWithoutAnAction() {
        QFETCH(QString, closeBy);
        QFETCH(bool, redrawWhileOpen);
        startDefaultPage();
        addSongToSetlist(0);
        workspace->selectSetlistRow(0);
        NavigationDrawer* drawer = openDrawer();
        // A finished load redraws the window, which takes the keyboard focus back.
        if (redrawWhileOpen) page->redraw();
        // After the redraw the page has the focus, so the keys go to it; otherwise they go to the
        // drawer. Delete and Escape must act the same either way.
        QWidget* keyTarget = redrawWhileOpen ? static_cast<QWidget*>(page.get()) : drawer;
        // Keys pressed while the drawer is open never reach the setlist underneath.
        QTest::keyClick(keyTarget, Qt::Key_Delete);
        QCOMPARE(workspace->setlistRows().size(), 1);
        if (closeBy == QLatin1String("escape")) {
            QTest::keyClick(keyTarget, Qt::Key_Escape);
        } else {
            // Ten pixels from the right edge at half height is clear of the panel but still on the
            // drawer widget, which takes in the scrim too.
            QTest::mouseClick(drawer, Qt::LeftButton, {},
                              QPoint(drawer->width() - 10, drawer->height() / 2));
        }
        QVERIFY(!drawer->isOpen());
        QCOMPARE(workspace->setlistRows().size(), 1);
        // The row is still selected, so closing the drawer left the setlist's selection alone as
        // well as its rows.
        QVERIFY(workspace->setlistRows().at(0).selected);
    }
};

// Supplies main() with the application object that widgets need. The moc file has to be included
// after the class, because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestDrawer)
#include "tst_drawer.moc"
