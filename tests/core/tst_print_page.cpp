/*
 * Checks the printable setlist page as text: rows go into createHTML, and the returned string is
 * compared whole with a stored page or searched for exact fragments, tags and line breaks
 * included. Small builders make the song, divider and instruction rows, and each _data slot feeds
 * its cases to the slot of the same name. Section totals on dividers are given by hand, so the
 * tests show how the page prints them, not how they are added up. The last pair calls the duration
 * formatter directly, without a page.
 */
#include "setlists/print_page.h"
#include "util/durations.h"

#include <QFile>
#include <QtTest>

using print_page::createHTML;

namespace {

// Rows are built field by field, the way the workspace leaves them after renumbering, so the
// page is tested apart from the workspace logic.
TableRow song(std::optional<int> number, const QString& title, const QString& artist,
              const QString& color, qint64 duration, qint64 tempo, qint64 energy) {
    // SetlistItem::song takes energy before tempo, the reverse of this helper's own order. Both
    // are qint64, so a swap here would still compile.
    TableRow row(SetlistItem::song(QString(), title, artist, color, duration, energy, tempo));
    row.number = number;
    return row;
}

TableRow divider(const QString& title, int songs, qint64 time, double energy) {
    // The true flag makes this a divider; instruction() passes false. The second argument differs
    // from the title, so it would stand out if the page printed it.
    TableRow row(SetlistItem::nonSong(title, "not printed\n", true));
    row.sectionSongs = songs;
    row.sectionTime = time;
    row.sectionEnergy = energy;
    return row;
}

TableRow instruction(const QString& title) {
    return TableRow(SetlistItem::nonSong(title, "not printed either\n", false));
}

QList<TableRow> fixtureRows(const QString& name) {
    if (name == "setlist") {
        // The totals agree with the 30 seconds per song that wholePage passes for this case: Set 1
        // is 245 + 0 + 2 × 30 = 305, Set 2 is 3725 + 30 = 3755. Only Alpha has an energy, so Set 1
        // has 4.0, not the 2.0 that averaging in Beta's zero would give.
        return {divider("Set 1", 2, 305, 4.0),
                song(1, "Alpha", "Ann", "g", 245, 120, 4),
                song(2, "Beta <live>", "Bob & Co", "", 0, 0, 0),
                instruction("Tune to drop D"),
                divider("Set 2", 1, 3755, 0.0),
                song(1, "Café Noir", "Cy", "P", 3725, 95, 0)};
    }
    // The "empty" case relies on this: a name without rows of its own gives a page with no rows. A
    // misspelt name would land here too.
    return {};
}

QByteArray readExpected(const QString& caseName) {
    QFile file(QStringLiteral(CORVELLE_TEST_DATA "/html/%1/expected.html").arg(caseName));
    // QVERIFY cannot be used in a function that returns a value, so a file that does not open ends
    // the whole test program.
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing %s", qPrintable(file.fileName()));
    return file.readAll();
}

}  // namespace

class TestPrintPage : public QObject {
    Q_OBJECT
private slots:
    void wholePage_data();
    void wholePage();
    void escaping_data();
    void escaping();
    void rowClass_data();
    void rowClass();
    void dividerEnergy_data();
    void dividerEnergy();
    void summary_data();
    void summary();
    void durationText_data();
    void durationText();
};

void TestPrintPage::wholePage_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qint64>("timeBetween");
    QTest::newRow("setlist") << "setlist"
                             << "Friday at Rosa's" << qint64(30);
    QTest::newRow("empty") << "empty"
                           << "New Setlist" << qint64(0);
}

void TestPrintPage::wholePage() {
    QFETCH(QString, caseName);
    QFETCH(QString, title);
    QFETCH(qint64, timeBetween);
    const QString page = createHTML(title, fixtureRows(caseName), timeBetween, true);
    // Compared as UTF-8 bytes, so every space and line end has to match the stored page.
    QCOMPARE(page.toUtf8(), readExpected(caseName));
}

void TestPrintPage::escaping_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("title") << "Rock & Roll's Best"
                           << "Rock &amp; Roll&#39;s Best";
    QTest::newRow("slash") << "AC/DC"
                           << "AC&#47;DC";
    QTest::newRow("markup") << "<b>\"x\"</b>"
                            << "&lt;b&gt;&quot;x&quot;&lt;&#47;b&gt;";
    // An ampersand is escaped even where it already starts an entity, so a browser shows the five
    // characters that were typed.
    QTest::newRow("entity not doubled back") << "&amp;"
                                             << "&amp;amp;";
    QTest::newRow("others untouched") << "Ünïcode 100% #1 =;"
                                      << "Ünïcode 100% #1 =;";
}

// The setlist title, a song title and artist, a divider and an instruction all go through the
// same escaping.
void TestPrintPage::escaping() {
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    const QString page = createHTML(
        text, {song(1, text, text, "", 60, 0, 0), divider(text, 0, 0, 0), instruction(text)}, 0,
        true);
    QVERIFY(page.contains("<head><title>Setlist - " + escaped + "</title>\n"));
    QVERIFY(page.contains("<h1>" + escaped + "</h1>\n"));
    // The four cells are the song's title and artist, the divider's title and the instruction's
    // title.
    QCOMPARE(page.count("<td>" + escaped + "</td>\n"), 4);
}

