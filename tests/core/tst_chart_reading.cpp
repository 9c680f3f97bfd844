// Reading a ChordPro file into a chart: directives, sections, chorus recall, selectors,
// annotations, markup, lines that are not what they seem, and the library reading the same
// metadata as the chart.

#include "chart/chart_parser.h"
#include "library/directives.h"
#include "support/chart_outline.h"
#include "support/directive_reference.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using chart_outline::metadata;
using chart_outline::outline;

// Checks the chart parser by turning its result into plain strings and comparing them with the
// strings written in the test rows. Qt Test calls each _data slot first and then runs the slot of
// the same name once per row it added. One group of tests looks at the sections and lines a chart
// shows, another at its metadata. A third reads the same bytes with the library's scan and with
// the chart parser and wants equal fields from both, on written rows and on the example songs. The
// last feeds very long lines.
class TestChartReading : public QObject {
    Q_OBJECT

private slots:
    void sections_data();
    void sections();
    void selectors_data();
    void selectors();
    void metadataEntries_data();
    void metadataEntries();
    void libraryReadsWhatTheChartReads_data();
    void libraryReadsWhatTheChartReads();
    void libraryReadsWhatTheChartReadsInTheExamples();
    void hostileLines();
};

// Each expected list is the whole outline of a song. A section gives a "##" line with its kind,
// its label in quotes and "recalled" where {chorus} repeats it; a bare "##" heads lines outside
// any named section. An empty string is a blank line that was kept.
void TestChartReading::sections_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("verse, chorus and its recall")
        << "{title: S}\n{sov}\n[G]Hello [D]world\n\n[C]again\n{eov}\n"
           "{soc: Chorus 2}\n[C]la [G]la\n{eoc}\n{chorus}\n"
        << QStringList{"## verse",
                       "[G]Hello [D]world",
                       "",
                       "[C]again",
                       "## chorus 'Chorus 2'",
                       "[C]la [G]la",
                       "## chorus 'Chorus 2' recalled",
                       "[C]la [G]la"};
    // The recall's own label replaces that of the chorus, while the lines still come from the
    // chorus.
    QTest::newRow("long names, label attribute, recall with its own label")
        << "{start_of_verse: label=\"Verse 1\"}\nla\n{end_of_verse}\n"
           "{start_of_bridge}\nbr\n{end_of_bridge}\n{start_of_chorus}\nch\n{end_of_chorus}\n"
           "{chorus: Final}\n"
        << QStringList{"## verse 'Verse 1'",         "la", "## bridge", "br", "## chorus", "ch",
                       "## chorus 'Final' recalled", "ch"};
    // With nothing to repeat, the recall still leaves its heading, without lines.
    QTest::newRow("recall without a chorus") << "{chorus}\n" << QStringList{"## chorus recalled"};
    QTest::newRow("the last chorus is recalled")
        << "{soc}\none\n{eoc}\n{soc}\ntwo\n{eoc}\n{chorus}\n"
        << QStringList{"## chorus", "one", "## chorus", "two", "## chorus recalled", "two"};
    // In a tab [3] and <b> stay as typed instead of becoming a chord and bold text, and the blank
    // line is kept. The outline marks lines of both kinds with "| ". The grid's shape does not
    // appear as a label.
    QTest::newRow("tab verbatim, grid as text")
        << "{sot}\ne|--[3]--<b>|  \n\n{eot}\n{sog: 1+4x2+4}\n| G . . . | C . |\n{eog}\n"
        << QStringList{"## tab", "| e|--[3]--<b>|", "| ", "## grid", "| | G . . . | C . |"};
    QTest::newRow("any other section, shown as lyrics")
        << "{start_of_intro: Intro}\n[Am]la\n{end_of_intro}\n"
        << QStringList{"## other:intro 'Intro'", "[Am]la"};
    // The blank line after [G]a falls in a section already begun and stays; the one after {eoc}
    // comes before the next section has a line and goes.
    QTest::newRow("lines outside sections, blank lines between sections dropped")
        << "[G]a\n\n{soc}\nb\n{eoc}\n\nc\n"
        << QStringList{"##", "[G]a", "", "## chorus", "b", "##", "c"};
    // A highlight comes out as an ordinary comment, and the empty {ci:} gives no line.
    QTest::newRow("comments with markup, highlight, hash lines")
        << "{c: Intro <b>twice</b>}\n{comment_italic: soft}\n{cb: Boxed}\n{highlight: Hi}\n"
           "# not shown\n{ci:}\n"
        << QStringList{"##", "c: Intro twice", "ci: soft", "cb: Boxed", "c: Hi"};
    QTest::newRow("annotations and marks that are no chords")
        << "[*Riff]la [N.C.]lo [X]\n"
        << QStringList{"##", "[*Riff]la [N.C.]lo [X]"};
    // The bold text runs across [C], so each chord's piece of lyrics carries its own pair of tags.
    // The span with bold weight reads as <b>, and the < in a<3 opens no tag and stays text.
    QTest::newRow("markup across chords")
        << "<b>[G]Bold [C]still</b> plain <i>it</i> <span weight=\"bold\">sp</span> a<3\n"
        << QStringList{"##", "[G]<b>Bold </b>[C]<b>still</b> plain <i>it</i> <b>sp</b> a<3"};
    QTest::newRow("entities of the markup") << "Rock &amp; roll &lt;3\n"
                                            << QStringList{"##", "Rock & roll <3"};
    // A recalled chorus takes the transposition in force where the recall stands: c is shown at +2
    // in the chorus itself, but plain when recalled after {transpose: 0}.
    QTest::newRow("transpose from where it stands")
        << "[G]a\n{transpose: 2}\n[G]b\n{soc}\nc\n{eoc}\n{transpose: 0}\n{chorus}\n"
        << QStringList{"##", "[G]a", "(+2) [G]b", "## chorus", "(+2) c", "## chorus recalled", "c"};
    // Neither {sos} nor {grid} opens a section here, so la lands under the bare heading.
    QTest::newRow("layout, definitions, x_ and unknown directives show nothing")
        << "{new_page}\n{np}\n{new_physical_page}\n{column_break}\n{colb}\n{columns: 2}\n"
           "{col: 2}\n{image: src=\"a.png\"}\n{define: Am base-fret 1 frets x 0 2 2 1 0}\n"
           "{chord: Am}\n{textfont: Serif}\n{textsize: 12}\n{textcolour: red}\n"
           "{chordfont: x}\n{chordsize: 9}\n{x_app: y}\n{sos}\n{whatever: 1}\n{grid}\nla\n"
        << QStringList{"##", "la"};
    // A directive must start its line and be closed on it, so both the unclosed title and the {c:
    // x} after other text stay lyrics. Only the empty brackets vanish.
    QTest::newRow("broken lines show as text")
        << "{title: Unclosed\n[G unclosed chord\n[]empty\nText} {c: x}\n"
        << QStringList{"##", "{title: Unclosed", "[G unclosed chord", "empty", "Text} {c: x}"};
    // Blanks just inside the brackets are dropped, but ♭ and ♯ are not rewritten as b and #.
    QTest::newRow("signs and spaces in chords kept") << "[ B♭ ]la [C♯m7]lo\n"
                                                     << QStringList{"##", "[B♭]la [C♯m7]lo"};
    QTest::newRow("the first song of several") << "{title: A}\n[G]a\n{new_song}\n{title: B}\n[C]b\n"
                                               << QStringList{"##", "[G]a"};
    // A remark and a blank line do not count as a start, so the first {ns} ends nothing. The
    // second one does, and c is left out.
    QTest::newRow("new_song before anything starts the first song")
        << "# file\n\n{ns}\n{title: B}\n[C]b\n{ns}\nc\n"
        << QStringList{"##", "[C]b"};
    // The lone CR must end its line, or {eoc} would be lyrics after [G]a. The mark must go before
    // the # is looked at, or the remark would show as text.
    QTest::newRow("CRLF, CR and a byte-order mark") << "\uFEFF# remark\r\n{soc}\r\n[G]a\r{eoc}\r\n"
                                                    << QStringList{"## chorus", "[G]a"};
}

