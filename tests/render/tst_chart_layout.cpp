// The chart layout measured: chords stand over their syllables and never overlap, a chord wider
// than its syllable pushes the lyric apart, wrapping keeps chords with their syllables, and
// pages break between rows.

#include "chart/transposition.h"
#include "charts/chart_layout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace chart_render;

namespace {

// "[G]Hel[D]lo" as ("G","Hel"), ("D","lo").
chart::Line lyricLine(const QList<std::pair<QString, QString>>& parts) {
    chart::Line line;
    for (const auto& [chord, lyrics] : parts) {
        line.segments.append(chart::Segment{chord, false, lyrics, chart::Plain});
    }
    return line;
}

chart::Song songOf(const QList<chart::Line>& lines,
                   chart::SectionKind kind = chart::SectionKind::Verse) {
    chart::Song song;
    song.metadata.entries = {{"title", "Test Song"}, {"key", "G"}};
    chart::Section section;
    section.kind = kind;
    section.lines = lines;
    song.sections.append(section);
    return song;
}

QList<TextRun> runsOf(const ChartLayout& layout, RunRole role) {
    QList<TextRun> found;
    for (const TextRun& run : layout.runs()) {
        if (run.role == role) found << run;
    }
    return found;
}

// The lyric run that starts with this text.
TextRun lyricRun(const ChartLayout& layout, const QString& text) {
    for (const TextRun& run : runsOf(layout, RunRole::Lyrics)) {
        if (run.text.startsWith(text)) return run;
    }
    return {};
}

TextRun chordRun(const ChartLayout& layout, const QString& chord) {
    for (const TextRun& run : runsOf(layout, RunRole::Chord)) {
        if (run.text == chord) return run;
    }
    return {};
}

}  // namespace

using Parts = QList<std::pair<QString, QString>>;

class TestChartLayout : public QObject {
    Q_OBJECT

private:
    const ChartStyle style = ChartStyle::standard(16);

private Q_SLOTS:
    // Every chord over the first letter of its syllable, no two chords of a row touching, no
    // two lyrics of a row overlapping, every row inside the width.
    void chordsStandOverTheirSyllables_data() {
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<qreal>("width");
        QTest::newRow("short chords")
            << Parts{{"G", "Amazing "}, {"D", "grace, how "}, {"C", "sweet"}} << qreal(2000);
        QTest::newRow("chord inside a word")
            << Parts{{"", "Swing "}, {"G", "low, sweet cha"}, {"Em7", "ri"}, {"D", "ot"}}
            << qreal(2000);
        QTest::newRow("long chords over short syllables")
            << Parts{{"Cmaj7/G", "a"}, {"F#m7b5", "b"}, {"Bbsus4", "c "}, {"E", "d"}}
            << qreal(2000);
        QTest::newRow("chords without lyrics")
            << Parts{{"G", ""}, {"D", ""}, {"Em", ""}} << qreal(2000);
        QTest::newRow("wrapped in a narrow width")
            << Parts{{"G", "Oh Shenandoah, "}, {"C", "I long to "},    {"G", "see "},
                     {"Em", "you, away "},     {"D7", "you rolling "}, {"G", "river"}}
            << qreal(160);
    }
    void chordsStandOverTheirSyllables() {
        QFETCH(Parts, parts);
        QFETCH(qreal, width);
        const ChartLayout layout(songOf({lyricLine(parts)}), width, style);

        int chords = 0;
        const QList<TextRun>& runs = layout.runs();
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (runs[i].role != RunRole::Chord) continue;
            ++chords;
            if (i + 1 < runs.size() && runs[i + 1].role == RunRole::Lyrics &&
                runs[i + 1].baseline.y() > runs[i].baseline.y()) {
                QCOMPARE(runs[i + 1].baseline.x(), runs[i].baseline.x());
                QVERIFY(runs[i + 1].box.top() >= runs[i].box.bottom() - 0.01);
            }
        }
        int expected = 0;
        for (const auto& part : parts) expected += part.first.isEmpty() ? 0 : 1;
        QCOMPARE(chords, expected);

