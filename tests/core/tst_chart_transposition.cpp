// Moving a chart to another key: chords spelled for the key they land in, what is not a chord
// left alone, the capo shown as shapes or as sounding chords, and the key shown beside them.

#include "chart/chart_parser.h"
#include "chart/chords.h"
#include "chart/transposition.h"
#include "support/chart_outline.h"

#include <QtTest>

namespace {

// The chords of an arranged song, in order, separated by blanks.
QString chordsOf(const chart::Song& song) {
    // Section and line breaks leave no trace in the result, so tests compare the order of chords
    // alone. Segments with an empty chord are skipped, or they would show up as doubled blanks.
    QStringList chords;
    for (const chart::Section& section : song.sections) {
        for (const chart::Line& line : section.lines) {
            for (const chart::Segment& segment : line.segments) {
                if (!segment.chord.isEmpty()) chords << segment.chord;
            }
        }
    }
    return chords.join(u' ');
}

// Key "G" with chords "G C/G" becomes "{key: G}", a line break and "[G]la [C/G]la ". An empty key
// leaves the directive out, so the song names no key. Chords must be separated by exactly one
// blank: a second one would yield an empty "[]".
QString songOf(const QString& key, const QString& chords) {
    QString text = key.isEmpty() ? QString() : QStringLiteral("{key: %1}\n").arg(key);
    for (const QString& chord : chords.split(u' ')) text += u'[' + chord + QStringLiteral("]la ");
    return text;
}

}  // namespace

// Qt Test runs each slot ending in _data first, then the slot of the same name once per row it
// added. QTEST compares a value with the row's column of the given name.
class TestChartTransposition : public QObject {
    Q_OBJECT

private slots:
    void everyKey_data();
    void everyKey();
    void chords_data();
    void chords();
    void capo();
    void pickedKey_data();
    void pickedKey();
    void keyNames();
};

// The main chords of a key, written in C (or A minor) and moved to each of the picker's keys.
void TestChartTransposition::everyKey_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");

    // Keys carry the ♭ and ♯ signs, as the picker's names do, while the chords are ASCII: the song
    // they are moved from has no accidentals whose style could be followed.
    const char* const majors[][2] = {
        {"C", "C Dm Em F G7 Am"},       {"D♭", "Db Ebm Fm Gb Ab7 Bbm"},
        {"D", "D Em F#m G A7 Bm"},      {"E♭", "Eb Fm Gm Ab Bb7 Cm"},
        {"E", "E F#m G#m A B7 C#m"},    {"F", "F Gm Am Bb C7 Dm"},
        {"F♯", "F# G#m A#m B C#7 D#m"}, {"G", "G Am Bm C D7 Em"},
        {"A♭", "Ab Bbm Cm Db Eb7 Fm"},  {"A", "A Bm C#m D E7 F#m"},
        {"B♭", "Bb Cm Dm Eb F7 Gm"},    {"B", "B C#m D#m E F#7 G#m"},
    };
    for (const auto& [key, chords] : majors) {
        QTest::addRow("%s", key) << QString::fromUtf8(key) << QString::fromUtf8(chords);
    }
    // Minor keys are spelled as their relative majors (E♭ minor like G♭, G♯ minor like B).
    const char* const minors[][2] = {
        {"Am", "Am Bdim C Dm E7 F G/B"},       {"B♭m", "Bbm Cdim Db Ebm F7 Gb Ab/C"},
        {"Bm", "Bm C#dim D Em F#7 G A/C#"},    {"Cm", "Cm Ddim Eb Fm G7 Ab Bb/D"},
        {"C♯m", "C#m D#dim E F#m G#7 A B/D#"}, {"Dm", "Dm Edim F Gm A7 Bb C/E"},
        {"E♭m", "Ebm Fdim Gb Abm Bb7 B Db/F"}, {"Em", "Em F#dim G Am B7 C D/F#"},
        {"Fm", "Fm Gdim Ab Bbm C7 Db Eb/G"},   {"F♯m", "F#m G#dim A Bm C#7 D E/G#"},
        {"Gm", "Gm Adim Bb Cm D7 Eb F/A"},     {"G♯m", "G#m A#dim B C#m D#7 E F#/A#"},
    };
    // The E♭ minor row expects B for the moved F, although strict G♭ major spelling would give Cb.
    for (const auto& [key, chords] : minors) {
        QTest::addRow("%s", key) << QString::fromUtf8(key) << QString::fromUtf8(chords);
    }
}