void TestChartReading::sections() {
    QFETCH(QString, text);
    QTEST(outline(chart::parse(text)), "expected");
}

void TestChartReading::selectors_data() {
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("guitar, no user")
        << "guitar"
        << "" << QStringList{"##", "c: all", "c: guitar", "c: not bass", "## chorus", "shared"};
    QTest::newRow("bass") << "bass"
                          << "" << QStringList{"##", "c: all", "c: bass", "## chorus", "shared"};
    // The user's lines come on top of the instrument's: the guitar lines stay.
    QTest::newRow("a user") << "guitar"
                            << "anna" << QStringList{"##",          "c: all",    "c: guitar",
                                                     "c: not bass", "c: anna",   "## chorus 'Anna'",
                                                     "ann",         "## chorus", "shared"};
}

void TestChartReading::selectors() {
    QFETCH(QString, instrument);
    QFETCH(QString, user);
    // Selectors match whatever their case, and a ! after one turns it round. For anyone but anna
    // the whole chorus is skipped, ann included, up to an {end_of_chorus} that has no selector; if
    // the skip ran on, the shared chorus would be lost too.
    const QString text = QStringLiteral(
        "{c: all}\n{comment-bass: bass}\n{comment-Guitar: guitar}\n{c-bass!: not bass}\n"
        "{c-anna: anna}\n{start_of_chorus-anna: Anna}\nann\n{end_of_chorus}\n"
        "{soc}\nshared\n{eoc}\n");
    chart::ParseOptions options;
    options.instrument = instrument;
    options.user = user;
    QTEST(outline(chart::parse(text, options)), "expected");
}

