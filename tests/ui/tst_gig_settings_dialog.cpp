// Tonight's settings in the real main window: the dialog from the setlist's context menu and
// from a double click on the Key cell, what the setlist shows of them, one undo step per edit,
// the file they are saved to, and the summary line against an end time.

#include "main_screen/main_screen.h"
#include "setlists/gig_settings.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "workspace/workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

namespace {

// Gig: Red (3:00, Em), divider "Set 2", Green (4:00), Plain (2:00), Blue (5:00, C).
void writeLibrary(const TempFolder& folder) {
    folder.write("red.cho", "{title: Red}\n{duration: 3:00}\n{key: Em}\n{energy: 3}\n");
    folder.write("green.cho", "{title: Green}\n{duration: 4:00}\n{energy: 4}\n");
    folder.write("plain.cho", "{title: Plain}\n{duration: 2:00}\n");
    folder.write("blue.cho", "{title: Blue}\n{duration: 5:00}\n{key: C}\n");
    folder.write("Setlists/Gig.txt", "red\n--- Set 2 ---\n/Lights down\ngreen\nplain\nblue\n");
}

QVariant cell(const SongTable* table, int row, const QString& header, int role = Qt::DisplayRole) {
    const QAbstractItemModel* model = table->view()->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == header) {
            return model->data(model->index(row, c), role);
        }
    }
    return QStringLiteral("<no column>");
}

void chooseFromMenu(UiScript& script, const QString& label) {
    script.expect(QStringLiteral("setlistContextMenu"),
                  [label](QWidget* menu) { chooseMenuEntry(qobject_cast<QMenu*>(menu), label); });
}

// Whether the strip shows the end-time line: red pixels along its middle.
bool stripShowsEndLine(QWidget* strip) {
    const QImage image = strip->grab().toImage();
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, image.height() / 2) == QColor(0xC6, 0x28, 0x28)) return true;
    }
    return false;
}

}  // namespace