void TestPrintPage::rowClass_data() {
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("showColors");
    QTest::addColumn<QString>("rowClass");
    QTest::newRow("R shown") << "R" << true << "redback";
    QTest::newRow("R hidden") << "R" << false << "whtback";
    // The whole value has to be one known letter: "orange" and the padded " r" stay white, while
    // "R" and "B" show that capitals work like small letters.
    QTest::newRow("orange") << "orange" << true << "whtback";
    QTest::newRow("none") << "" << true << "whtback";
    QTest::newRow("y") << "y" << true << "yelback";
    QTest::newRow("g") << "g" << true << "grnback";
    QTest::newRow("B") << "B" << true << "bluback";
    QTest::newRow("c") << "c" << true << "cynback";
    QTest::newRow("p") << "p" << true << "purback";
    QTest::newRow("padded") << " r" << true << "whtback";
}

void TestPrintPage::rowClass() {
    QFETCH(QString, color);
    QFETCH(bool, showColors);
    QFETCH(QString, rowClass);
    const QString page = createHTML("t", {song(1, "s", "a", color, 1, 0, 0)}, 0, showColors);
    // The only row directly follows the table tag, so the match ties the class to that row.
    QVERIFY(page.contains("<table>\n<tr class=" + rowClass + ">\n<td class=\"cent\">1</td>\n"));
}

void TestPrintPage::dividerEnergy_data() {
    QTest::addColumn<double>("energy");
    QTest::addColumn<QString>("cell");
    QTest::newRow("4.5") << 4.5 << "4.5";
    QTest::newRow("whole") << 4.0 << "4.0";
    // 11 / 3 is 3.666…, which rounds to 3.7 at one decimal. A whole 4.0 keeps its decimal, and 0.0
    // leaves the cell blank.
    QTest::newRow("rounded") << 11.0 / 3.0 << "3.7";
    QTest::newRow("none") << 0.0 << "";
}

void TestPrintPage::dividerEnergy() {
    QFETCH(double, energy);
    QFETCH(QString, cell);
    const QString page = createHTML("t", {divider("D", 1, 90, energy)}, 0, true);
    QVERIFY(
        page.contains("<td>1 songs</td>\n<td class=\"cent\">1:30</td>\n<td></td>\n"
                      "<td class=\"cent\">" +
                      cell + "</td>\n</tr></table>\n"));
}

void TestPrintPage::summary_data() {
    QTest::addColumn<QList<qint64>>("durations");
    QTest::addColumn<qint64>("timeBetween");
    QTest::addColumn<QString>("ending");

    // These add up to 3 × 240 + 9 × 230 = 2790 seconds, or 0:46:30. Time is added for each of the
    // 12 songs, not for the 11 gaps between them: 360 seconds more make 3150, or 0:52:30.
    const QList<qint64> twelve{240, 240, 230, 230, 230, 230, 230, 230, 230, 230, 230, 240};
    QTest::newRow("time around songs")
        << twelve << qint64(30) << "<p>12 songs; running time: 0:52:30 (0:46:30)";
    QTest::newRow("no time around songs")
        << twelve << qint64(0) << "<p>12 songs; running time: 0:46:30 ";
    // The bracketed total depends on timeBetween being set, not on the two totals differing: here
    // both are zero and both are printed.
    QTest::newRow("no songs") << QList<qint64>{} << qint64(30)
                              << "<p>0 songs; running time: 0:00:00 (0:00:00)";
    QTest::newRow("hours") << QList<qint64>{3600, 1800, 1805} << qint64(10)
                           << "<p>3 songs; running time: 2:00:35 (2:00:05)";
}

// Dividers and instructions are mixed in; only songs count.
void TestPrintPage::summary() {
    QFETCH(QList<qint64>, durations);
    QFETCH(qint64, timeBetween);
    QFETCH(QString, ending);
    // The divider's 999 seconds match none of the cases, so a total taken from it would show.
    QList<TableRow> rows{divider("Set", int(durations.size()), 999, 2.0)};
    for (qint64 duration : durations) {
        // rows.size() also counts the divider and the instructions, so songs are numbered 1, 3, 5
        // and so on. Twelve songs end at 23, and a count read from the last number would fail.
        rows << song(int(rows.size()), "s", "a", "", duration, 0, 0) << instruction("i");
    }
    const QString page = createHTML("t", rows, timeBetween, true);
    QVERIFY2(page.endsWith("</table>\n" + ending), qPrintable(page.right(80)));
}

void TestPrintPage::durationText_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("forceHours");
    QTest::addColumn<QString>("text");
    QTest::newRow("hours") << qint64(3725) << false << "1:02:05";
    // Forcing the hours also pads the minutes to two digits: 330 seconds give 0:05:30 here and
    // 5:30 in the next case.
    QTest::newRow("forced hours") << qint64(330) << true << "0:05:30";
    QTest::newRow("minutes") << qint64(330) << false << "5:30";
    QTest::newRow("zero") << qint64(0) << false << "0:00";
    QTest::newRow("under a minute") << qint64(59) << false << "0:59";
    QTest::newRow("one hour") << qint64(3600) << false << "1:00:00";
    QTest::newRow("long") << qint64(36000 + 59 * 60 + 9) << true << "10:59:09";
    QTest::newRow("past 59 minutes") << qint64(3599) << false << "59:59";
}

void TestPrintPage::durationText() {
    QFETCH(qint64, seconds);
    QFETCH(bool, forceHours);
    QFETCH(QString, text);
    QCOMPARE(durations::text(seconds, forceHours), text);
}

QTEST_GUILESS_MAIN(TestPrintPage)
#include "tst_print_page.moc"
