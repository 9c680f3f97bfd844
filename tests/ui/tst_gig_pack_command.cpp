// "Gig Pack" in the real main window: from the command row and from the setlist's menu, the
// running order on the clipboard and beside the setlists as text, and the PDF written there,
// handed to the desktop's viewer and announced with where it is.

#include "main_screen/main_screen.h"
#include "setlists/clock_times.h"
#include "setlists/gig_pack.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "widgets/passing_notice.h"
#include "workspace/workspace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

namespace {

void writeLibrary(const TempFolder& folder) {
    folder.write("red.cho", "{title: Red}\n{duration: 3:00}\n{key: Em}\n[Em]Red [G]sky\n");
    folder.write("green.cho", "{title: Green}\n{duration: 4:00}\n{key: C}\n[C]Green\n");
    folder.write("Setlists/Gig.txt",
                 "red\n/key Am\n/note cut last chorus\n--- Set 2 ---\n\n/break 15:00\ngreen\n");
}

const char* const kRunningOrder =
    "Gig\n%1 \u00b7 2 songs \u00b7 7:00\n"
    "1. Red \u00b7 Am\n   cut last chorus\n"
    "\n(15:00 break)\n== Set 2 ==\n2. Green \u00b7 C\n";

}  // namespace

class TestGigPackCommand : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    void start() {
        makeManagersOverFolder();
        session->settings.resetNumbersPerSection = false;
        QVERIFY(openWindow());
        page->loadSetlist(QStringLiteral("Gig"));
    }
    QString expectedText() const {
        return QString::fromUtf8(kRunningOrder).arg(gig_pack::dateText(QDate::currentDate()));
    }

private Q_SLOTS:
    void initTestCase() {
        style::loadFonts();
        clock_times::setClockLocale(QLocale::c());
    }
    void init() {
        prepare();
        writeLibrary(*folder);
    }
    void cleanup() { reset(); }

    // The button beside Print opens the dialog; Copy as Text puts the running order on the
    // clipboard, Save Text writes the same beside the setlists
    // (as <name>.text: a .txt there would be read as a setlist).
    void copyAndSaveText() {
        start();
        QGuiApplication::clipboard()->clear();
        auto* button = page->findChild<QToolButton*>(QStringLiteral("gigPackButton"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Gig Pack"));
        UiScript script;
        script.expect(QStringLiteral("gigPackDialog"), [](QWidget* dialog) {
            clickButton(dialog, QStringLiteral("copyTextButton"));
            clickButton(dialog, QStringLiteral("saveTextButton"));
        });
        button->click();
        QVERIFY(script.finished());
        QCOMPARE(QGuiApplication::clipboard()->text(), expectedText());
        QCOMPARE(QString::fromUtf8(folder->read("Setlists/Gig.text")), expectedText());
        // Beside the setlist, not over it, and never read as another setlist.
        QVERIFY(folder->read("Setlists/Gig.txt").startsWith("red\n/key Am\n"));
        QCOMPARE(workspace->getSetlistNames(), QStringList{QStringLiteral("Gig")});
    }

    // From the setlist's menu: the PDF is written beside the setlists, opened, and the note
    // says where it went.
    void pdfFromContextMenu() {
        start();
        UiScript script;
        script.expect(QStringLiteral("setlistContextMenu"), [](QWidget* menu) {
            chooseMenuEntry(qobject_cast<QMenu*>(menu), QStringLiteral("Gig Pack..."));
        });
        script.expect(QStringLiteral("gigPackDialog"), [](QWidget* dialog) {
            clickButton(dialog, QStringLiteral("savePdfButton"));
        });
        pressRow(page->setlistTable(), 0, Qt::NoModifier, Qt::RightButton);
        QVERIFY(script.finished());
        const QString path = folder->path() + QStringLiteral("/Setlists/Gig.pdf");
        QVERIFY(folder->read("Setlists/Gig.pdf").startsWith("%PDF"));
        QVERIFY(!platform->urlLauncher.launched.isEmpty());
        QCOMPARE(platform->urlLauncher.launched.last(), QUrl::fromLocalFile(path));
        auto* notice = page->window()->findChild<PassingNotice*>(QStringLiteral("gigPackNotice"));
        QVERIFY(notice);
        QVERIFY(notice->textLabel()->text().contains(QStringLiteral("Gig.pdf")));
        // The setlist's own file is untouched.
        QVERIFY(folder->read("Setlists/Gig.txt").startsWith("red\n/key Am\n"));
    }
};

QTEST_MAIN(TestGigPackCommand)
#include "tst_gig_pack_command.moc"