        for (RunRole role : {RunRole::Chord, RunRole::Lyrics}) {
            const QList<TextRun> row = runsOf(layout, role);
            for (qsizetype i = 1; i < row.size(); ++i) {
                if (row[i].baseline.y() != row[i - 1].baseline.y()) continue;
                QVERIFY2(row[i - 1].box.right() <= row[i].box.left() + 0.01,
                         qPrintable(row[i - 1].text + " overlaps " + row[i].text));
            }
        }
        for (const TextRun& run : runsOf(layout, RunRole::Lyrics)) {
            // A trailing space may hang over the edge, as in any wrapped text.
            const qreal inked = QFontMetricsF(style.lyrics).horizontalAdvance(run.text.trimmed());
            QVERIFY2(run.box.left() + inked <= width + 0.01, qPrintable(run.text));
        }
    }

    // A chord wider than its syllable pushes the next syllable to the right, past the chord;
    // a narrow chord leaves the words as they are set.
    void longChordPushesTheLyricApart() {
        const ChartLayout pushed(songOf({lyricLine({{"Cmaj7/G", "a"}, {"D", "men"}})}), 2000,
                                 style);
        const TextRun longChord = chordRun(pushed, "Cmaj7/G");
        const TextRun a = lyricRun(pushed, "a");
        const TextRun men = lyricRun(pushed, "men");
        QVERIFY(men.box.left() > longChord.box.right());
        QVERIFY(men.box.left() > a.box.right() + 1);

        const ChartLayout plain(songOf({lyricLine({{"G", "Amazing "}, {"D", "grace"}})}), 2000,
                                style);
        QCOMPARE(lyricRun(plain, "grace").box.left(), lyricRun(plain, "Amazing").box.right());
    }

    // A line too long for the width goes on in a further row; the chord goes with its syllable.
    void wrappingKeepsChordsWithTheirSyllables() {
        const chart::Line line = lyricLine({{"G", "Oh Shenandoah, I long to "},
                                            {"C", "see you, away you rolling "},
                                            {"D7", "river"}});
        const ChartLayout wide(songOf({line}), 2000, style);
        const ChartLayout narrow(songOf({line}), 200, style);
        QCOMPARE(runsOf(wide, RunRole::Lyrics).first().baseline.y(),
                 runsOf(wide, RunRole::Lyrics).last().baseline.y());
        const TextRun river = lyricRun(narrow, "river");
        const TextRun d7 = chordRun(narrow, "D7");
        QVERIFY(river.baseline.y() > runsOf(narrow, RunRole::Lyrics).first().baseline.y());
        QCOMPARE(d7.baseline.x(), river.baseline.x());
        QVERIFY(d7.box.bottom() <= river.box.top() + 0.01);
        QVERIFY(river.box.top() - d7.box.bottom() < 1);
        QVERIFY(narrow.height() > wide.height());
    }

    // The header states title and the key shown; the chorus is indented behind a bar; comments
    // are highlighted or boxed; tab lines keep their spaces in a fixed-width font.
    void headerSectionsAndComments() {
        chart::Song song = songOf({lyricLine({{"G", "Verse line"}})});
        song.metadata.entries.append(std::pair<QString, QString>("capo", "2"));
        chart::Section chorus;
        chorus.kind = chart::SectionKind::Chorus;
        chorus.label = "Chorus";
        chorus.lines = {lyricLine({{"C", "Chorus line"}})};
        chart::Section tab;
        tab.kind = chart::SectionKind::Tab;
        chart::Line tabLine;
        tabLine.kind = chart::LineKind::Verbatim;
        tabLine.text = "e|--0--3--|";
        tab.lines = {tabLine};
        chart::Section notes;
        for (auto kind : {chart::LineKind::Comment, chart::LineKind::CommentBox}) {
            chart::Line comment;
            comment.kind = kind;
            comment.text = "Slowly";
            notes.lines << comment;
        }
        song.sections << chorus << tab << notes;
        const ChartLayout layout(song, 600, style, "A");

        QCOMPARE(runsOf(layout, RunRole::Title).first().text.trimmed(), QString("Test Song"));
        QStringList headings;
        for (const TextRun& run : runsOf(layout, RunRole::Heading)) headings << run.text;
        QVERIFY2(headings.join("").contains("Key A"), qPrintable(headings.join("|")));
        QVERIFY(headings.join("").contains("Capo 2"));

        QCOMPARE(lyricRun(layout, "Verse").box.left(), qreal(0));
        const TextRun chorusLine = lyricRun(layout, "Chorus");
        QCOMPARE(chorusLine.box.left(), style.chorusIndent);
        QList<MarkKind> kinds;
        for (const Mark& mark : layout.marks()) kinds << mark.kind;
        QCOMPARE(kinds,
                 (QList<MarkKind>{MarkKind::ChorusBar, MarkKind::Highlight, MarkKind::CommentBox}));
        const QRectF bar = layout.marks().first().rect;
        QVERIFY(bar.top() <= chorusLine.box.top() && bar.bottom() >= chorusLine.box.bottom());
        QVERIFY(bar.right() < chorusLine.box.left());

        const TextRun tabRun = runsOf(layout, RunRole::Verbatim).first();
        QCOMPARE(tabRun.text, tabLine.text);
    }

    // Pages end between rows: no text is cut by a break, and the breaks cover the whole chart.
    void pagesBreakBetweenRows() {
        QList<chart::Line> lines;
        for (int i = 0; i < 40; ++i)
            lines << lyricLine({{"G", QString("Line %1 ").arg(i)}, {"D", "end"}});
        const ChartLayout layout(songOf(lines), 400, style);
        const QList<qreal> breaks = layout.pageBreaks(300);
        QVERIFY(breaks.size() > 3);
        QCOMPARE(breaks.last(), layout.height());
        qreal previous = 0;
        for (qreal end : breaks) {
            QVERIFY(end > previous && end - previous <= 300);
            for (const TextRun& run : layout.runs()) {
                QVERIFY2(!(run.box.top() < end - 0.01 && run.box.bottom() > end + 0.01),
                         qPrintable(run.text));
            }
            previous = end;
        }
    }

    // Painting a band draws only that band, at the origin given.
    void paintsTheBandAsked() {
        const ChartLayout layout(
            songOf({lyricLine({{"G", "Some words"}}), lyricLine({{"D", "More words"}})}), 300,
            style);
        QImage image(300, int(layout.height()) + 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            layout.paint(painter, QPointF(0, 0), 0, layout.height() / 2);
        }
        auto inked = [&](int from, int to) {
            for (int y = from; y < to; ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
                }
            }
            return false;
        };
        QVERIFY(inked(0, int(layout.height() / 2)));
        QVERIFY(!inked(int(layout.height() / 2) + 1, image.height()));
    }
};

QTEST_MAIN(TestChartLayout)
#include "tst_chart_layout.moc"
