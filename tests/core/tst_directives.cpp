/*
 * Checks how directive lines in song files are read, by hand-written tables, by random lines and
 * through a loaded library. Single lines are compared as "name=value" text, where an empty text
 * means that nothing was recognised. Random lines from a fixed seed are judged against a set of
 * reference patterns, which serve as the second opinion. The same line generator also feeds the
 * byte tests, where scanning raw bytes must give the same fields as scanning the decoded text.
 * Whole files are loaded from a temporary folder to show which of several directives counts.
 */
#include "library/directives.h"
#include "support/directive_reference.h"
#include "support/test_support.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

using directive_reference::parsed;

namespace {

// A short line built from the pieces that decide a match: braces, colons, directive names in
// odd spellings, every kind of blank, line breaks and broken surrogates.
QString randomLine(QRandomGenerator& random) {
    // Besides the real names there are near misses: a longer name, a selector suffix, an empty
    // name, and letters whose case folding is special, such as the long s, the Kelvin sign and the
    // dotted capital I. The lines_data table states the expected result for these letters.
    static const QStringList names = {
        QStringLiteral("title"),    QStringLiteral("T"),         QStringLiteral("ArTiSt"),
        QStringLiteral("subtitle"), QStringLiteral("st"),        QStringLiteral("\u017Ft"),
        QStringLiteral("duration"), QStringLiteral("COLOR"),     QStringLiteral("tempo"),
        QStringLiteral("energy"),   QStringLiteral("boo\u212A"), QStringLiteral("book"),
        QStringLiteral("key"),      QStringLiteral("meta"),      QStringLiteral("title-guitar"),
        QStringLiteral("titles"),   QStringLiteral(""),          QStringLiteral("t\u0130tle")};
    // The lone surrogates are built from QChar because a string literal can't name them. Some
    // pieces end like the start of a directive, so that a value can look like one.
    static const QStringList pieces = {
        QStringLiteral(" "),      QStringLiteral("  "),         QStringLiteral("\t"),
        QStringLiteral("\u00A0"), QStringLiteral("\u180E"),     QStringLiteral("\uFEFF"),
        QStringLiteral("\u0085"), QStringLiteral("\u2028"),     QStringLiteral("\u3000"),
        QStringLiteral("\n"),     QStringLiteral("\r"),         QStringLiteral("\v"),
        QStringLiteral("{"),      QStringLiteral("}"),          QStringLiteral(":"),
        QStringLiteral("a"),      QStringLiteral("Xy"),         QStringLiteral("4:05"),
        QStringLiteral("\u00E9"), QStringLiteral("\U0001F3B8"), QStringLiteral("title "),
        QStringLiteral("key "),   QString(QChar(0xD800)),       QString(QChar(0xDC00)),
        QStringLiteral("-"),      QStringLiteral("\u017F"),     QStringLiteral("\u212A")};
    // Every pick takes a number from the generator. Adding an entry to a list or reordering the
    // draws therefore changes all later lines of a seeded run.
    const auto pick = [&random](const QStringList& from) {
        return from[random.bounded(qsizetype(from.size()))];
    };
    QString line;
    // Each part is left out now and then, so broken lines occur as well. Opening brace, name and
    // colon are each drawn 7 times in 8 and the closing brace 5 times in 6, which gives all four
    // in about 56 lines of 100.
    if (random.bounded(8) != 0) line += u'{';
    if (random.bounded(8) != 0) line += pick(names);
    if (random.bounded(8) != 0) line += u':';
    // Between 0 and 6 pieces, so empty values occur too.
    const int count = random.bounded(7);
    for (int i = 0; i < count; ++i) line += pick(pieces);
    if (random.bounded(6) != 0) line += u'}';
    // Text outside the braces decides a match as well: blanks there are allowed, letters are not.
    if (random.bounded(4) == 0) line.prepend(pick(pieces));
    if (random.bounded(4) == 0) line += pick(pieces);
    return line;
}

// The scan of the bytes as a song file, and of the text they decode to.
void compareScans(const QByteArray& bytes) {
    directives::SongFields fromBytes;
    directives::scanUtf8(bytes, fromBytes);
    directives::SongFields fromText;
    directives::scanText(QString::fromUtf8(bytes), fromText);
    const QString seenInBytes = directive_reference::describeFields(fromBytes);
    const QString seenInText = directive_reference::describeFields(fromText);
    // Compared as code points so that a failure shows characters that don't print. QCOMPARE
    // returns from this helper only, so a caller with more work to do must ask whether the test
    // has failed.
    if (seenInBytes != seenInText) QCOMPARE(seenInBytes.toUcs4(), seenInText.toUcs4());
}

}  // namespace

