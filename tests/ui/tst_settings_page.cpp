// The settings page: the time-around-songs slider and the two switches write the Settings record,
// the source list follows the add / edit / delete rules, the source dialog drives the folder
// chooser, and the links go to the launcher.

#include "session/session.h"
#include "settings_page/settings_page.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

namespace {

// Fills the source dialog, once it opens, and presses one of its buttons; when the dialog stays
// open after that with a note under a field, the note goes to *note and `then` is pressed.
void answerSourceDialog(UiScript& script, const QString& name, const QString& path,
                        const QString& button, QString* seenTitle = nullptr,
                        const QString& then = QString(), QString* note = nullptr) {
    // The lambda runs after this function has returned, so it captures by value. For seenTitle and
    // note that copies just the pointers: the strings they point to must live until the dialog has
    // been answered.
    script.expect(QStringLiteral("sourceDialog"), [=](QWidget* dialog) {
        if (seenTitle) *seenTitle = dialog->windowTitle();
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("nameField"));
        auto* pathField = dialog->findChild<QLineEdit*>(QStringLiteral("pathField"));
        if (!nameField || !pathField) return;
        nameField->setText(name);
        pathField->setText(path);
        clickButton(dialog, button);
        // A dialog that has closed is finished with. One that is still open is pressed a second
        // time only if the caller named a button for it, as when a taken name has to be confirmed.
        if (!dialog->isVisible() || then.isEmpty()) return;
        auto* shown = dialog->findChild<QLabel*>(QStringLiteral("fieldError"));
        // The note is written only when the label is visible, so a string still empty afterwards
        // means that no reason was shown.
        if (note && shown && shown->isVisible()) *note = shown->text();
        clickButton(dialog, then);
    });
}

// Holds copies of what a row shows, so it stays usable after the page changes its rows.
struct RowView {
    QString title;
    QString subtitle;
    bool binEnabled;
};

QList<RowView> rowsOf(const SettingsPage& page) {
    QList<RowView> rows;
    for (QWidget* row : page.songRows()) {
        rows << RowView{
            row->findChild<QLabel*>(QStringLiteral("sourceTitle"))->text(),
            row->findChild<QLabel*>(QStringLiteral("sourceSubtitle"))->text(),
            row->findChild<QAbstractButton*>(QStringLiteral("deleteSourceButton"))->isEnabled()};
    }
    return rows;
}

// The titles are taken as displayed, so the current source carries its " (active)" ending.
QStringList titlesOf(const SettingsPage& page) {
    QStringList titles;
    for (const RowView& row : rowsOf(page)) titles << row.title;
    return titles;
}

// The row is the position on the page, which follows the sorted order and not the order given to
// makePage(). The button belongs to the page, so look it up just before clicking.
QAbstractButton* rowButton(const SettingsPage& page, int row, const char* name) {
    return page.songRows().at(row)->findChild<QAbstractButton*>(QLatin1String(name));
}

// The fields of the switches on the Display group, in the order the page shows them.
QList<bool Settings::*> switchFields() {
    // The positions are the field numbers in switchesStoreTheirField_data(): 0 is startWithColors,
    // 5 is chartSoundingWithCapo. Reordering this list means renumbering that table. A new switch
    // goes into both.
    return {&Settings::startWithColors, &Settings::resetNumbersPerSection,
            &Settings::followFolder,    &Settings::printClockTimes,
            &Settings::showKeyColumn,   &Settings::chartSoundingWithCapo};
}

}  // namespace

class TestSettingsPage : public QObject {
    Q_OBJECT

private:
    // The page works on the session and on the fake services, and the session is built from the
    // platform's services. Declared in this order, the members are destroyed page first and
    // platform last.
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<Session> session;
    std::unique_ptr<SettingsPage> page;