void TestChartTransposition::everyKey() {
    QFETCH(QString, target);
    // The source song has the target's mode, so A minor goes to minor keys and C to major ones.
    // Otherwise a minor target would be reached through its relative major and the distance would
    // differ.
    const bool minor = target.endsWith(u'm');
    const chart::Song song =
        chart::parse(minor ? songOf(QStringLiteral("Am"), QStringLiteral("Am Bdim C Dm E7 F G/B"))
                           : songOf(QStringLiteral("C"), QStringLiteral("C Dm Em F G7 Am")));
    // The first value is the shift in semitones; the second chooses sounding chords over capo
    // shapes and has no effect here, as the song has no capo.
    const chart::View view{chart::semitonesTo(song, target), false};
    QTEST(chordsOf(chart::arranged(song, view)), "expected");
    // The key shown is the picked one, in the accidentals the file writes.
    QCOMPARE(chart::shownKey(song, view), QString(target).replace(u'♭', u'b').replace(u'♯', u'#'));
}

void TestChartTransposition::chords_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("chords");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedKey");

    // The bass note after the slash moves with the root: C/G up 2 is D/A.
    QTest::newRow("+2 turns G into A everywhere")
        << "G"
        << "G C/G D7sus4 Em7 G/B" << 2 << "A D/A E7sus4 F#m7 A/C#"
        << "A";
    // Only the root is moved and respelled. The #9 in C7(#9) is an interval, so it stays sharp
    // even in Eb.
    QTest::newRow("qualities and extensions kept")
        << "C"
        << "Cmaj7 Cm7b5 C7(#9) C6/9 Cdim7 C+ Csus2 Cadd9 C° Cø C13" << 3
        << "Ebmaj7 Ebm7b5 Eb7(#9) Eb6/9 Ebdim7 Eb+ Ebsus2 Ebadd9 Eb° Ebø Eb13"
        << "Eb";
    // Bridge begins with a root letter and "am" is a chord in lower case, yet neither moves. The
    // star of *Riff marks an annotation and is gone from the arranged text.
    QTest::newRow("what is not a chord stays as written")
        << "G"
        << "N.C. X G Bridge *Riff am" << 2 << "N.C. X A Bridge Riff am"
        << "A";
    // The key F has no accidental, so the B♭ among the chords is what sets the style for the whole
    // song, shown key included.
    QTest::newRow("a file writing signs keeps them") << "F"
                                                     << "F B♭ C7" << 5 << "B♭ E♭ F7"
                                                     << "B♭";
    QTest::newRow("a file writing ASCII keeps it") << "F"
                                                   << "F Bb C7" << 5 << "Bb Eb F7"
                                                   << "Bb";
    // F minor takes the four flats of A♭ major, so C up 1 is Db and not C#.
    QTest::newRow("a minor key by its relative major") << "Em"
                                                       << "Em C G D/F#" << 1 << "Fm Db Ab Eb/G"
                                                       << "Fm";
    QTest::newRow("down to C: sharps written stay sharps, the rest take flats")
        << "D"
        << "D D/F# C E/G#" << -2 << "C C/E Bb D/F#"
        << "C";
    // A#m and Gb would not both survive respelling for one key, so this row shows that a shift of
    // 12 respells nothing.
    QTest::newRow("whole octaves leave every chord as written") << "Bb"
                                                                << "Bb A#m Gb" << 12 << "Bb A#m Gb"
                                                                << "Bb";
    // A up 1 lands in Bb, a flat key, hence Eb rather than D#. The shown key stays empty, since
    // the first chord guides spelling only.
    QTest::newRow("no key: the first chord's key decides") << ""
                                                           << "A E D" << 1 << "Bb F Eb"
                                                           << "";
    QTest::newRow("no key, sharp side") << ""
                                        << "F Bb C" << 1 << "F# B C#"
                                        << "";
    // Each root is read by its pitch: Cb is B, so up 2 gives C#, and E# is F, so up 2 gives G.
    QTest::newRow("odd roots written") << "C"
                                       << "Cb E# Fb B#" << 2 << "C# G F# D"
                                       << "D";
    QTest::newRow("down a whole tone") << "A"
                                       << "A D E" << -2 << "G C D"
                                       << "G";
}

void TestChartTransposition::chords() {
    QFETCH(QString, key);
    QFETCH(QString, chords);
    QFETCH(int, semitones);
    const chart::Song song = chart::parse(songOf(key, chords));
    const chart::View view{semitones, false};
    QTEST(chordsOf(chart::arranged(song, view)), "expected");
    QTEST(chart::shownKey(song, view), "expectedKey");
}