// The two random tests have no data slot: they loop over their own input and have to name the
// failing line or bytes themselves.
class TestDirectives : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void classicFormsMatchTheirPatterns();
    void longLines_data();
    void longLines();
    void songFiles_data();
    void songFiles();
    void bytesReadAsDecodedText_data();
    void bytesReadAsDecodedText();
    void randomBytesReadAsDecodedText();
};

// Results are the text of the value before any conversion, so a duration stays "4 : 05" here.
// Conversion to seconds and numbers is covered by the songFiles rows.
void TestDirectives::lines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");

    // The classic forms.
    QTest::newRow("title") << "{title: Yesterday}"
                           << "title=Yesterday";
    QTest::newRow("short title, any case") << "{T:Yesterday}"
                                           << "title=Yesterday";
    QTest::newRow("subtitle is the artist") << "{Subtitle: Nina}"
                                            << "artist=Nina";
    QTest::newRow("st") << "{st: Nina}"
                        << "artist=Nina";
    QTest::newRow("duration") << "{duration: 4 : 05}"
                              << "duration=4 : 05";
    QTest::newRow("color") << "{COLOR: R}"
                           << "color=R";
    QTest::newRow("tempo") << "{tempo: 96}"
                           << "tempo=96";
    QTest::newRow("energy") << "{energy:3}"
                            << "energy=3";
    // The first colon ends the name and later ones belong to the value.
    QTest::newRow("book") << "{book: a:b}"
                          << "book=a:b";
    // Blanks beyond ASCII are trimmed too, both around the braces and around the value.
    QTest::newRow("line and value trimmed") << "\t {artist:\u00A0 Nina \u3000} \uFEFF"
                                            << "artist=Nina";
    QTest::newRow("blanks inside stay") << "{title: Lazy  Bones}"
                                        << "title=Lazy  Bones";
    // The value runs to the last brace of the line, not to the first closing one.
    QTest::newRow("value with braces") << "{title: a} {b}"
                                       << "title=a} {b";
    QTest::newRow("colon first in the value") << "{title::x}"
                                              << "title=:x";
    // A value needs at least one character, so when there are only blanks the last one is kept
    // instead of trimming to nothing. The next row shows which: from a blank and a tab, the tab
    // remains.
    QTest::newRow("blanks only give one blank") << "{title:   }"
                                                << "title= ";
    QTest::newRow("the last blank is the value") << "{title: \t}"
                                                 << "title=\t";
    // With no character at all between colon and brace the line gives nothing, unlike the blank
    // value above.
    QTest::newRow("empty value") << "{title:}"
                                 << "";
    // Blanks are accepted before the opening brace but not between the brace and the name.
    QTest::newRow("blank after the brace") << "{ title: X }"
                                           << "";
    QTest::newRow("blank before the colon") << "{title : X}"
                                            << "";
    // The name must match as a whole; a known name at its start is not enough.
    QTest::newRow("longer name") << "{titles: X}"
                                 << "";
    QTest::newRow("other directive") << "{comment: x}"
                                     << "";
    QTest::newRow("no colon") << "{start_of_chorus}"
                              << "";
    QTest::newRow("text before the brace") << "la {title: X}"
                                           << "";
    QTest::newRow("text after the brace") << "{title: X} la"
                                          << "";
    // A line feed in the value spoils the match, while the line separator U+2028 in the next row
    // is ordinary text.
    QTest::newRow("line feed inside the value") << "{title: a\nb}"
                                                << "";
    QTest::newRow("other line separators are text") << "{title: a\u2028b}"
                                                    << "title=a\u2028b";
    QTest::newRow("long s folds to s") << "{\u017Ft: Nina}"
                                       << "artist=Nina";
    QTest::newRow("Kelvin sign folds to k") << "{boo\u212A: Rock}"
                                            << "book=Rock";
    QTest::newRow("dotted capital I is no i") << "{T\u0130TLE: X}"
                                              << "";
    QTest::newRow("U+180E ends a value, not a line") << "{title: X\u180E}"
                                                     << "title=X";
    // Half a surrogate pair in the value makes the whole line no directive, rather than being
    // dropped or replaced.
    QTest::newRow("broken surrogate") << "{title: X" + QString(QChar(0xD800)) + "}"
                                      << "";

    // Selector suffixes are for other instruments.
    QTest::newRow("title with selector") << "{title-guitar: X}"
                                         << "";
    // The suffix makes it a different name, so neither key nor meta may be recognised by its
    // beginning.
    QTest::newRow("key with selector") << "{key-piano: D}"
                                       << "";
    QTest::newRow("meta with selector") << "{meta-guitar: title X}"
                                        << "";
    QTest::newRow("negated selector") << "{tempo-!bass: 90}"
                                      << "";

    // The meta forms.
    QTest::newRow("meta title") << "{meta: title Let It Be}"
                                << "title=Let It Be";
    QTest::newRow("meta artist") << "{meta: artist The Band}"
                                 << "artist=The Band";
    // Subtitle means the artist in the meta form too, the same mapping as in the classic form.
    QTest::newRow("meta subtitle") << "{meta: subtitle Nina}"
                                   << "artist=Nina";
    QTest::newRow("meta duration") << "{meta: duration 3:45}"
                                   << "duration=3:45";
    QTest::newRow("meta tempo") << "{meta: tempo 120}"
                                << "tempo=120";
    QTest::newRow("meta key") << "{meta: key F#m}"
                              << "key=F#m";
    // A tab separates name and value as well as a blank does, and no blank is needed after the
    // colon.
    QTest::newRow("meta in any case") << "{META:TiTlE\tX }"
                                      << "title=X";
    QTest::newRow("meta value keeps its colons") << "{meta: title a: b}"
                                                 << "title=a: b";
    // Without a blank after it, "titleX" is one unknown name and not a title with the value X.
    QTest::newRow("meta name glued to its value") << "{meta: titleX}"
                                                  << "";
    QTest::newRow("meta without value") << "{meta: title}"
                                        << "";
    // Unlike the classic "{title:   }", which keeps one blank, a blank meta value gives nothing at
    // all.
    QTest::newRow("meta with blank value") << "{meta: title   }"
                                           << "";
    // The classic form accepts "t" for the title, the meta form just the full name.
    QTest::newRow("meta short names are not meta names") << "{meta: t X}"
                                                         << "";
    QTest::newRow("meta energy") << "{meta: energy 4}"
                                 << "energy=4";
    QTest::newRow("meta color") << "{Meta: COLOR  r }"
                                << "color=r";
    QTest::newRow("meta book") << "{meta: book Pub Songs}"
                               << "book=Pub Songs";
    QTest::newRow("meta other name") << "{meta: album X}"
                                     << "";
    QTest::newRow("meta blank after the brace") << "{ meta: title X}"
                                                << "";

    // The key.
    QTest::newRow("key") << "{key: Em}"
                         << "key=Em";
    QTest::newRow("key trimmed, any case") << "{KEY:  C# }"
                                           << "key=C#";
    // The key is passed on as typed; spelling and case are not normalised at this stage.
    QTest::newRow("key as written") << "{key: bb minor}"
                                    << "key=bb minor";
    // A key follows the meta rule here: blanks alone give nothing, so they can't replace a real
    // key.
    QTest::newRow("blank key says nothing") << "{key:   }"
                                            << "";
    QTest::newRow("empty key") << "{key:}"
                               << "";
}