class TestGigSettingsDialog : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    void start(bool keyColumn = false, bool setShape = false) {
        makeManagersOverFolder();
        session->settings.showKeyColumn = keyColumn;
        session->settings.showSetShape = setShape;
        QVERIFY(openWindow());
        page->loadSetlist(QStringLiteral("Gig"));
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }
    void init() {
        prepare();
        writeLibrary(*folder);
    }
    void cleanup() { reset(); }

    // The dialog from the menu sets key, capo, note and the optional mark as one step; the setlist
    // shows them (the Key column comes for the key even while the setting hides it), Undo takes
    // them back, and Save writes them below the song's line.
    void dialogFromContextMenu() {
        start();
        QCOMPARE(cell(page->setlistTable(), 0, "Key").toString(), QStringLiteral("<no column>"));
        UiScript script;
        chooseFromMenu(script, QStringLiteral("Gig Settings..."));
        script.expect(QStringLiteral("gigSettingsDialog"), [](QWidget* dialog) {
            auto* key = dialog->findChild<QComboBox*>(QStringLiteral("gigKeyField"));
            QCOMPARE(key->currentText(), QStringLiteral("As written (Em)"));
            key->setEditText(QStringLiteral("Am"));
            dialog->findChild<QSpinBox*>(QStringLiteral("gigCapoField"))->setValue(2);
            dialog->findChild<QLineEdit*>(QStringLiteral("gigNoteField"))
                ->setText(QStringLiteral("cut last chorus"));
            dialog->findChild<QCheckBox*>(QStringLiteral("gigOptionalField"))->setChecked(true);
            clickButton(dialog, QStringLiteral("okButton"));
        });
        const int undoBefore = workspace->history().undoCount();
        pressRow(page->setlistTable(), 0, Qt::NoModifier, Qt::RightButton);
        QVERIFY(script.finished());

        QCOMPARE(cell(page->setlistTable(), 0, "Key").toString(), QStringLiteral("Em→Am"));
        const QString title = cell(page->setlistTable(), 0, "Title").toString();
        QVERIFY2(title.startsWith(QStringLiteral("Red  \u270E")) && title.contains("(capo 2)") &&
                     title.contains("(optional)"),
                 qPrintable(title));
        QVERIFY(cell(page->setlistTable(), 0, "Title", Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("cut last chorus\nTonight in Am")));
        QCOMPARE(workspace->history().undoCount(), undoBefore + 1);
        QCOMPARE(workspace->history().undoLabel(), QStringLiteral("Gig Settings"));

        QCOMPARE(workspace->saveSetlist(), 0);
        QCOMPARE(folder->read("Setlists/Gig.txt"),
                 QByteArray("red\n/key Am\n/capo 2\n/note cut last chorus\n/optional\n"
                            "--- Set 2 ---\n/Lights down\ngreen\nplain\nblue\n"));

        QVERIFY(workspace->undo());
        QVERIFY(!workspace->setlistRows()[0].item->gig);
        QCOMPARE(cell(page->setlistTable(), 0, "Key").toString(), QStringLiteral("<no column>"));
        QCOMPARE(cell(page->setlistTable(), 0, "Title").toString(), QStringLiteral("Red"));
    }

    // A double click on a song's Key cell opens the dialog; cancelling it changes nothing. On any
    // other cell a song's double click still does what it did.
    void keyCellDoubleClick() {
        start(true);
        QTableView* view = page->setlistTable()->view();
        int keyColumn = -1;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->model()->headerData(c, Qt::Horizontal).toString() == "Key") keyColumn = c;
        }
        QVERIFY(keyColumn >= 0);
        const QPoint keyCell = view->visualRect(view->model()->index(4, keyColumn)).center();

        UiScript script;
        QString heading;
        script.expect(QStringLiteral("gigSettingsDialog"), [&heading](QWidget* dialog) {
            heading = dialog->windowTitle();
            auto* key = dialog->findChild<QComboBox*>(QStringLiteral("gigKeyField"));
            key->setCurrentIndex(key->findData(QStringLiteral("D")));
            clickButton(dialog, QStringLiteral("okButton"));
        });
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, keyCell);
        QVERIFY(script.finished());
        QCOMPARE(heading, QStringLiteral("Tonight: Blue"));
        QCOMPARE(cell(page->setlistTable(), 4, "Key").toString(), QStringLiteral("C→D"));

        UiScript none;
        doubleClickRow(page->setlistTable(), 3);  // the title: no dialog
        QVERIFY(none.seen.isEmpty());
    }

    // With a start and an end time the summary says how the set ends against it; over time, the
    // fewest optional songs that fit are struck through. A break before a section counts.
    void summaryWithEndTime() {
        start();
        GigSettings optional;
        optional.optional = true;
        workspace->setGigSettings(2, optional);  // Green, 4:00
        workspace->setGigSettings(3, optional);  // Plain, 2:00

        {
            UiScript script;
            script.expect(QStringLiteral("startTimeDialog"), [](QWidget* dialog) {
                dialog->findChild<QLineEdit*>(QStringLiteral("startTimeField"))
                    ->setText(QStringLiteral("20:00"));
                dialog->findChild<QLineEdit*>(QStringLiteral("endTimeField"))
                    ->setText(QStringLiteral("20:25"));
                clickButton(dialog, QStringLiteral("okButton"));
            });
            QTest::mouseClick(page->summaryLabel(), Qt::LeftButton);
            QVERIFY(script.finished());
        }
        QCOMPARE(workspace->setlistEndTime(), 20 * 60 + 25);
        QVERIFY2(page->summaryLabel()->text().endsWith(
                     QStringLiteral("; starts 20:00, ends 20:14, 11 min to spare")),
                 qPrintable(page->summaryLabel()->text()));

        // Fifteen minutes of break before Set 2: 4 minutes over; Green alone makes up for them.
        UiScript breakScript;
        chooseFromMenu(breakScript, QStringLiteral("Gig Settings..."));
        breakScript.expect(QStringLiteral("gigSettingsDialog"), [](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("gigBreakField"))
                ->setText(QStringLiteral("15:00"));
            clickButton(dialog, QStringLiteral("okButton"));
        });
        pressRow(page->setlistTable(), 1, Qt::NoModifier, Qt::RightButton);
        QVERIFY(breakScript.finished());
        QVERIFY2(page->summaryLabel()->text().endsWith(
                     QStringLiteral("; starts 20:00, ends 20:29, 4 min over")),
                 qPrintable(page->summaryLabel()->text()));
        QVERIFY(cell(page->setlistTable(), 2, "Title").toString().endsWith("(drop)"));
        QVERIFY(cell(page->setlistTable(), 3, "Title").toString().endsWith("(optional)"));
        QVERIFY(cell(page->setlistTable(), 2, "Title", Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(cell(page->setlistTable(), 1, "Title", Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("Lights down\nA 15:00 break")));

        QCOMPARE(workspace->saveSetlist(), 0);
        QCOMPARE(folder->read("Setlists/Gig.txt"),
                 QByteArray("/start 20:00\n/end 20:25\nred\n--- Set 2 ---\n/Lights down\n\n"
                            "/break 15:00\ngreen\n/optional\nplain\n/optional\nblue\n"));
    }

    // The set-shape strip draws the end time inside the song playing then, only when over.
    void stripShowsTheEndTime() {
        start(false, true);
        QWidget* strip = page->findChild<QWidget*>(QStringLiteral("setShapeStrip"));
        QVERIFY(strip);
        workspace->setSetlistTimes(20 * 60, 20 * 60 + 20);  // 14 minutes of songs: in time
        QVERIFY(!stripShowsEndLine(strip));
        workspace->setSetlistTimes(20 * 60, 20 * 60 + 10);
        QVERIFY(stripShowsEndLine(strip));
    }
};

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    TestGigSettingsDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gig_settings_dialog.moc"