    // Sources as (name, path) pairs; the first named `active` becomes current.
    void makePage(const QList<SourceEntry>& sources, const QString& active) {
        // The settings are filled in before the page is built, so it shows them from the start.
        // Tests that need other settings must likewise write them before calling makePage().
        session->settings.sources = sources;
        session->settings.currentSource = active;
        page = std::make_unique<SettingsPage>(*session, platform->folderChooser,
                                              platform->urlLauncher);
        // The page is really shown, at a fixed size, because the tests click into it and ask
        // whether its parts are visible.
        page->resize(1000, 700);
        page->show();
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    // Stops short of building the page: each test first prepares the session and then calls
    // makePage() with its own sources.
    void init() {
        platform = std::make_unique<FakePlatform>();
        session = std::make_unique<Session>(platform->services());
        session->version = QStringLiteral("Corvelle 1.4.0 (build 12)");
    }

    // Taken down in the reverse order of use, so that the page never outlives the session or the
    // services it was given.
    void cleanup() {
        page.reset();
        session.reset();
        platform.reset();
    }

    void sliderStoresSeconds_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<qint64>("seconds");
        // Each step of the slider is worth 20 seconds, so its seven positions run from 0 to 6 * 20
        // = 120.
        QTest::newRow("leftmost") << 0 << qint64(0);
        QTest::newRow("second") << 1 << qint64(20);
        QTest::newRow("fourth") << 3 << qint64(60);
        QTest::newRow("rightmost") << 6 << qint64(120);
    }
    void sliderStoresSeconds() {
        QFETCH(int, position);
        QFETCH(qint64, seconds);
        // 100 seconds is position 5, which no data row uses. Every setValue() below is therefore a
        // real change; a slider given the value it already has emits no signal and would store
        // nothing.
        session->settings.timeBetween = 100;
        makePage({{"Default", ""}}, "Default");
        auto* slider = page->findChild<QSlider*>(QStringLiteral("timeBetweenSlider"));
        QVERIFY(slider);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 6);
        slider->setValue(position);
        QCOMPARE(session->settings.timeBetween, seconds);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("timeBetweenValue"))->text(),
                 QString::number(seconds));
    }

    void sliderShowsStoredValue_data() {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("position");
        QTest::newRow("zero") << qint64(0) << 0;
        QTest::newRow("sixty") << qint64(60) << 3;
        // 45 seconds lies between position 2 (40) and position 3 (60) and shows as 2. Values
        // beyond either end are held at the nearest end.
        QTest::newRow("between steps") << qint64(45) << 2;
        QTest::newRow("beyond the end") << qint64(500) << 6;
        QTest::newRow("negative") << qint64(-20) << 0;
    }
    void sliderShowsStoredValue() {
        QFETCH(qint64, stored);
        QFETCH(int, position);
        session->settings.timeBetween = stored;
        makePage({{"Default", ""}}, "Default");
        QCOMPARE(page->findChild<QSlider*>(QStringLiteral("timeBetweenSlider"))->value(), position);
        // The label tells the stored number even where the slider cannot: for 500 the handle
        // stands at 6, worth 120, and the label still reads 500.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("timeBetweenValue"))->text(),
                 QString::number(stored));
        // Showing a value must not rewrite it.
        QCOMPARE(session->settings.timeBetween, stored);
    }

    // The length of a song without a duration, typed as people type into a time field.
    void undatedLengthTakesTyping_data() {
        QTest::addColumn<bool>("atTheEnd");  // clicked after the seconds, else before the minutes
        QTest::addColumn<QString>("keys");   // "^" : the up arrow
        QTest::addColumn<qint64>("seconds");
        // The stored length is 3:30. A 5 typed in front of it replaces the 3 and leaves the
        // seconds alone, giving 5:30, or 330 seconds.
        QTest::newRow("a digit replaces the minutes") << false << "5" << qint64(5 * 60 + 30);
        QTest::newRow("two digits") << false << "45" << qint64(45 * 60 + 30);
        // The colon moves on from the minutes to the seconds, so both parts are replaced: 4 * 60 +
        // 15 = 255.
        QTest::newRow("minutes, then seconds") << false << "4:15" << qint64(4 * 60 + 15);
        QTest::newRow("the seconds") << true << "45" << qint64(3 * 60 + 45);
        QTest::newRow("the arrow steps the minutes") << false << "^" << qint64(4 * 60 + 30);
    }
    void undatedLengthTakesTyping() {
        QFETCH(bool, atTheEnd);
        QFETCH(QString, keys);
        QFETCH(qint64, seconds);
        session->settings.undatedSongLength = 3 * 60 + 30;
        makePage({{"Default", ""}}, "Default");
        auto* edit = page->findChild<QTimeEdit*>(QStringLiteral("undatedSongLengthEdit"));
        auto* text = edit->findChild<QLineEdit*>();
        QCOMPARE(text->text(), QStringLiteral("3:30"));
        page->activateWindow();
        // Keyboard focus needs an active window; without waiting for it the focus check below
        // could fail at random.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        // One pixel from the left edge puts the cursor before the minutes, two from the right edge
        // puts it behind the seconds. The place of the click decides which part the keys change.
        const int x = atTheEnd ? text->width() - 2 : 1;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
        // The line edit inside hands its focus to the time edit around it, so the time edit is the
        // one to ask and to send the keys to.
        QVERIFY(edit->hasFocus());
        for (const QChar key : keys) {
            if (key == u'^') {
                QTest::keyClick(edit, Qt::Key_Up);
            } else {
                QTest::keyClicks(edit, QString(key));
            }
        }
        QCOMPARE(session->settings.undatedSongLength, seconds);
    }

    void switchesStoreTheirField_data() {
        QTest::addColumn<QString>("switchName");
        QTest::addColumn<int>("field");  // in switchFields()
        QTest::newRow("show colors on startup") << "startWithColorsSwitch" << 0;
        QTest::newRow("reset numbering") << "resetNumbersSwitch" << 1;
        QTest::newRow("follow the folder") << "followFolderSwitch" << 2;
        QTest::newRow("print clock times") << "printClockTimesSwitch" << 3;
        QTest::newRow("show key column") << "showKeyColumnSwitch" << 4;
        QTest::newRow("sounding chords") << "soundingChordsSwitch" << 5;
    }
    void switchesStoreTheirField() {
        QFETCH(QString, switchName);
        QFETCH(int, field);
        const QList<bool Settings::*> fields = switchFields();
        // Different starting values, so a switch that wrote the wrong field shows.
        session->settings.startWithColors = true;
        session->settings.resetNumbersPerSection = false;
        session->settings.followFolder = true;
        // Copied before the page exists, as the reference for the fields that the clicked switch
        // must leave alone.
        const Settings start = session->settings;
        makePage({{"Default", ""}}, "Default");
        auto* toggle = page->findChild<QAbstractButton*>(switchName);
        QVERIFY(toggle);
        const bool before = session->settings.*fields[field];
        QCOMPARE(toggle->isChecked(), before);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(session->settings.*fields[field], !before);
        QCOMPARE(toggle->isChecked(), !before);
        // Each switch writes only its own field.
        for (int other = 0; other < fields.size(); ++other) {
            if (other != field) QCOMPARE(session->settings.*fields[other], start.*fields[other]);
        }
        // The second click has to bring the old value back; a switch that could only change its
        // field one way would pass the checks above and fail here.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(session->settings.*fields[field], before);
    }

    void sourcesShownByCharacterCode() {
        makePage({{"a", "/music/a"}, {"D", ""}, {"Default", ""}}, "a");
        // Capital D comes before small a by character code. Of the three sources two are listed:
        // Default, neither active nor given a folder, gets no row, while D is shown without a
        // folder.
        QCOMPARE(titlesOf(*page), (QStringList{"D", "a (active)"}));
        QCOMPARE(rowsOf(*page).at(0).subtitle, QStringLiteral("<path not set>"));
        QCOMPARE(rowsOf(*page).at(1).subtitle, QStringLiteral("/music/a"));

        QString title;
        UiScript script;
        answerSourceDialog(script, "B", "/music/b", "okButton", &title);
        QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("addSourceButton")),
                          Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Create new Source"));
        // The new row takes its sorted place at the front instead of being added at the end.
        QCOMPARE(titlesOf(*page), (QStringList{"B", "D", "a (active)"}));
        // The shared list itself is in that order, so the drawer and the store see it too.
        QCOMPARE(session->settings.sources.first(), (SourceEntry{"B", "/music/b"}));
    }

    // "Add new..." under a name that is taken replaces that source's folder only when the user
    // presses OK again after being told, as the edit dialog tells of a taken name.
    void addingAnExistingNameAsksFirst_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("bandPath");
        // Both cases press OK first and are told that the name is taken; this column is the second
        // button, and it alone decides which folder Band has afterwards.
        QTest::newRow("OK again replaces") << "okButton"
                                           << "/new";
        QTest::newRow("cancel keeps") << "cancelButton"
                                      << "/old";
    }

    void addingAnExistingNameAsksFirst() {
        QFETCH(QString, then);
        QFETCH(QString, bandPath);
        makePage({{"Band", "/old"}, {"Default", ""}}, "Default");
        QString note;
        UiScript script;
        answerSourceDialog(script, "Band", "/new", "okButton", nullptr, then, &note);
        page->createSource();
        QVERIFY(script.finished());
        QVERIFY2(note.contains(QStringLiteral("\u201CBand\u201D exists already")),
                 qPrintable(note));
        // Replacing changes the path in place: there are still two entries, and no second Band.
        QCOMPARE(session->settings.sources,
                 (QList<SourceEntry>{{"Band", bandPath}, {"Default", ""}}));
        // Default has no folder here either, but as the active source it does get a row.
        QCOMPARE(page->songRows().size(), 2);
    }

    void renamingTheActiveSourceKeepsItActive() {
        makePage({{"Default", "/songs"}, {"Other", ""}}, "Default");
        QString title;
        UiScript script;
        answerSourceDialog(script, "Band", "/songs", "okButton", &title);
        QTest::mouseClick(rowButton(*page, 0, "editSourceButton"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Edit Source properties"));
        // The current source is remembered by name, so a rename has to change that name too.
        // Otherwise no row would be active and the bin of the source in use would be enabled.
        QCOMPARE(session->settings.currentSource, QStringLiteral("Band"));
        QCOMPARE(titlesOf(*page), (QStringList{"Band (active)", "Other"}));
        QVERIFY(!rowsOf(*page).at(0).binEnabled);
    }

    void editDialogStartsWithTheRow() {
        makePage({{"Default", "/songs"}}, "Default");
        QString name, path;
        UiScript script;
        // The texts are copied out while the dialog is open and compared after editSource() has
        // returned. Cancel ends the dialog without changing the source.
        script.expect("sourceDialog", [&](QWidget* dialog) {
            name = dialog->findChild<QLineEdit*>(QStringLiteral("nameField"))->text();
            path = dialog->findChild<QLineEdit*>(QStringLiteral("pathField"))->text();
            clickButton(dialog, QStringLiteral("cancelButton"));
        });
        page->editSource("Default", "/songs");
        QCOMPARE(name, QStringLiteral("Default"));
        QCOMPARE(path, QStringLiteral("/songs"));
    }

    void binRemovesTheFirstOfTwoEqualNames_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("bin of the first row") << 0;
        QTest::newRow("bin of the second row") << 1;
    }
    void binRemovesTheFirstOfTwoEqualNames() {
        QFETCH(int, row);
        // Stored before the dialog refused taken names, or written by hand.
        makePage({{"Live", "/first"}, {"Live", "/second"}, {"Zed", ""}}, "Zed");
        QCOMPARE(titlesOf(*page), (QStringList{"Live", "Live", "Zed (active)"}));

        // Removal goes by name and takes the first match. Whichever of the two bins is pressed,
        // /first goes and /second stays.
        QTest::mouseClick(rowButton(*page, row, "deleteSourceButton"), Qt::LeftButton);
        QCOMPARE(session->settings.sources, (QList<SourceEntry>{{"Live", "/second"}, {"Zed", ""}}));
        QCOMPARE(rowsOf(*page).at(0).subtitle, QStringLiteral("/second"));
    }

    void binIsDisabledOnTheActiveRowOnly() {
        makePage({{"A", ""}, {"B", ""}, {"C", ""}}, "B");
        const QList<RowView> rows = rowsOf(*page);
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows.at(0).binEnabled);
        QVERIFY(!rows.at(1).binEnabled);
        QVERIFY(rows.at(2).binEnabled);
        // A click on a disabled button has no effect, so the active source stays even when its bin
        // is pressed.
        QTest::mouseClick(rowButton(*page, 1, "deleteSourceButton"), Qt::LeftButton);
        QCOMPARE(session->settings.sources.size(), 3);
    }

    void dialogWithoutANameChangesNothing_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("button");
        QTest::newRow("add, empty name") << false << "okButton";
        QTest::newRow("edit, empty name") << true << "okButton";
        QTest::newRow("add, cancelled") << false << "cancelButton";
        QTest::newRow("edit, cancelled") << true << "cancelButton";
    }
    void dialogWithoutANameChangesNothing() {
        QFETCH(bool, editing);
        QFETCH(QString, button);
        const QList<SourceEntry> sources{{"Default", "/songs"}, {"Gigs", "/gigs"}};
        makePage(sources, "Default");
        // The cancelled cases carry a name, so only the button decides.
        const QString name = button == QLatin1String("okButton") ? QString() : "Other";
        UiScript script;
        // Both routes get a different path as well, so a dialog that stored the path in spite of
        // the missing name or the cancel would show in the comparison below.
        answerSourceDialog(script, name, "/elsewhere", button);
        if (editing) {
            page->editSource("Default", "/songs");
        } else {
            page->createSource();
        }
        QCOMPARE(session->settings.sources, sources);
        QCOMPARE(session->settings.currentSource, QStringLiteral("Default"));
    }

    void returnInAFieldKeepsTheDialogOpen() {
        makePage({{"Default", ""}}, "Default");
        // Starts as false, so the test also fails if the dialog never opens.
        bool stillOpen = false;
        UiScript script;
        script.expect("sourceDialog", [&](QWidget* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("nameField"));
            QCOMPARE(dialog->focusWidget(), name);
            name->setText(QStringLiteral("New"));
            // In a dialog, Return normally presses the default button. Here neither Return in the
            // name field nor the keypad's Enter in the path field may do so; only the click on OK
            // stores the source.
            QTest::keyClick(name, Qt::Key_Return);
            QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("pathField")),
                            Qt::Key_Enter);
            stillOpen = dialog->isVisible();
            clickButton(dialog, QStringLiteral("okButton"));
        });
        page->createSource();
        QVERIFY(stillOpen);
        QVERIFY(session->sourceExists(QStringLiteral("New")));
    }

    // Edit refuses a name another source has, saying why under the field; the dialog stays
    // open for a new name. Keeping the edited source's own name is fine, and Add new... keeps
    // replacing the path of the source it names.
    void editRefusesANameAnotherSourceHas_data() {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("another source's name") << "Studio"
                                               << "Live" << true;
        // Names are compared with their letter case, so "live" may stand beside "Live".
        QTest::newRow("differs in case only") << "Studio"
                                              << "live" << false;
        QTest::newRow("its own name") << "Studio"
                                      << "Studio" << false;
        QTest::newRow("a new name") << "Studio"
                                    << "Rehearsal" << false;
    }
    void editRefusesANameAnotherSourceHas() {
        QFETCH(QString, edited);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const QList<SourceEntry> sources{{"Live", "/live"}, {"Studio", "/studio"}};
        makePage(sources, "Live");
        bool openAfterOk = false;
        QString reason;
        // Held by pointer so that it can be destroyed before the second script, for the add
        // dialog, is created further down.
        auto script = std::make_unique<UiScript>();
        script->expect("sourceDialog", [&](QWidget* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("nameField"));
            auto* note = dialog->findChild<QLabel*>(QStringLiteral("fieldError"));
            QVERIFY(note && !note->isVisible());
            name->setText(typed);
            clickButton(dialog, QStringLiteral("okButton"));
            openAfterOk = dialog->isVisible();
            // An accepted name ends the script here; the dialog's fields are not touched again
            // once it has closed.
            if (!openAfterOk) return;
            reason = note->isVisible() ? note->text() : QString();
            QCOMPARE(dialog->focusWidget(), name);
            // Typed key by key behind the refused name, as a user would correct it: "Live" becomes
            // "Live 2", which is free, and the next OK is accepted.
            QTest::keyClicks(name, QStringLiteral(" 2"));
            QVERIFY(!note->isVisible());  // typing takes the reason away
            clickButton(dialog, QStringLiteral("okButton"));
        });
        page->editSource(edited, "/studio");
        QVERIFY(script->finished());
        script.reset();
        QCOMPARE(openAfterOk, refused);
        if (refused) {
            QCOMPARE(reason,
                     QStringLiteral("Another source is already called \u201C%1\u201D.").arg(typed));
            QCOMPARE(session->settings.sources,
                     (QList<SourceEntry>{{"Live", "/live"}, {typed + " 2", "/studio"}}));
        } else {
            // The renamed source is found under the typed name with its path unchanged. For "live"
            // this also shows that the lookup does not return the folder of "Live".
            QCOMPARE(session->sourcePath(typed), QStringLiteral("/studio"));
        }

        // Add new... with a taken name replaces that source's path once confirmed.
        UiScript add;
        // The second okButton is the confirmation; with one press the dialog would stay open with
        // its note.
        answerSourceDialog(add, "Live", "/elsewhere", "okButton", nullptr, "okButton");
        page->createSource();
        QVERIFY(add.finished());
        QCOMPARE(session->sourcePath(QStringLiteral("Live")), QStringLiteral("/elsewhere"));
    }

    // The chooser starts at the typed folder, or at home when none is typed (not wherever the
    // program happened to be started from).
    void folderChooserFillsThePath_data() {
        QTest::addColumn<QString>("typedPath");
        QTest::addColumn<bool>("picks");
        QTest::addColumn<QString>("startFolder");
        QTest::addColumn<QString>("expectedPath");
        // Taken from the running system, so the expected start folder is right on whatever machine
        // the tests run.
        const QString home = QDir::homePath();
        QTest::newRow("empty field, folder picked") << "" << true << home << "/picked";
        QTest::newRow("typed folder, folder picked") << "/music" << true << "/music"
                                                     << "/picked";
        QTest::newRow("typed folder, cancelled") << "/music" << false << "/music"
                                                 << "/music";
        QTest::newRow("empty field, cancelled") << "" << false << home << "";
    }
    void folderChooserFillsThePath() {
        QFETCH(QString, typedPath);
        QFETCH(bool, picks);
        QFETCH(QString, startFolder);
        QFETCH(QString, expectedPath);
        makePage({{"Default", ""}}, "Default");
        // With no answer set, the fake chooser acts as if the user had cancelled. It is set after
        // the page is built, so the page must be using this very object.
        if (picks) platform->folderChooser.answer = QStringLiteral("/picked");
        UiScript script;
        script.expect("sourceDialog", [&](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("nameField"))->setText("Band");
            dialog->findChild<QLineEdit*>(QStringLiteral("pathField"))->setText(typedPath);
            clickButton(dialog, QStringLiteral("chooseFolderButton"));
            clickButton(dialog, QStringLiteral("okButton"));
        });
        page->createSource();
        // The fake records the start folder of each call, so this also checks that the chooser was
        // opened exactly once.
        QCOMPARE(platform->folderChooser.startFolders, QStringList{startFolder});
        QVERIFY(session->sourceExists(QStringLiteral("Band")));
        // A cancelled chooser leaves the typed path as it was; a picked folder replaces it.
        QCOMPARE(session->sourcePath(QStringLiteral("Band")), expectedPath);
    }

    void linksOpenTheirAddress_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("launchable");
        // Joined from a host and a fixed path, so a build without a host leaves a text that begins
        // with a slash. The test for a missing link looks for that as well as for an empty
        // address.
        const QString help = QStringLiteral(CORVELLE_TEST_HELP_HOST) +
                             QStringLiteral("/help/tools-2/support-tools/corvelle/");
        QTest::newRow("site") << "siteLink" << QString(CORVELLE_TEST_SITE_URL) << true;
        QTest::newRow("help") << "helpLink" << help << true;
        QTest::newRow("donate") << "donateButton" << QString(CORVELLE_TEST_DONATE_URL) << true;
        QTest::newRow("site, cannot launch")
            << "siteLink" << QString(CORVELLE_TEST_SITE_URL) << false;
        QTest::newRow("donate, cannot launch")
            << "donateButton" << QString(CORVELLE_TEST_DONATE_URL) << false;
    }
    void linksOpenTheirAddress() {
        QFETCH(QString, button);
        QFETCH(QString, url);
        QFETCH(bool, launchable);
        platform->urlLauncher.launchable = launchable;
        makePage({{"Default", ""}}, "Default");
        auto* link = page->findChild<QAbstractButton*>(button);
        // A link the build was given no address for is not there at all.
        if (url.isEmpty() || url.startsWith(u'/')) {
            QVERIFY(!link);
            return;
        }
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton);
        // When the address cannot be launched, the click must not reach the launcher at all.
        QCOMPARE(platform->urlLauncher.launched,
                 launchable ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
        // Called directly because a click gives nothing back: the result is empty on success and
        // otherwise the message. It comes after the list was compared, since a successful call
        // adds a second entry.
        QCOMPARE(page->launchLink(url),
                 launchable ? QString() : QStringLiteral("Could not launch ") + url);
    }

    void informationPanelTexts() {
        makePage({{"Default", ""}}, "Default");
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("versionLabel"))->text(),
                 QStringLiteral("Corvelle 1.4.0 (build 12)"));
        const auto* site = page->findChild<QAbstractButton*>(QStringLiteral("siteLink"));
        // The link may be absent in a build without a site address; its text then counts as empty,
        // which equals the empty address.
        QCOMPARE(site ? site->text() : QString(), QStringLiteral(CORVELLE_TEST_SITE_URL));
        // The help installed with the program is there whatever the build was given.
        QVERIFY(page->findChild<QAbstractButton*>(QStringLiteral("localHelpLink")));
        // A null pixmap would mean that the logo's image could not be loaded.
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("logo"))->pixmap().isNull());
    }

    void backArrowClosesThePage() {
        makePage({{"Default", ""}}, "Default");
        // The spy has to be in place before the click, as it records only what is emitted after it
        // was made.
        QSignalSpy closed(page.get(), &SettingsPage::closed);
        QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
    }
};

QTEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