void TestDirectives::lines() {
    QFETCH(QString, line);
    QTEST(parsed(line), "result");
}

// The reference patterns say what each classic line must give, and the parser has to agree on
// 40000 random lines. Forms the patterns don't know are set aside, but only after checking that
// the patterns really leave them alone.
void TestDirectives::classicFormsMatchTheirPatterns() {
    const std::vector<directive_reference::Pattern> patterns = directive_reference::patterns();
    // The fixed seed makes every run see the same lines, so a failure can be repeated.
    QRandomGenerator random(20261216);
    int matched = 0;
    for (int i = 0; i < 40000; ++i) {
        const QString line = randomLine(random);
        const QString expected = directive_reference::referenceParsed(patterns, line);
        const QString actual = parsed(line);
        if (!expected.isEmpty()) ++matched;
        if (directive_reference::isNewerForm(line, actual)) {
            // A newer form that the old patterns also match would change the meaning of lines that
            // already had one, so it fails the test instead of being skipped.
            if (!expected.isEmpty()) QFAIL(qPrintable(QStringLiteral("taken: ") + line));
            continue;
        }
        if (actual != expected) {
            // Conversion to UCS-4 replaces lone surrogates, so two different strings can come out
            // equal here. The plain comparison below still catches those.
            QCOMPARE(actual.toUcs4(), expected.toUcs4());  // shows the code points
            QCOMPARE(actual, expected);
        }
    }
    // Enough of the lines must be directives for the comparison to mean something.
    QVERIFY2(matched > 4000, qPrintable(QString::number(matched)));
}