// Entries keep the file's order and repeated names are all kept; names come out long and in lower
// case, so {t:Again} gives a second title entry.
void TestChartReading::metadataEntries_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("standalone, short and odd-case names")
        << "{Title: Yesterday}\n{t:Again}\n{st: Sub}\n{ARTIST: A}\n{composer: C}\n"
           "{lyricist: L}\n{arranger: R}\n{album: Al}\n{year: 1965}\n{copyright: ©}\n"
           "{key: F}\n{time: 4/4}\n{tempo: 96}\n{duration: 2:05}\n{capo: 2}\n"
        << QStringList{"title=Yesterday", "title=Again",   "subtitle=Sub", "artist=A",
                       "composer=C",      "lyricist=L",    "arranger=R",   "album=Al",
                       "year=1965",       "copyright=©",   "key=F",        "time=4/4",
                       "tempo=96",        "duration=2:05", "capo=2"};
    QTest::newRow("meta forms, any name, values repeat")
        << "{meta: title X}\n{meta: artist A}\n{meta: artist B}\n{meta: Composer Z}\n"
           "{meta: mood sad}\n{meta: energy 3}\n{meta: color r}\n{meta: book Pub}\n"
        << QStringList{"title=X",  "artist=A", "artist=B", "composer=Z",
                       "mood=sad", "energy=3", "color=r",  "book=Pub"};
    // A title of blanks still gives an entry, holding one blank, while an empty key or composer
    // gives none. With the default options capo-guitar counts and capo-bass does not; a title with
    // a selector, or with a blank before its name, is not read.
    QTest::newRow("library fields read by the library's rules")
        << "{title:   }\n{key: }\n{ title: no}\n{title-guitar: no}\n{meta: title}\n"
           "{capo-guitar: 3}\n{capo-bass: 5}\n{composer: }\n"
        << QStringList{"title= ", "capo=3"};
}

void TestChartReading::metadataEntries() {
    QFETCH(QString, text);
    QTEST(metadata(chart::parse(text)), "expected");
}

namespace {

// What the library's scan reads from a file, and what it reads from the chart of that file.
void compareWithLibrary(const QByteArray& file) {
    // The scan is given the text after one byte-order mark, three bytes long, while the chart
    // parser gets the file whole and deals with the mark itself.
    QByteArrayView bytes(file);
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    directives::SongFields scanned;
    directives::scanUtf8(bytes, scanned);
    const directives::SongFields charted = chart::libraryFields(chart::parseUtf8(file));
    QCOMPARE(directive_reference::describeFields(charted),
             directive_reference::describeFields(scanned));
}

}  // namespace