// The written chords are the shapes played with the capo; sounding them moves everything up.
void TestChartTransposition::capo() {
    // The transpose directive stands after the first line of chords, so it raises only the D that
    // follows.
    const chart::Song song = chart::parse(
        QStringLiteral("{key: G}\n{capo: 2}\n[G]a [C]b\n{transpose: 1}\n[*riff][D]c\n"));
    QCOMPARE(chordsOf(chart::arranged(song, {0, false})), QStringLiteral("G C riff Eb"));
    QCOMPARE(chart::shownKey(song, {0, false}), QStringLiteral("G"));
    // The capo adds 2 to everything: G becomes A, and D becomes F through 1 for the directive and
    // 2 for the capo.
    QCOMPARE(chordsOf(chart::arranged(song, {0, true})), QStringLiteral("A D riff F"));
    QCOMPARE(chart::shownKey(song, {0, true}), QStringLiteral("A"));
    QCOMPARE(chart::shownKey(song, {-2, true}), QStringLiteral("G"));
    // A picked key is the key shown, whichever way the capo is shown.
    QCOMPARE(chart::semitonesTo(song, u"A"), 2);
    // With the capo counted the song already sounds in A, so nothing is left to move.
    QCOMPARE(chart::semitonesTo(song, u"A", true), 0);
    QCOMPARE(chart::shownKey(song, {chart::semitonesTo(song, u"C", true), true}),
             QStringLiteral("C"));
    // Arranged lines say that their {transpose} has been applied.
    for (const chart::Section& section : chart::arranged(song, {}).sections) {
        for (const chart::Line& line : section.lines) QCOMPARE(line.transpose, 0);
    }
}

void TestChartTransposition::pickedKey_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("semitones");

    QTest::newRow("up") << "{key: G}"
                        << "A" << 2;
    // E lies 9 semitones above G or 3 below, and the smaller distance wins.
    QTest::newRow("the short way down") << "{key: G}"
                                        << "E" << -3;
    QTest::newRow("a tritone is +6") << "{key: G}"
                                     << "C♯" << 6;
    QTest::newRow("ASCII and signs alike") << "{key: Bb}"
                                           << "E♭" << 5;
    // Em shares its notes with G, so a major song needs no shift to reach it.
    QTest::newRow("relative minor of a major song") << "{key: G}"
                                                    << "Em" << 0;
    QTest::newRow("minor song, minor target") << "{key: Em}"
                                              << "F♯m" << 2;
    // The directive comes before any chord, so the song already starts in A.
    QTest::newRow("a leading transpose moved the key") << "{key: G}\n{transpose: 2}\n[G]la"
                                                       << "A" << 0;
    QTest::newRow("no key: the first chord") << "[D]la"
                                             << "E" << 2;
    // A target or key that cannot be read gives 0, which leaves the song where it is.
    QTest::newRow("unknown target") << "{key: G}"
                                    << "H" << 0;
    QTest::newRow("unreadable key") << "{key: whatever}"
                                    << "A" << 0;
}

void TestChartTransposition::pickedKey() {
    QFETCH(QString, text);
    QFETCH(QString, target);
    QTEST(chart::semitonesTo(chart::parse(text), target), "semitones");
}

void TestChartTransposition::keyNames() {
    const QStringList names = chart::keyNames();
    QCOMPARE(names.size(), 24);
    // Majors rise from C and minors from A, so the name 12 places after a major is its relative
    // minor.
    QCOMPARE(names.mid(0, 12), QString::fromUtf8("C D♭ D E♭ E F F♯ G A♭ A B♭ B").split(u' '));
    QCOMPARE(names.mid(12),
             QString::fromUtf8("Am B♭m Bm Cm C♯m Dm E♭m Em Fm F♯m Gm G♯m").split(u' '));
    const chart::Song ascii = chart::parse(QStringLiteral("[Bb]la"));
    QCOMPARE(chart::keyNames(ascii).mid(1, 3), QStringList({"Db", "D", "Eb"}));
    // Every key a picker offers is reached from any song, and then shown by its own name.
    const chart::Song song = chart::parse(QStringLiteral("{key: B♭}\n[B♭]la"));
    for (const QString& name : names) {
        // Minor names are skipped because a major song keeps showing a major key: Gm needs no
        // shift from B♭, and B♭ would be shown.
        if (name.endsWith(u'm')) continue;
        QCOMPARE(chart::shownKey(song, {chart::semitonesTo(song, name), false}), name);
    }
}

QTEST_GUILESS_MAIN(TestChartTransposition)
#include "tst_chart_transposition.moc"