// Very long lines must give the same results as short ones and in reasonable time. Each row puts
// the length in a different place: in the value, in blanks around or inside it, in colons, or in a
// line that is never closed.
void TestDirectives::longLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");

    // Work that grows with the square of the length would take some 40 billion steps at this size,
    // while a single pass hardly shows.
    const qsizetype n = 200'000;
    const QString word = QString(n, u'a');
    const QString blanks = QString(n, u' ');
    QString alternating;
    // 100000 repeats of letter and blank, again 200000 characters. The text ends in a blank, which
    // is why the artist row expects it trimmed.
    for (qsizetype i = 0; i < n / 2; ++i) alternating += QStringLiteral("a ");
    QTest::newRow("long value") << "{title: " + word + "}"
                                << "title=" + word;
    QTest::newRow("blanks inside") << "{title: x" + blanks + "y}"
                                   << "title=x" + blanks + "y";
    QTest::newRow("blanks then one letter") << "{title:" + blanks + "x" + blanks + "}"
                                            << "title=x";
    QTest::newRow("words and blanks") << "{artist: " + alternating + "}"
                                      << "artist=" + alternating.trimmed();
    QTest::newRow("only blanks") << "{title:" + blanks + "}"
                                 << "title= ";
    // The missing brace shows only at the very end, after each blank could have been the start of
    // the trailing ones.
    QTest::newRow("unclosed") << "{title: " + alternating << "";
    // The first colon follows the opening brace directly, so the name is empty and nothing is
    // recognised.
    QTest::newRow("many colons") << "{" + QString(n, u':') + "}"
                                 << "";
    QTest::newRow("meta") << "{meta: title" + blanks + word + blanks + "}"
                          << "title=" + word;
}

void TestDirectives::longLines() {
    QFETCH(QString, line);
    QTEST(parsed(line), "result");
}