// Title and key are written out for each row because two readers that were wrong in the same way
// would still agree.
void TestChartReading::libraryReadsWhatTheChartReads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("key");

    QTest::newRow("BOM and CRLF") << QByteArray(
                                         "\xEF\xBB\xBF{title: A}\r\n{artist: B}\r\n{key: G}\r\n"
                                         "[G]la\r\n")
                                  << "A"
                                  << "G";
    QTest::newRow("odd cases and short forms")
        << QByteArray("{Title:Yesterday}\n{T:Again}\n{ST: Sub}\n{tempo: 96.5}\n") << "Again"
        << "";
    QTest::newRow("meta forms") << QByteArray(
                                       "{meta: title X}\n{meta: subtitle Y}\n{meta: key Em}\n"
                                       "{meta: duration 1:02:03}\n{meta: tempo 120 bpm}\n"
                                       "{meta: energy 4}\n{meta: color r}\n{meta: book A}\n")
                                << "X"
                                << "Em";
    // The two fields differ: the last title wins, but the first key stays. The empty key at the
    // end does not clear it.
    QTest::newRow("repeated keys and titles")
        << QByteArray("{key: G}\n{title: A}\n[G]la\n{key: A}\n{title: B}\n{key: }\n") << "B"
        << "G";
    QTest::newRow("new_song on line 1")
        << QByteArray("{new_song}\n{title: A}\n{key: D}\n{ns}\n{title: B}\n") << "A"
        << "D";
    // One mark is cut off before the scan, so the scan still meets the second and must see the
    // remark behind it.
    QTest::newRow("remark after byte-order marks before new_song")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF# x\n{ns}\n{title: A}\n{ns}\n{title: B}\n") << "A"
        << "";
    // Title and key are empty here; the durations are checked only by comparing the two readers.
    QTest::newRow("duration forms") << QByteArray("{duration: 4 : 05}\n{duration: :30}\n") << ""
                                    << "";
    // A title inside a tab counts. For the artist in the skipped chorus the row only asks that
    // both readers agree.
    QTest::newRow("directives inside a tab and a skipped section")
        << QByteArray("{sot}\n{title: T}\n{eot}\n{soc-bass}\n{artist: A}\n{eoc}\n") << "T"
        << "";
    // A no-break space stands before the first brace and an ideographic space after its line. The
    // long s and the Kelvin sign match s and k, giving st and key. The literal is split after \xAA
    // because the e that follows is a hex digit and would join the escape.
    QTest::newRow("blanks beyond ASCII, long s, Kelvin sign")
        << QByteArray(
               "\xC2\xA0{title: A}\xE3\x80\x80\n{\xC5\xBFt: B}\n{\xE2\x84\xAA"
               "ey: C}\n")
        << "A"
        << "C";
    // The bad byte in the title becomes U+FFFD instead of ending the read.
    QTest::newRow("malformed bytes") << QByteArray("{title: a\xFF}\n\xFF{artist: b}\n") << "a\uFFFD"
                                     << "";
}

void TestChartReading::libraryReadsWhatTheChartReads() {
    QFETCH(QByteArray, file);
    compareWithLibrary(file);
    const directives::SongFields fields = chart::libraryFields(chart::parseUtf8(file));
    QTEST(fields.song.title, "title");
    QTEST(fields.song.key, "key");
}

void TestChartReading::libraryReadsWhatTheChartReadsInTheExamples() {
    const QDir examples(QStringLiteral(CORVELLE_TEST_DATA "/../../examples/library"));
    const QStringList files = examples.entryList(QDir::Files);
    // Without this, a missing or empty folder would pass with nothing compared.
    QVERIFY(!files.isEmpty());
    for (const QString& name : files) {
        QFile file(examples.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        compareWithLibrary(bytes);
        QVERIFY2(chart::parseUtf8(bytes).hasChart(), qPrintable(name));
    }
}

// Lines built to make a careless reader go back and forth read in one pass, as text.
void TestChartReading::hostileLines() {
    // A reader that searched to the end of the line from each bracket would take about 200,000 x
    // 200,000 / 2 = 20 billion steps.
    const qsizetype n = 200'000;
    const chart::Song brackets = chart::parse(QString(n, u'['));
    QCOMPARE(brackets.sections.size(), 1);
    QCOMPARE(brackets.sections[0].lines[0].segments[0].lyrics.size(), n);

    // No tag comes of this, so all 200,001 characters stay lyrics in one segment.
    const chart::Song tags = chart::parse(QString(n, u'<') + u'>');
    QCOMPARE(tags.sections[0].lines[0].segments[0].lyrics.size(), n + 1);

    QString chords;
    for (qsizetype i = 0; i < n / 4; ++i) chords += QStringLiteral("[G]<b>");
    const chart::Song many = chart::parse(chords);
    // Each of the 50,000 chords starts a segment; the <b> tags, never closed, add none.
    QCOMPARE(many.sections[0].lines[0].segments.size(), n / 4);

    // In braces the line is not shown as lyrics, unlike the brackets above, so the song has no
    // chart.
    const chart::Song braces = chart::parse(u'{' + QString(n, u':') + u'}');
    QVERIFY(!braces.hasChart());
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestChartReading)
#include "tst_chart_reading.moc"
