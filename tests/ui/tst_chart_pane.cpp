// The chart pane in the real main window: it follows the selection of the table that had the
// keyboard focus last, moves the song by semitones or to a key for as long as the program runs,
// says when a song has no chart or its file cannot be read, changes its text size, and takes
// its place beside the setlist or in it as the window's width allows.

#include "chart/chart_parser.h"
#include "chart/transposition.h"
#include "chart_pane/chart_pane.h"
#include "charts/chart_layout.h"
#include "main_screen/main_screen.h"
#include "session/session.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "workspace/workspace.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

const QByteArray kAlpha = "{title: Alpha}\n{artist: The Band}\n{key: G}\n[G]Alpha line [D]here\n";
const QByteArray kBeta = "{title: Beta}\n{key: D}\n[D]Beta line\n";

}  // namespace

class TestChartPane : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    ChartPane* pane() const { return page->chartPane(); }

    int songRow(const QString& title) const {
        const QList<TableRow>& rows = workspace->songRows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].item->title == title) return i;
        }
        return -1;
    }

    void selectSong(const QString& title) {
        Workspace::ChangeBatch batch(*workspace);
        workspace->unselectAllSongs();
        QVERIFY(workspace->selectSong(songRow(title)));
    }

    QString keyLabel() const { return pane()->findChild<QLabel*>("chartKey")->text(); }

    // Every lyric run of the shown chart, joined.
    QString shownLyrics() const {
        QString text;
        for (const auto& run : pane()->chartLayout().runs()) {
            if (run.role == chart_render::RunRole::Lyrics) text += run.text;
        }
        return text;
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    void init() {
        prepare();
        folder->write("Alpha.cho", kAlpha);
        folder->write("Beta.cho", kBeta);
        folder->write("Blank.cho", "\n\n");
        folder->write("Gone.cho", "{title: Gone}\n[C]Soon gone\n");
        folder->write("Huge.cho",
                      QByteArray("{title: Huge}\nla la la la la la la la\n").repeated(12000));
        makeManagersOverFolder();
        session->settings.showChart = true;
        session->settings.followFolder = false;
    }

    void cleanup() { reset(); }

    // The table that had the keyboard focus last decides; with nothing selected there, the
    // other table's selection shows.
    void followsTheFocusedTable() {
        QVERIFY(openWindow(QSize(1300, 800), true));
        QCOMPARE(pane()->shownFile(), QString());
        QCOMPARE(pane()->message(), QString("Select a song to see its chart."));

        selectSong("Beta");
        page->addSelectedToList();
        selectSong("Alpha");
        QCOMPARE(pane()->shownFile(), QString("Alpha.cho"));
        QVERIFY2(shownLyrics().contains("Alpha line"), qPrintable(shownLyrics()));

        workspace->unselectAllSetlistRows();
        QVERIFY(workspace->selectSetlistRow(0));
        page->setlistTable()->view()->setFocus();
        QTRY_COMPARE(pane()->shownFile(), QString("Beta.cho"));
        QVERIFY(shownLyrics().contains("Beta line"));

        page->songTable()->view()->setFocus();
        QTRY_COMPARE(pane()->shownFile(), QString("Alpha.cho"));

        workspace->unselectAllSongs();
        QCOMPARE(pane()->shownFile(), QString("Beta.cho"));
    }

    // −1 / +1 and the key picker move the shown song; the key shown follows, and each song
    // keeps its own move while the program runs.
    void transposesPerSong() {
        QVERIFY(openWindow(QSize(1300, 800)));
        selectSong("Alpha");
        auto* up = pane()->findChild<QToolButton*>("transposeUp");
        auto* down = pane()->findChild<QToolButton*>("transposeDown");
        QVERIFY(up && down);
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(pane()->semitones(), 2);
        const QString key = chart::shownKey(chart::parseUtf8(kAlpha), chart::View{2, false});
        QCOMPARE(pane()->shownKey(), key);
        QVERIFY2(keyLabel().contains("(+2)") && keyLabel().contains(key.isEmpty() ? "\u2014" : key),
                 qPrintable(keyLabel()));

        selectSong("Beta");
        QCOMPARE(pane()->semitones(), 0);
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(pane()->semitones(), -1);
        QVERIFY2(keyLabel().contains("(-1)"), qPrintable(keyLabel()));

        selectSong("Alpha");
        QCOMPARE(pane()->semitones(), 2);
        QCOMPARE(session->chartViews.semitones("Beta.cho"), -1);

        for (int i = 0; i < 10; ++i) pane()->transposeBy(1);
        QCOMPARE(pane()->semitones(), 0);  // a whole octave up is the song as written

        auto* picker = pane()->findChild<QComboBox*>("chartKeyPicker");
        QVERIFY(picker && picker->count() == chart::keyNames().size());
        pane()->transposeTo("A");
        QCOMPARE(pane()->semitones(), chart::semitonesTo(chart::parseUtf8(kAlpha), u"A"));
    }

    void saysWhyThereIsNoChart_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("no chart text") << "Blank"
                                       << "This song has no chords or lyrics.";
        QTest::newRow("file gone") << "Gone"
                                   << "The file \u201CGone.cho\u201D is no longer there.";
        QTest::newRow("huge file") << "Huge"
                                   << "The file is too long to show whole: only its first "
                                      "256 KB are shown.";
    }
    void saysWhyThereIsNoChart() {
        QFETCH(QString, title);
        QFETCH(QString, message);
        QVERIFY(openWindow(QSize(1300, 800)));
        QVERIFY(QFile::remove(folder->filePath("Gone.cho")));
        selectSong(title);
        QCOMPARE(pane()->message(), message);
        auto* shown = pane()->findChild<QLabel*>("chartMessage");
        QCOMPARE(shown->text(), message);
        QVERIFY(shown->isVisible());
        QCOMPARE(pane()->findChild<QToolButton*>("transposeUp")->isEnabled(), title != "Gone");
    }

    // Ctrl++ and Ctrl+- inside the pane change the text size, which is remembered.
    void textSizeChangesInsideThePane() {
        QVERIFY(openWindow(QSize(1300, 800), true));
        selectSong("Alpha");
        const int before = session->settings.chartTextSize;
        const qreal height = pane()->chartLayout().height();
        pane()->setFocus();
        QTest::keyClick(pane(), Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(pane(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(session->settings.chartTextSize, before + 2);
        QVERIFY(pane()->chartLayout().height() > height);
        QCOMPARE(platform->preferences.values.value("chartTextSize"), QVariant(before + 2));
        QTest::keyClick(pane(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(session->settings.chartTextSize, before + 1);
    }

    // Wide: a third column. Narrow: the chart takes the setlist's place, the song table stays
    // usable. F9 hides and shows it, and the choice is stored.
    void placeFollowsTheWidth_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("setlistBeside");
        QTest::newRow("wide") << QSize(1400, 900) << true;
        QTest::newRow("800 x 600") << QSize(800, 600) << false;
    }
    void placeFollowsTheWidth() {
        QFETCH(QSize, size);
        QFETCH(bool, setlistBeside);
        QVERIFY(openWindow(size, true));
        QVERIFY(pane()->isVisible());
        QCOMPARE(page->setlistTable()->isVisible(), setlistBeside);
        QVERIFY(page->songTable()->width() >= 300);

        QTest::keyClick(page.get(), Qt::Key_F9);
        QVERIFY(!pane()->isVisible());
        QVERIFY(page->setlistTable()->isVisible());
        QCOMPARE(platform->preferences.values.value("showChart"), QVariant(false));
        page->toggleChart();
        QVERIFY(pane()->isVisible());
        QCOMPARE(platform->preferences.values.value("showChart"), QVariant(true));
    }
};

QTEST_MAIN(TestChartPane)
#include "tst_chart_pane.moc"