// Where a file has no title the row expects "s", taken from the file name s.cho. Numbers need the
// qint64 cast because a streamed value must have exactly the column's type, and 0 stands for a
// field that wasn't given.
void TestDirectives::songFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("tempo");
    QTest::addColumn<QString>("key");

    QTest::newRow("no key") << QByteArray("{title: A}\n") << "A"
                            << "" << qint64(0) << qint64(0) << "";
    // A later key is a change of key within the song.
    QTest::newRow("key, the first one is the song's")
        << QByteArray("{key: G}\n[G]la\n{Key:  Em }\n{title: A}\n") << "A"
        << "" << qint64(0) << qint64(0) << "G";
    // The first key wins whichever form it is written in, and carriage returns before the line
    // feeds don't end up in the value.
    QTest::newRow("meta key after key") << QByteArray("{key: G}\r\n{meta: KEY  Bb}\r\n") << "s"
                                        << "" << qint64(0) << qint64(0) << "G";
    // Reading stops at the directive that begins a second song, so title B and tempo 90 leave the
    // first song alone.
    QTest::newRow("the first song of several")
        << QByteArray("{title: A}\n{key: C}\n[C]la\n{new_song}\n{title: B}\n{tempo: 90}\n") << "A"
        << "" << qint64(0) << qint64(0) << "C";
    QTest::newRow("ns, any case, after a directive")
        << QByteArray("{title: A}\r\n{NS}\r\n{title: B}\r\n{artist: C}\r\n") << "A"
        << "" << qint64(0) << qint64(0) << "";
    QTest::newRow("new_song before the song only starts it")
        << QByteArray("# made by hand\n\n  {new_song}\n{title: B}\n{artist: C}\n{ns}\n{title: D}\n")
        << "B"
        << "C" << qint64(0) << qint64(0) << "";

    // The blank key doesn't count as a key, so it neither clears nor replaces D.
    QTest::newRow("blank key keeps the earlier one") << QByteArray("{key: D}\n{key: }\n") << "s"
                                                     << "" << qint64(0) << qint64(0) << "D";
    // The duration 4:05 becomes 4 * 60 + 5 = 245 seconds, and the tempo accepts hexadecimal, so
    // 0x10 is 16.
    QTest::newRow("meta forms")
        << QByteArray(
               "{meta: title Hey}\n{meta: artist Jude}\n{meta: duration 4:05}\n"
               "{meta: tempo 0x10}\n")
        << "Hey"
        << "Jude" << qint64(245) << qint64(16) << "";
    // For title, artist and tempo the last line wins, whatever its form. The tempo "fast" is no
    // number but still replaces the 90, leaving 0.
    QTest::newRow("meta and classic forms override each other")
        << QByteArray(
               "{title: A}\n{meta: title B}\n{subtitle: C}\n{meta: subtitle D}\n"
               "{meta: tempo 90}\n{tempo: fast}\n")
        << "B"
        << "D" << qint64(0) << qint64(0) << "";
    QTest::newRow("selector forms are ignored")
        << QByteArray("{title: A}\n{title-guitar: B}\n{meta-piano: title C}\n{key-bass: E}\n")
        << "A"
        << "" << qint64(0) << qint64(0) << "";
}

void TestDirectives::songFiles() {
    QFETCH(QByteArray, content);
    TempFolder folder;
    folder.write(QStringLiteral("s.cho"), content);
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    // A file with several songs in it still makes one library entry. The check also has to come
    // before first(), which needs a list that isn't empty.
    QCOMPARE(data.source.allSongs->items.size(), 1);
    const SetlistItemPtr song = data.source.allSongs->items.first();
    QTEST(song->title, "title");
    QTEST(song->artist, "artist");
    QTEST(song->duration, "duration");
    QTEST(song->tempo, "tempo");
    QTEST(song->key, "key");
}

void TestDirectives::bytesReadAsDecodedText_data() {
    QTest::addColumn<QByteArray>("bytes");

    // Lines end in CR LF, a lone CR or a lone LF here, with empty lines between them and no ending
    // after the last.
    QTest::newRow("lines of every ending")
        << QByteArray("{title: A}\r\n{artist: B}\r{tempo: 90}\n\n{book: C}\r\r{key: D}");
    QTest::newRow("blanks beyond ASCII around the braces")
        << QByteArray("\xC2\xA0{title: A}\xE3\x80\x80\n\xC2\x85{artist: B}\xEF\xBB\xBF\n");
    // The mark is inside the file, at the start of its second line, where decoding doesn't strip
    // it as it would at the very beginning.
    QTest::newRow("byte-order mark starting a line") << QByteArray("la\n\xEF\xBB\xBF{title: A}\n");
    QTest::newRow("ASCII blanks") << QByteArray("\t\v\f {title:\tA }\f\n");
    QTest::newRow("text beyond ASCII in the value")
        << QByteArray("{title: Caf\xC3\xA9 \xF0\x9F\x8E\xB8}\n{artist: a\xE2\x80\xA8b}\n");
    QTest::newRow("malformed bytes in the value") << QByteArray("{title: a\xFF\xC0\x80b}\n");
    // The cut sequence must not swallow the line break behind it, or two lines would be read as
    // one.
    QTest::newRow("sequence cut short by the line break")
        << QByteArray("{title: a}\xE2\x82\n{artist: b\xE2\x82}\r\n{color: r}\xF0\x9F\r");
    QTest::newRow("sequence cut short by the end") << QByteArray("{title: a}\n{artist: b}\xE2\x82");
    QTest::newRow("malformed bytes as the braces") << QByteArray("\xFF{title: a}\n{title: b\xFF\n");
    QTest::newRow("lyrics and chords only") << QByteArray("[Am]la la\n  {not\n}closing\n");
    // The length is passed because the text contains a NUL, where the constructor would otherwise
    // stop.
    QTest::newRow("NUL and controls") << QByteArray("{title: a\0b}\n\x1C{artist: c}\x1F\n", 28);
}

// The scan reads raw song-file bytes as if the whole file had been decoded first.
void TestDirectives::bytesReadAsDecodedText() {
    QFETCH(QByteArray, bytes);
    compareScans(bytes);
}

void TestDirectives::randomBytesReadAsDecodedText() {
    // Pieces that are no complete UTF-8 sequences, together with the line endings. They are
    // inserted as bytes because the encoder wouldn't produce malformed output from any string.
    static const QList<QByteArray> broken = {
        "\xFF", "\xC0\x80", "\xE2\x82", "\xF0\x9F", "\xED\xA0\x80", "\x80", "\r", "\n", "\r\n"};
    QRandomGenerator random(20261217);
    for (int file = 0; file < 4000; ++file) {
        QByteArray bytes;
        const int lines = 1 + random.bounded(6);
        for (int i = 0; i < lines; ++i) {
            bytes += randomLine(random).toUtf8();
            if (random.bounded(3) == 0) {
                const QByteArray& piece = broken[random.bounded(qsizetype(broken.size()))];
                // The extra 1 lets the piece land after the last byte too. A position inside a
                // character of several bytes is possible and wanted, since it breaks that
                // character in two.
                bytes.insert(random.bounded(bytes.size() + 1), piece);
            }
            bytes += random.bounded(4) == 0 ? "\r\n" : "\n";
        }
        // Half of the files lose their last byte: the final line then has no ending, or just a CR
        // if it was CR LF.
        if (random.bounded(2) == 0) bytes.chop(1);
        compareScans(bytes);
        // A failed comparison only left compareScans, so the loop must stop here. The bytes are
        // shown in hex since many of them don't print.
        if (QTest::currentTestFailed()) QFAIL(bytes.toHex(' ').constData());
    }
}

QTEST_GUILESS_MAIN(TestDirectives)
#include "tst_directives.moc"
