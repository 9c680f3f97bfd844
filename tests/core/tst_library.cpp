/*
 * Checks how song folders become a library: from the text of single values, through directives and
 * file selection, to title-ordered songs, books and setlists. Most cases write small files into a
 * fresh TempFolder, load them with Library::loadFolder and compare the lists in its source, so
 * cases share no state on disk. Others call the value parsers and the line reader directly, or
 * build Source and Library contents in memory. Setlist lines are resolved against the loaded
 * songs, which is why expected entries depend on both file names and title order. Several checks
 * compare pointers rather than contents, because songs, books and setlists share one record per
 * song.
 */
#include "library/library.h"
#include "setlists/setlist_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>

using RecordChange = std::function<void(SetlistItem&)>;
// Makes the function type storable in a QVariant, which QtTest needs to hold it in a data column
// and fetch it again. The macro specializes a Qt template and therefore has to stand outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(RecordChange)

namespace {

// Keeps the order of the list, so a comparison with its result checks sorting as well as
// membership.
QStringList titles(const QList<SetlistItemPtr>& items) {
    QStringList out;
    for (const SetlistItemPtr& item : items) out << item->title;
    return out;
}

// Ends with a lyric line and a break, so callers can append further directives such as a book.
// Those then stand below the lyrics and have to be found there too.
QByteArray song(const QByteArray& title) {
    return "{title: " + title + "}\n[G]la la\n";
}

// Songs whose file-name order and title order differ, for the setlist lookups.
void writeLookupLibrary(const TempFolder& folder) {
    // By title the songs run Acoustic, Angie, Brown Eyed Girl, Sugar, Twin A, Twin B, Zebra. A new
    // song here can change which file a prefix resolves to in both setlist tables.
    folder.write(QStringLiteral("Angie.pro"), "{title: Angie}\n");
    folder.write(QStringLiteral("Angie (live).cho"), "{title: Acoustic}\n");
    folder.write(QStringLiteral("Brown Sugar.cho"), "{title: Sugar}\n");
    // Its title sorts last of all, so the line "Brown" can reach this file through its exact base
    // name but not as the first title among the names beginning with "Brown".
    folder.write(QStringLiteral("Brown.txt"), "{title: Zebra}\n");
    folder.write(QStringLiteral("Brown Eyed Girl.chopro"), "{title: Brown Eyed Girl}\n");
    folder.write(QStringLiteral("Twin.cho"), "{title: Twin B}\n");
    folder.write(QStringLiteral("Twin.pro"), "{title: Twin A}\n");
}

}  // namespace

// QtTest runs the private slots as test cases in the order declared, and calls a slot's "_data"
// partner first to fill the rows it is repeated for. The names of such a pair must therefore match
// exactly.
class TestLibrary : public QObject {
    Q_OBJECT

private slots:
    void toInt_data();
    void toInt();
    void tempoValue_data();
    void tempoValue();
    void durationValue_data();
    void durationValue();
    void readFile_data();
    void readFile();
    void readFileMissing();

    void directives_data();
    void directives();
    void songFileSelection();
    void decomposedNamesAreComposed();
    void titleOrderAndBooks();
    void equalTitlesKeepListingOrder();
    void loadFailures_data();
    void loadFailures();
    void reloadInstallsNewLists();
    void scanLeavesLiveSourceAlone();
    void readingEveryFileKeepsRecordsThatReadTheSame();

    void setlistReader_data();
    void setlistReader();
    void setlistStartLine_data();
    void setlistStartLine();
    void setlistSongsAreShared();
    void recordEqualityCoversEveryField_data();
    void recordEqualityCoversEveryField();
    void setlistFileNames();
    void prefixLookupMatchesLinearRule_data();
    void prefixLookupMatchesLinearRule();

    void unreadableFilesAreSkipped_data();
    void unreadableFilesAreSkipped();

    void sourceOperations();
    void dataLayerSetlists();
};

// After blanks at both ends are trimmed, the whole text must be one number with at most one sign
// directly before its digits. Whatever breaks that rule gives 0, so callers cannot tell a bad
// value from a written zero.
void TestLibrary::toInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    // The value is wrapped because QtTest checks the type of each streamed value against its
    // column, and a plain 120 would be an int. A character literal needs no wrapping, since QtTest
    // stores it as a QString.
    QTest::newRow("plain") << "120" << qint64(120);
    QTest::newRow("spaces") << " \t-7 " << qint64(-7);
    QTest::newRow("plus") << "+5" << qint64(5);
    QTest::newRow("hex") << "0x1F" << qint64(31);
    QTest::newRow("hex upper, signed") << "-0X10" << qint64(-16);
    // Sixteen F digits fill all 64 bits and are taken as the two's complement pattern, hence -1.
    // Hexadecimal input may thus use the sign bit, while the decimal 9223372036854775808 below is
    // out of range and gives 0.
    QTest::newRow("hex all bits") << "0xFFFFFFFFFFFFFFFF" << qint64(-1);
    QTest::newRow("hex too long") << "0x10000000000000000" << qint64(0);
    QTest::newRow("hex without digits") << "0x" << qint64(0);
    QTest::newRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
    // The digits without the sign are one more than the largest qint64, so the sign has to be
    // taken into account before the range is judged. Reading the digits first and negating
    // afterwards would lose this value.
    QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
    QTest::newRow("too large") << "9223372036854775808" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("word") << "fast" << qint64(0);
    QTest::newRow("decimal point") << "1.5" << qint64(0);
    QTest::newRow("trailing letters") << "12bpm" << qint64(0);
    QTest::newRow("sign apart") << "- 5" << qint64(0);
    QTest::newRow("sign alone") << "-" << qint64(0);
    QTest::newRow("two signs") << "+-5" << qint64(0);
    // U+0663 is a digit in Unicode's sense, the Arabic-Indic three, yet it does not count as a
    // number here.
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0663") << qint64(0);
    QTest::newRow("no-break spaces") << QStringLiteral("\u00A042\u3000") << qint64(42);
}

void TestLibrary::toInt() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(library_text::toInt(text), value);
}

// Goes beyond toInt in two ways: a "bpm" in either case may follow the number, and decimals are
// rounded to whole beats. Other trailing text still makes the whole value 0.
void TestLibrary::tempoValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plain") << "120" << qint64(120);
    QTest::newRow("hex") << "0x10" << qint64(16);
    QTest::newRow("negative") << "-7" << qint64(-7);
    QTest::newRow("word") << "fast" << qint64(0);
    QTest::newRow("bpm") << "180 bpm" << qint64(180);
    QTest::newRow("BPM, no blank") << "92BPM" << qint64(92);
    // A half goes up, so 96.5 gives 97 while 96.49 in the next row stays at 96.
    QTest::newRow("decimal rounds up") << "96.5" << qint64(97);
    QTest::newRow("decimal rounds down") << "96.49" << qint64(96);
    QTest::newRow("decimal bpm") << "72.8 bpm" << qint64(73);
    QTest::newRow("bpm alone") << "bpm" << qint64(0);
    QTest::newRow("point without digits") << "96." << qint64(0);
    QTest::newRow("two points") << "1.2.3" << qint64(0);
    QTest::newRow("other unit") << "120 km" << qint64(0);
}

void TestLibrary::tempoValue() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(library_text::tempoValue(text), value);
}

// Two parts are minutes and seconds, three are hours, minutes and seconds, and a lone number is
// seconds. Each part may have blanks around it, and an empty minutes part counts as 0.
void TestLibrary::durationValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("minutes and seconds") << "3:45" << qint64(225);
    QTest::newRow("seconds only") << "225" << qint64(225);
    QTest::newRow("no minutes") << ":30" << qint64(30);
    QTest::newRow("hours, minutes and seconds") << "1:02:03" << qint64(3723);
    QTest::newRow("hours with blanks") << " 2 : 00 : 30 " << qint64(7230);
    // Three parts count as hours only when each is a number. Otherwise the first part is minutes
    // and the remainder adds nothing: 1 * 60 + 0 = 60. The two rows below end the same way, one
    // for its empty last part and one for having four parts.
    QTest::newRow("three parts, one no number") << "1:xx:03" << qint64(60);
    QTest::newRow("three parts, last empty") << "1:02:" << qint64(60);
    QTest::newRow("four parts") << "1:02:03:04" << qint64(60);
    QTest::newRow("blanks around colon") << "4 : 05" << qint64(245);
    QTest::newRow("word") << "abc" << qint64(0);
    // The sign belongs to the seconds part alone: 60 - 5 = 55.
    QTest::newRow("negative seconds") << "1:-5" << qint64(55);
    // 153722867280912931 * 60 is 9223372036854775860, which is 53 more than a qint64 holds; one
    // minute less would still fit. The product is clamped to the limit on its side instead of
    // wrapping round or becoming 0 as an oversized number does in toInt.
    QTest::newRow("minutes past the range")
        << "153722867280912931:00" << std::numeric_limits<qint64>::max();
    QTest::newRow("negative minutes past the range")
        << "-153722867280912931:00" << std::numeric_limits<qint64>::min();
}

void TestLibrary::durationValue() {
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    QCOMPARE(library_text::durationValue(text), seconds);
}

// A break ends a line rather than separating two, so a final break adds no empty line, an empty
// file has no lines and a lone break makes one empty line.
void TestLibrary::readFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("final break") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("no final break") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("windows") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("old mac") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    // The three kinds of break are mixed: the first \n ends "a", then \n, \r\n and \r each end an
    // empty line, and "b" ends with the file. Counting \r\n as two breaks would give a fourth
    // empty line.
    QTest::newRow("inner empty lines")
        << QByteArray("a\n\n\r\n\rb") << QStringList{"a", "", "", "", "b"};
    QTest::newRow("lone break") << QByteArray("\n") << QStringList{""};
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFx\n") << QStringList{"x"};
    // The "b" is written as \x62 because a hex escape takes in every hex digit that follows, so
    // "\xFFb" would be read as one oversized escape. The invalid byte becomes U+FFFD and the text
    // around it is kept.
    QTest::newRow("malformed") << QByteArray("a\xFF\x62\n")
                               << QStringList{QStringLiteral("a\uFFFDb")};
    // 16383 letters and the break make 16384 bytes, so the break is the very last byte of a 16 KiB
    // stretch and the file ends there.
    QTest::newRow("exactly 16 KiB") << QByteArray(16383, 'a') + '\n'
                                    << QStringList{QString(16383, u'a')};
    // 4000 lines of 11 bytes make 44000 bytes. As 16384 is not a multiple of 11, a 16 KiB boundary
    // falls inside a line, which must still come out whole.
    QTest::newRow("long file") << QByteArray("0123456789\n").repeated(4000)
                               << QStringList(4000, QStringLiteral("0123456789"));
    QTest::newRow("utf-8") << QByteArray("Caf\xC3\xA9") << QStringList{QStringLiteral("Caf\u00E9")};
}

void TestLibrary::readFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TempFolder folder;
    folder.write(QStringLiteral("f.txt"), bytes);
    QString error;
    QCOMPARE(setlist_file::readLines(folder.filePath(QStringLiteral("f.txt")), &error), lines);
    QVERIFY(error.isEmpty());
}

void TestLibrary::readFileMissing() {
    TempFolder folder;
    QString error;
    // The list is empty here just as for an empty file. The error text is what tells the two
    // apart, which is why readFile also checks that it stays empty after a successful read.
    QVERIFY(setlist_file::readLines(folder.filePath(QStringLiteral("none.txt")), &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

// Each row is one song file and the record it should give. A field without a directive is empty or
// 0, except the title, which comes from the file name without its last extension.
void TestLibrary::directives_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QString>("color");
    QTest::addColumn<qint64>("tempo");
    QTest::addColumn<qint64>("energy");
    QTest::addColumn<QStringList>("books");

    // A named empty list gives the last column its exact type, as a bare {} could not be streamed
    // into a row.
    const QStringList none;
    QTest::newRow("no directives") << "Angie.pro" << QByteArray("[Am]Angie\n") << "Angie"
                                   << "" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    QTest::newRow("all directives")
        << "s.cho"
        << QByteArray(
               "{title: Yesterday}\n{artist: The Band}\n{duration: 4:05}\n{color: R}\n"
               "{tempo: 96}\n{energy: 3}\n{book: Rock}\n")
        << "Yesterday"
        << "The Band" << qint64(245) << "R" << qint64(96) << qint64(3) << QStringList{"Rock"};
    QTest::newRow("keys in any case, short forms")
        << "s.cho" << QByteArray("{T:Yesterday}\n{ST: Someone}\n{DURATION:200}\n") << "Yesterday"
        << "Someone" << qint64(200) << "" << qint64(0) << qint64(0) << none;
    QTest::newRow("subtitle is the artist")
        << "s.cho" << QByteArray("{subtitle: Someone}\n") << "s"
        << "Someone" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    QTest::newRow("blank after the brace does not match")
        << "s.cho" << QByteArray("{ title: X }\n") << "s"
        << "" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    QTest::newRow("hours in the duration, units and decimals in the tempo")
        << "s.cho" << QByteArray("{duration: 1:02:03}\n{tempo: 180 bpm}\n") << "s"
        << "" << qint64(3723) << "" << qint64(180) << qint64(0) << none;
    QTest::newRow("decimal tempo") << "s.cho" << QByteArray("{tempo: 96.5}\n") << "s"
                                   << "" << qint64(0) << "" << qint64(97) << qint64(0) << none;
    // The last line for a key counts even when its value is unusable: "fast" turns the earlier 120
    // into 0 instead of leaving it in force.
    QTest::newRow("later lines override, also with bad values")
        << "s.cho" << QByteArray("{tempo: 120}\n{title: A}\n{tempo: fast}\n{title: B}\n") << "B"
        << "" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    QTest::newRow("books repeat and are case-sensitive")
        << "s.cho" << QByteArray("{book: Rock}\n{book: rock}\n{book: Rock}\n") << "s"
        << "" << qint64(0) << "" << qint64(0) << qint64(0) << QStringList{"Rock", "rock", "Rock"};
    // A title made of blanks is a value, so it does not fall back to the file name "s" as a title
    // with nothing after the colon does further below.
    QTest::newRow("blank-only title stands as one space")
        << "s.cho" << QByteArray("{title:   }\n") << " "
        << "" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    QTest::newRow("only the last extension goes")
        << "a.b.cho" << QByteArray("") << "a.b"
        << "" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    // The bytes C2 A0 are a no-break space in UTF-8 and are trimmed like other blanks. The two
    // blanks inside the title stay, and the last directive counts although no line break follows
    // it.
    QTest::newRow("trimmed line and value")
        << "s.cho" << QByteArray("  \t{artist:\xC2\xA0 Nina \xC2\xA0}  \r\n{title:Lazy  Bones }")
        << "Lazy  Bones"
        << "Nina" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    QTest::newRow("byte-order mark before the first directive")
        << "s.cho" << QByteArray("\xEF\xBB\xBF{title: Marked}\n") << "Marked"
        << "" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    // The trimmed line has to begin with the opening brace and end with the closing one. The first
    // line fails at its start, the second at its end.
    QTest::newRow("directive inside lyrics is no directive")
        << "s.cho" << QByteArray("[G]la {title: X}\n{title: X} la\n") << "s"
        << "" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    // Undecodable bytes neither stop the reading nor spoil later lines. The stray E9 inside the
    // title becomes U+FFFD, and the energy shows that directives accept hexadecimal numbers.
    QTest::newRow("malformed bytes elsewhere")
        << "s.cho" << QByteArray("\xFF\xFE la\n{energy: 0x5}\n{title: Caf\xE9}\n")
        << QStringLiteral("Caf\uFFFD") << "" << qint64(0) << "" << qint64(0) << qint64(5) << none;
    // None of these sets a field: "titles" has to match a key as a whole, an empty key matches
    // nothing, and "{title:}" has no value, so the title remains "s".
    QTest::newRow("near misses and other directives")
        << "s.cho"
        << QByteArray("{comment: x}\n{title:}\n{titles: y}\n{: z}\n{start_of_chorus}\n{key:G}\n")
        << "s"
        << "" << qint64(0) << "" << qint64(0) << qint64(0) << none;
    // The key ends at the first colon, and later colons belong to the value.
    QTest::newRow("colon inside the value")
        << "s.cho" << QByteArray("{title::x}\n{book: a:b}\n") << ":x"
        << "" << qint64(0) << "" << qint64(0) << qint64(0) << QStringList{"a:b"};
    // The value runs to the last brace of the line, not to the first closing one, so both inner
    // braces become part of the title.
    QTest::newRow("value with braces") << "s.cho" << QByteArray("{title: a} {b}\n") << "a} {b"
                                       << "" << qint64(0) << "" << qint64(0) << qint64(0) << none;
}

void TestLibrary::directives() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    TempFolder folder;
    folder.write(fileName, content);
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QCOMPARE(data.source.allSongs->items.size(), 1);
    const SetlistItemPtr s = data.source.allSongs->items.first();
    QCOMPARE(s->fileName, fileName);
    // QTEST compares with the current row's value in the named column, so these columns need no
    // fetching of their own.
    QTEST(s->title, "title");
    QTEST(s->artist, "artist");
    QTEST(s->duration, "duration");
    QTEST(s->color, "color");
    QTEST(s->tempo, "tempo");
    QTEST(s->energy, "energy");
    QVERIFY(s->isSong());
    QVERIFY(s->comment.isEmpty());
    QFETCH(QStringList, books);
    QStringList memberOf;
    // Membership is gathered by record identity, one entry for each time the song occurs. A song
    // with the books Rock, rock and Rock is found twice in one book and once in the other; both
    // sides are sorted because the order of the books is not under test.
    for (const SetlistPtr& book : std::as_const(data.source.books)) {
        for (const SetlistItemPtr& item : std::as_const(book->items)) {
            if (item == s) memberOf << book->name;
        }
    }
    QStringList expected = books;
    expected.sort();
    memberOf.sort();
    QCOMPARE(memberOf, expected);
}

// The extension is compared without regard to case and must match as a whole, so "j.chords" and
// "k.crdx" are passed over. A name that is nothing but an extension, such as ".cho", is no song,
// while ".hidden.cho" is one.
void TestLibrary::songFileSelection() {
    TempFolder folder;
    for (const char* name :
         {"Song.CHO", "notes.md", ".cho", ".hidden.cho", "b.ChoPro", "c.txt", "d.pro", "e.pro.bak",
          "f.", "g.chordpro", "h.CRD", "i.chord", "j.chords", "k.crdx"}) {
        folder.write(QString::fromUtf8(name), "x\n");
    }
    // A folder is no song even when its name ends like one, and its files are not searched.
    // Setlist files stay out of the songs too, although .txt is a song extension.
    folder.write(QStringLiteral("sub.cho/inner.cho"), "x\n");
    folder.write(QStringLiteral("Setlists/Gig.txt"), "x\n");
    // A link to an existing file counts as a song under the link's own name, so d.pro is listed
    // twice under two names. The link without a target is left out.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("d.pro")),
                        folder.filePath(QStringLiteral("linked.cho"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone.cho")),
                        folder.filePath(QStringLiteral("broken.cho"))));

    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QStringList names;
    for (const SetlistItemPtr& item : std::as_const(data.source.allSongs->items)) {
        names << item->fileName;
    }
    names.sort();
    QCOMPARE(names, (QStringList{".hidden.cho", "Song.CHO", "b.ChoPro", "c.txt", "d.pro",
                                 "g.chordpro", "h.CRD", "i.chord", "linked.cho"}));
    // Files passed over by the selection, the broken link among them, are not reported as skipped.
    QVERIFY(data.lastSkipped.isEmpty());
}

// An "e" followed by the combining accent U+0301 becomes the single character U+00E9 in the song's
// file name, in the title taken from it and in the setlist's name. Text inside a file is left as
// written.
void TestLibrary::decomposedNamesAreComposed() {
    TempFolder folder;
    const QString decomposed = QStringLiteral("Cafe\u0301");
    const QString composed = QStringLiteral("Caf\u00E9");
    folder.write(decomposed + QStringLiteral(".cho"), "[C]no title here\n");
    folder.write(QStringLiteral("Setlists/") + decomposed + QStringLiteral(".txt"),
                 (decomposed + u'\n').toUtf8());
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QCOMPARE(data.source.allSongs->items.size(), 1);
    const SetlistItemPtr s = data.source.allSongs->items.first();
    QCOMPARE(s->fileName, composed + QStringLiteral(".cho"));
    QCOMPARE(s->title, composed);
    // Names are compared exactly: the decomposed line no longer names the composed file.
    QCOMPARE(data.getSetlistNames(), QStringList{composed});
    // With no song found, the line becomes an instruction that still holds its decomposed text.
    QCOMPARE(describe(data.getSetlist(composed)->items),
             QStringList{QStringLiteral("I:") + decomposed + u'|'});
}

void TestLibrary::titleOrderAndBooks() {
    TempFolder folder;
    folder.write(QStringLiteral("1.cho"), song("beta") + "{book: Zeta}\n{book: Alpha}\n");
    folder.write(QStringLiteral("2.cho"), song("Alpha") + "{book: Zeta}\n");
    folder.write(QStringLiteral("3.cho"), song("alpha") + "{book: Zeta}\n{book: Zeta}\n");
    folder.write(QStringLiteral("4.cho"), song("Alphabet"));
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    // Titles are ordered by character code, so capitals come first and "Alphabet" stands before
    // "alpha". An order that ignored case would bring the two spellings of "alpha" together.
    QCOMPARE(titles(data.source.allSongs->items),
             (QStringList{"Alpha", "Alphabet", "alpha", "beta"}));
    QCOMPARE(data.getBookNames(), (QStringList{"Alpha", "Zeta"}));
    // The third file names the book twice and so appears in it twice. The songs stand in title
    // order, although the file of "beta" was written first.
    QCOMPARE(titles(data.getBook(QStringLiteral("Zeta"))->items),
             (QStringList{"Alpha", "alpha", "alpha", "beta"}));
    QCOMPARE(titles(data.getBook(QStringLiteral("Alpha"))->items), QStringList{"beta"});
    // A book is the very record of the all-songs list, not a copy.
    QVERIFY(data.getBook(QStringLiteral("Alpha"))->items.first() ==
            data.source.allSongs->items.last());
}

void TestLibrary::equalTitlesKeepListingOrder() {
    // Songs of equal title stay in the order the folder lists them, in the library and books.
    TempFolder folder;
    // Two of every three files get the same title, 200 in all. The number matters because a sort
    // that does not keep equal items in order may still happen to do so for a short list.
    for (int i = 0; i < 300; ++i) {
        folder.write(QStringLiteral("s%1.cho").arg(i),
                     i % 3 ? song("Same") + "{book: B}\n" : song("Other"));
    }
    QStringList listed;
    // Asks for the folder's own order without sorting, since that is the order equal titles must
    // keep. Sorting by name would put s10 before s2 and need not agree with it.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files, QDir::Unsorted)) {
        if (!name.startsWith(u'.')) listed << name;
    }
    QStringList expectedSame;
    for (const QString& name : std::as_const(listed)) {
        // Cuts off the leading "s" and the four characters of ".cho" to get the number back:
        // "s17.cho" gives 17, and 17 % 3 is 2, so this file has the shared title.
        if (name.mid(1, name.size() - 5).toInt() % 3) expectedSame << name;
    }

    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QStringList same;
    for (const SetlistItemPtr& item : std::as_const(data.source.allSongs->items)) {
        if (item->title == u"Same") same << item->fileName;
    }
    QCOMPARE(data.source.allSongs->items.size(), 300);
    QCOMPARE(same, expectedSame);
    QCOMPARE(describe(data.getBook(QStringLiteral("B"))->items).replaceInStrings("S:", ""),
             expectedSame);
}

void TestLibrary::loadFailures_data() {
    QTest::addColumn<QString>("relative");  // null: no path at all
    QTest::newRow("empty path") << QString();
    QTest::newRow("missing folder") << QStringLiteral("missing");
    QTest::newRow("a file") << QStringLiteral("a.cho");
}

void TestLibrary::loadFailures() {
    QFETCH(QString, relative);
    TempFolder folder;
    folder.write(QStringLiteral("a.cho"), song("A"));
    folder.write(QStringLiteral("Setlists/Gig.txt"), "a\n");
    Library data;
    // A successful load comes first so that there are songs and a setlist to lose. Without it, the
    // empty lists after the failure would prove nothing.
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QCOMPARE(data.source.allSongs->items.size(), 1);

    const QString path = relative.isNull() ? QString() : folder.filePath(relative);
    // A failed load returns -1 and empties the source, so songs of the previous folder are not
    // left standing under a path that could not be loaded.
    QCOMPARE(data.loadFolder(path), -1);
    QVERIFY(data.source.allSongs->items.isEmpty());
    QVERIFY(data.source.setlists.isEmpty());
    QVERIFY(data.source.books.isEmpty());
}

void TestLibrary::reloadInstallsNewLists() {
    TempFolder folder;
    folder.write(QStringLiteral("a.cho"), song("A") + "{book: B}\n");
    folder.write(QStringLiteral("Setlists/Gig.txt"), "a\n");
    Library data;
    // The address is compared after the reload: the Source object stays where it is, so a pointer
    // to it remains valid, while the lists inside are exchanged.
    const Source* sourceObject = &data.source;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    const SetlistPtr oldSongs = data.source.allSongs;
    const SetlistPtr oldGig = data.getSetlist(QStringLiteral("Gig"));
    const SetlistPtr oldBook = data.getBook(QStringLiteral("B"));

    QFile::remove(folder.filePath(QStringLiteral("a.cho")));
    QVERIFY(QDir(folder.filePath(QStringLiteral("Setlists"))).removeRecursively());
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QCOMPARE(&data.source, sourceObject);
    QVERIFY(data.source.allSongs->items.isEmpty());
    QVERIFY(data.source.setlists.isEmpty());
    QVERIFY(data.source.books.isEmpty());
    // Whoever still holds a list from before the reload sees it unchanged. A load therefore has to
    // put new lists in place and must not clear or refill the old ones.
    QCOMPARE(oldSongs->items.size(), 1);
    QCOMPARE(oldGig->items.size(), 1);
    QCOMPARE(oldBook->items.size(), 1);
}

void TestLibrary::readingEveryFileKeepsRecordsThatReadTheSame() {
    TempFolder folder;
    folder.write(QStringLiteral("a.cho"), song("A") + "{book: B}\n");
    folder.write(QStringLiteral("b.cho"), song("B"));
    folder.write(QStringLiteral("c.cho"), song("C"));
    folder.write(QStringLiteral("Setlists/Gig.txt"), "a\nb\n");
    const LoadedLibrary first = Library::scanSource(folder.path());
    // Returns a null pointer when no song has the title, which is how the check for "B again"
    // further down can fail.
    const auto recordOf = [](const LoadedLibrary& library, const QString& title) {
        for (const SetlistItemPtr& item : library.source.allSongs->items) {
            if (item->title == title) return item;
        }
        return SetlistItemPtr();
    };

    // One song changes, one goes, one is new, and a.cho stays as it was. The second scan thus
    // meets each case while it holds the first scan's cache.
    folder.write(QStringLiteral("b.cho"), song("B again"));
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("c.cho"))));
    folder.write(QStringLiteral("d.cho"), song("D"));
    const LoadedLibrary again =
        Library::scanSource(folder.path(), first.cache, Library::Reads::everyFile);

    // What a first load of the folder as it is now gives...
    const LoadedLibrary fresh = Library::scanSource(folder.path());
    QCOMPARE(describe(again.source.allSongs->items), describe(fresh.source.allSongs->items));
    QCOMPARE(describe(again.source.books.first()->items),
             describe(fresh.source.books.first()->items));
    QCOMPARE(describe(again.source.setlists.first()->items),
             describe(fresh.source.setlists.first()->items));
    // Although three files differ from the first scan, a scan that reads every file reports no
    // changes and no changed songs held. Its result has to be taken as a whole.
    QVERIFY(!again.changes.any());
    QVERIFY(again.changedSongsHeld.isEmpty());
    // ...with the record of the song that reads the same shared with the library it replaces.
    QCOMPARE(recordOf(again, "A"), recordOf(first, "A"));
    QCOMPARE(again.source.books.first()->items.first(), recordOf(first, "A"));
    QCOMPARE(again.source.setlists.first()->items.first(), recordOf(first, "A"));
    QVERIFY(recordOf(again, "B again"));
    // The names of files listed before are the texts already held, not a second copy of each;
    // a changed song's new record among them.
    for (const QString& name : {QStringLiteral("a.cho"), QStringLiteral("b.cho")}) {
        const QString& held = first.cache->songs.find(name)->listed;
        const ScanCache::Song* now = again.cache->songs.find(name);
        // Comparing constData compares the addresses of the characters, not the text. They are
        // equal when both strings share one buffer, so a string with the same letters in its own
        // memory would fail here.
        QCOMPARE(now->listed.constData(), held.constData());
        QCOMPARE(now->item->fileName.constData(), held.constData());
    }
}

void TestLibrary::scanLeavesLiveSourceAlone() {
    TempFolder first;
    first.write(QStringLiteral("a.cho"), song("A"));
    TempFolder second;
    second.write(QStringLiteral("b.cho"), song("B"));
    second.write(QStringLiteral("c.cho"), song("C"));
    Library data;
    QCOMPARE(data.loadFolder(first.path()), 0);

    // Scanning only builds a result. The library in use keeps its song "A" until install takes
    // that result over, which lets the two steps be done apart.
    LoadedLibrary scanned = Library::scanSource(second.path());
    QCOMPARE(scanned.status, 0);
    QCOMPARE(scanned.path, second.path());
    QCOMPARE(titles(data.source.allSongs->items), QStringList{"A"});
    // The result is moved from here on, so its status and path are checked above and it is not
    // used again below.
    QCOMPARE(data.install(std::move(scanned)), 0);
    QCOMPARE(titles(data.source.allSongs->items), (QStringList{"B", "C"}));
}

void TestLibrary::setlistReader_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("written form")
        << QByteArray("Angie\n--- Encore ---\n/Short break\n/Lights down\n- Thank the crew -\n")
        << QStringList{"S:Angie.pro", "D:Encore|Short break\nLights down\n", "I:Thank the crew|"};
    // The opening "--- " and the closing " ---" take four characters each, so eight is the
    // shortest divider and its title is empty. In the next row both would have to share one blank,
    // and the seven characters become an instruction.
    QTest::newRow("divider with empty title") << QByteArray("---  ---\n") << QStringList{"D:|"};
    QTest::newRow("too short for a divider")
        << QByteArray("--- ---\n") << QStringList{"I:--- ---|"};
    // One marker is removed at each end and the rest is title, so text that looks like a marker
    // further inside survives.
    QTest::newRow("titles keep inner markers")
        << QByteArray("--- a --- b ---\n- c - d -\n") << QStringList{"D:a --- b|", "I:c - d|"};
    QTest::newRow("comment below a song is dropped")
        << QByteArray("Angie\n/ note\n--- Set ---\n/ note \n")
        << QStringList{"S:Angie.pro", "D:Set|note\n"};
    // After the blank line there is no entry left for a comment to belong to, so "/two" is dropped
    // rather than added to the instruction above.
    QTest::newRow("blank line ends a comment block")
        << QByteArray("- Talk -\n/one\n\n/two\n") << QStringList{"I:Talk|one\n"};
    QTest::newRow("empty comment line") << QByteArray("- Talk -\n/\n") << QStringList{"I:Talk|\n"};
    QTest::newRow("unknown line is an instruction")
        << QByteArray("Intro music\n") << QStringList{"I:Intro music|"};
    // "Angie" also begins "Angie (live).cho", whose title Acoustic sorts first, and "Brown" begins
    // three names. The exact base name wins in both cases before prefixes are considered.
    QTest::newRow("exact name beats an earlier title")
        << QByteArray("Angie\nBrown\n") << QStringList{"S:Angie.pro", "S:Brown.txt"};
    // "Angi" is no whole name, so title order decides and Acoustic comes before Angie. "Bro" fits
    // three files and takes Brown Eyed Girl, ahead of Sugar and Zebra, while "Brown S" fits one.
    QTest::newRow("prefix takes the first title")
        << QByteArray("Angi\nBro\nBrown S\n")
        << QStringList{"S:Angie (live).cho", "S:Brown Eyed Girl.chopro", "S:Brown Sugar.cho"};
    // The base name is "Angie", so this line is no exact match. Prefixes are compared with the
    // full file name, extension included.
    QTest::newRow("prefix reaches into the extension")
        << QByteArray("Angie.p\n") << QStringList{"S:Angie.pro"};
    QTest::newRow("same base name, first title wins")
        << QByteArray("Twin\n") << QStringList{"S:Twin.pro"};
    QTest::newRow("lookup is case-sensitive") << QByteArray("angie\n") << QStringList{"I:angie|"};
    QTest::newRow("blank lines are skipped")
        << QByteArray("\n  \nAngie\n\t\n") << QStringList{"S:Angie.pro"};
    QTest::newRow("trimmed lines, windows breaks, mark")
        << QByteArray("\xEF\xBB\xBF  Angie  \r\n  --- X ---\r\n  /  c  \r\n")
        << QStringList{"S:Angie.pro", "D:X|c\n"};
    // Comments need an entry above them, so this file yields none, and a file without entries is
    // not listed as a setlist at all.
    QTest::newRow("only comments make no setlist") << QByteArray("/a\n/b\n") << QStringList();
    QTest::newRow("empty file makes no setlist") << QByteArray() << QStringList();
}

void TestLibrary::setlistReader() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, entries);
    TempFolder folder;
    writeLookupLibrary(folder);
    folder.write(QStringLiteral("Setlists/Gig.txt"), content);
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QCOMPARE(data.setlistExists(QStringLiteral("Gig")), !entries.isEmpty());
    // Works for the rows without a setlist as well, because getSetlist returns an empty list
    // rather than a null pointer for an unknown name.
    QCOMPARE(describe(data.getSetlist(QStringLiteral("Gig"))->items), entries);
}

// A start time is a comment line above the first entry, which the entry rules pass over, so the
// entries are those of the same file without it.
void TestLibrary::setlistStartLine_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("start");  // minutes after midnight, -1 for none

    QTest::newRow("as written") << QByteArray("/start 20:30\nAngie\n") << QStringList{"S:Angie.pro"}
                                << 20 * 60 + 30;
    // Blank lines above, indentation, capitals and extra blanks before the time are all accepted.
    // 8:05 is 8 * 60 + 5 = 485 minutes.
    QTest::newRow("written by hand")
        << QByteArray("\n  /START  8:05 \r\n--- Set ---\n") << QStringList{"D:Set|"} << 8 * 60 + 5;
    QTest::newRow("first of two") << QByteArray("/start 20:30\n/start 21:00\nAngie\n")
                                  << QStringList{"S:Angie.pro"} << 20 * 60 + 30;
    // Once an entry has been read, the line is an ordinary comment again: it becomes part of the
    // divider's text and sets no time.
    QTest::newRow("below a divider it is a comment")
        << QByteArray("--- Set ---\n/start 20:30\n") << QStringList{"D:Set|start 20:30\n"} << -1;
    QTest::newRow("below a song it is dropped")
        << QByteArray("Angie\n/start 20:30\n") << QStringList{"S:Angie.pro"} << -1;
    QTest::newRow("not a time") << QByteArray("/start soon\nAngie\n") << QStringList{"S:Angie.pro"}
                                << -1;
    QTest::newRow("out of range") << QByteArray("/start 24:10\nAngie\n")
                                  << QStringList{"S:Angie.pro"} << -1;
    // The afternoon mark adds twelve hours, so 8:30pm is stored like 20:30, as 1230 minutes.
    QTest::newRow("12 hours") << QByteArray("/start 8:30pm\nAngie\n") << QStringList{"S:Angie.pro"}
                              << 20 * 60 + 30;
    QTest::newRow("dot") << QByteArray("/start 8.30\nAngie\n") << QStringList{"S:Angie.pro"}
                         << 8 * 60 + 30;
    QTest::newRow("h between") << QByteArray("/start 20h30\nAngie\n") << QStringList{"S:Angie.pro"}
                               << 20 * 60 + 30;
    // Everything after the word has to be the time. Trailing text voids it, and the line is then
    // passed over like other comments above the first entry.
    QTest::newRow("time and words")
        << QByteArray("/start 20:30 garbage\nAngie\n") << QStringList{"S:Angie.pro"} << -1;
    QTest::newRow("no blank after the word")
        << QByteArray("/start20:30\nAngie\n") << QStringList{"S:Angie.pro"} << -1;
    QTest::newRow("start alone makes no setlist")
        << QByteArray("/start 20:30\n") << QStringList() << -1;
}

void TestLibrary::setlistStartLine() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, entries);
    QFETCH(int, start);
    TempFolder folder;
    writeLookupLibrary(folder);
    folder.write(QStringLiteral("Setlists/Gig.txt"), content);
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    const SetlistPtr setlist = data.getSetlist(QStringLiteral("Gig"));
    QCOMPARE(describe(setlist->items), entries);
    // -1 can stand for "no start time" because times count up from 0, and 0 itself is midnight.
    QCOMPARE(setlist->startTime.value_or(-1), start);
}

void TestLibrary::setlistSongsAreShared() {
    TempFolder folder;
    writeLookupLibrary(folder);
    folder.write(QStringLiteral("Setlists/One.txt"), "Angie\nAngie\n");
    folder.write(QStringLiteral("Setlists/Two.txt"), "Angie\n");
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    SetlistItemPtr inLibrary;
    for (const SetlistItemPtr& item : std::as_const(data.source.allSongs->items)) {
        if (item->fileName == u"Angie.pro") inLibrary = item;
    }
    QVERIFY(inLibrary);
    const auto one = data.getSetlist(QStringLiteral("One"))->items;
    QCOMPARE(one.size(), 2);
    // Both entries are the library's own record, not copies. Entries of one setlist therefore
    // cannot be told apart by their pointer when a song occurs twice.
    QVERIFY(one[0] == inLibrary && one[1] == inLibrary);
    QVERIFY(data.getSetlist(QStringLiteral("Two"))->items.first() == inLibrary);
}

void TestLibrary::recordEqualityCoversEveryField_data() {
    // Each row changes one field to a value the record in the test does not have. A field added to
    // SetlistItem needs a row here, or a comparison that overlooks it would go unnoticed.
    QTest::addColumn<RecordChange>("change");
    QTest::newRow("artist") << RecordChange([](SetlistItem& s) { s.artist = "X"; });
    QTest::newRow("title") << RecordChange([](SetlistItem& s) { s.title = "X"; });
    QTest::newRow("file name") << RecordChange([](SetlistItem& s) { s.fileName = "x.cho"; });
    QTest::newRow("comment") << RecordChange([](SetlistItem& s) { s.comment = "X"; });
    QTest::newRow("duration") << RecordChange([](SetlistItem& s) { s.duration = 1; });
    QTest::newRow("tempo") << RecordChange([](SetlistItem& s) { s.tempo = 1; });
    QTest::newRow("energy") << RecordChange([](SetlistItem& s) { s.energy = 1; });
    QTest::newRow("colour") << RecordChange([](SetlistItem& s) { s.color = "r"; });
    QTest::newRow("key") << RecordChange([](SetlistItem& s) { s.key = "Em"; });
    QTest::newRow("divider") << RecordChange([](SetlistItem& s) { s.isDivider = true; });
    QTest::newRow("instruction") << RecordChange([](SetlistItem& s) { s.isInstruction = true; });
    QTest::newRow("bare line") << RecordChange([](SetlistItem& s) { s.bareLine = true; });
}

// A rescan keeps the record of a song whose file reads the same, so the record's equality has to
// see every field a file can change.
void TestLibrary::recordEqualityCoversEveryField() {
    QFETCH(RecordChange, change);
    const SetlistItemPtr song = SetlistItem::song("a.cho", "A", "B", "", 200, 3, 120);
    SetlistItem copy = *song;
    // The untouched copy must be equal first, so that the inequality below can come from nothing
    // but the one changed field.
    QVERIFY(copy == *song);
    change(copy);
    QVERIFY(copy != *song);
}

void TestLibrary::setlistFileNames() {
    TempFolder folder;
    // Each file holds its own name as an instruction, so the entries of a setlist reveal which
    // file filled it. The extension counts in any case, only the last one is removed, and ".txt"
    // has no name left.
    for (const char* name : {"Gig.TXT", "Gig.late.txt", "output.html", ".txt", "notes.md"}) {
        folder.write(QStringLiteral("Setlists/") + QString::fromUtf8(name),
                     "- " + QByteArray(name) + " -\n");
    }
    folder.write(QStringLiteral("Setlists/sub.txt/inner.txt"), "x\n");
    // Two spellings of one name fill one setlist (where the file system keeps them apart).
    folder.write(QStringLiteral("Setlists/Cafe\u0301.txt"), "- first -\n");
    folder.write(QStringLiteral("Setlists/Caf\u00E9.txt"), "- second -\n");
    // Looks at what the disk really holds. Where the two spellings are one file, the second write
    // has replaced the first, and "second" is the only entry to expect.
    const bool twoFiles = QDir(folder.filePath(QStringLiteral("Setlists")))
                              .entryList({QStringLiteral("Caf*")}, QDir::Files)
                              .size() == 2;
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QCOMPARE(data.getSetlistNames(), (QStringList{QStringLiteral("Caf\u00E9"), "Gig", "Gig.late"}));
    QCOMPARE(describe(data.getSetlist(QStringLiteral("Gig"))->items), QStringList{"I:Gig.TXT|"});
    QStringList cafe = describe(data.getSetlist(QStringLiteral("Caf\u00E9"))->items);
    // Which of the two files is read first is not fixed, so the entries are compared sorted.
    cafe.sort();
    QCOMPARE(cafe, (twoFiles ? QStringList{"I:first|", "I:second|"} : QStringList{"I:second|"}));
}

void TestLibrary::prefixLookupMatchesLinearRule_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("songTitles");
    // The names begin with one another on purpose. "ab" is the base name of one file and the
    // beginning of several others, and "abc" is the base name of two, where title "c" has to win
    // over "x".
    QTest::newRow("names that begin alike")
        << QStringList{"ab.cho",  "abc.cho", "abc.pro", "abd.txt", "b.cho", "ba.cho",
                       "bab.cho", "a b.cho", "Ab.cho",  "zz.pro",  "a.cho", "ab c.cho"}
        << QStringList{"m", "c", "x", "a", "k", "b", "d", "z", "y", "a", "q", "e"};
    // Enough names that a prefix spans many of the lookup's blocks of positions; the first
    // title of a range then lies at its start, its end or anywhere.
    const auto numbered = [](int count, auto title) {
        QStringList names;
        QStringList titles;
        for (int i = 0; i < count; ++i) {
            // Three digits with leading zeros make the order by name the same as the order by
            // number, for file names and titles alike. Without them s10 would sort before s2.
            names << QStringLiteral("s%1.cho").arg(i, 3, 10, QLatin1Char('0'));
            titles << QStringLiteral("t%1").arg(title(i), 3, 10, QLatin1Char('0'));
        }
        return std::pair{names, titles};
    };
    // The prefix "s1" covers s100 to s199. With rising titles the first one belongs to s100, at
    // the start of the range, with falling titles to s199, at its end. In the scattered row 379
    // and 700 have no common factor, so each title number still occurs exactly once.
    for (const auto& [row, names] :
         {std::pair{"titles rising with the names", numbered(700, [](int i) { return i; })},
          std::pair{"titles falling", numbered(700, [](int i) { return 699 - i; })},
          std::pair{"titles scattered", numbered(700, [](int i) { return (i * 379) % 700; })}}) {
        QTest::newRow(row) << names.first << names.second;
    }
}

void TestLibrary::prefixLookupMatchesLinearRule() {
    // Every prefix of every name, against the plain rule: exact base name first, else the
    // first song in title order whose file name begins with the line.
    QFETCH(QStringList, names);
    QFETCH(QStringList, songTitles);
    TempFolder folder;
    for (qsizetype i = 0; i < names.size(); ++i) {
        folder.write(names[i], "{title: " + songTitles[i].toUtf8() + "}\n");
    }
    QStringList lines;
    for (const QString& name : names) {
        // Runs up to the full name, so prefixes that reach into the extension are included. Each
        // numbered row gives 700 names of 8 characters and thus 5600 lines in a single setlist.
        for (qsizetype n = 1; n <= name.size(); ++n) lines << name.left(n);
    }
    // Lines that no file name in either kind of row begins with. "zz.pro.x" goes on past the end
    // of a whole file name and so must not match it.
    lines << QStringLiteral("abe") << QStringLiteral("c") << QStringLiteral("zz.pro.x");
    folder.write(QStringLiteral("Setlists/All.txt"), lines.join(u'\n').toUtf8());

    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    const QList<SetlistItemPtr>& songs = data.source.allSongs->items;
    QStringList expected;
    for (const QString& written : std::as_const(lines)) {
        const QString line = written.trimmed();  // the reader trims every line
        SetlistItemPtr found;
        // The songs are in title order, so stopping at the first hit picks the first title when
        // two files share a base name.
        for (const SetlistItemPtr& s : songs) {
            if (library_text::withoutExtension(s->fileName) == line) {
                found = s;
                break;
            }
        }
        // The condition on found does two jobs: it skips the prefix search after an exact match
        // and ends it at the first prefix hit.
        for (qsizetype i = 0; !found && i < songs.size(); ++i) {
            if (songs[i]->fileName.startsWith(line)) found = songs[i];
        }
        expected << (found ? describe(found) : QStringLiteral("I:") + line + u'|');
    }
    QCOMPARE(describe(data.getSetlist(QStringLiteral("All"))->items), expected);
}

void TestLibrary::unreadableFilesAreSkipped_data() {
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QStringList>("setlists");
    QTest::newRow("song file") << "b.cho" << QStringList{"A", "C"} << QStringList{"One", "Two"};
    QTest::newRow("setlist file") << "Setlists/One.txt" << QStringList{"A", "B", "C"}
                                  << QStringList{"Two"};
    // With the whole folder closed, no setlist is loaded but the songs are unaffected, and the
    // folder counts as one skipped path rather than one for each file in it.
    QTest::newRow("setlists folder") << "Setlists" << QStringList{"A", "B", "C"} << QStringList();
}

void TestLibrary::unreadableFilesAreSkipped() {
    QFETCH(QString, blocked);
    TempFolder folder;
    folder.write(QStringLiteral("a.cho"), song("A"));
    folder.write(QStringLiteral("b.cho"), song("B"));
    folder.write(QStringLiteral("c.cho"), song("C"));
    folder.write(QStringLiteral("Setlists/One.txt"), "a\n");
    folder.write(QStringLiteral("Setlists/Two.txt"), "c\n");
    const QString path = folder.filePath(blocked);
    UnreadablePath unreadable(path);
    // Blocking may have no effect, for instance for an administrator on Unix, who can read files
    // whatever their permissions are. There is then nothing to check.
    if (!unreadable.blocked()) QSKIP("this system offers no way to keep this user from reading it");
    Library data;
    const int status = data.loadFolder(folder.path());
    // Access is given back before the results are examined, as the second load below has to read
    // everything.
    unreadable.restore();
    // A file that cannot be read does not make the load fail. The rest is loaded, and the caller
    // learns of the gap from lastSkipped.
    QCOMPARE(status, 0);
    QTEST(titles(data.source.allSongs->items), "songs");
    QTEST(data.getSetlistNames(), "setlists");
    QCOMPARE(data.lastSkipped.size(), 1);
    // Both paths are resolved first, since a temporary folder may be reached through a link and
    // the same file then has two spellings.
    QCOMPARE(QFileInfo(data.lastSkipped.first().path).canonicalFilePath(),
             QFileInfo(path).canonicalFilePath());
    QVERIFY(!data.lastSkipped.first().reason.isEmpty());

    // The next clean load forgets what was skipped.
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QVERIFY(data.lastSkipped.isEmpty());
}

void TestLibrary::sourceOperations() {
    Source source;
    // A new Source already has a list for its songs, with an empty name, so songs can be added
    // without a null check.
    QVERIFY(source.allSongs && source.allSongs->name.isEmpty());
    source.addSong(SetlistItem::song("b.cho", "b", "", "", 0, 0, 0));
    source.addSong(SetlistItem::song("B.cho", "B", "", "", 0, 0, 0));
    source.addSong(SetlistItem::song("a.cho", "a", "", "", 0, 0, 0));
    // Each song is put in its place by title as it is added, capitals first, whatever the order of
    // the calls.
    QCOMPARE(titles(source.allSongs->items), (QStringList{"B", "a", "b"}));

    source.addToBook("Rock", source.allSongs->items[2]);
    source.addToBook("Pop", source.allSongs->items[0]);
    source.addToBook("Rock", source.allSongs->items[0]);
    QCOMPARE(source.getBookNames(), (QStringList{"Pop", "Rock"}));
    // The books themselves stand in the order they were first used, Rock before Pop, while
    // getBookNames returns the names sorted. An index into one is no index into the other.
    QCOMPARE(source.books.first()->name, QStringLiteral("Rock"));
    // Within a book the songs are ordered by title: "B" was added after "b" and still comes first.
    QCOMPARE(titles(source.books.first()->items), (QStringList{"B", "b"}));

    source.addToSetlist("Gig", SetlistItem::nonSong("z", "", false));
    source.addToSetlist("Gig", SetlistItem::nonSong("a", "", true));
    // A setlist keeps the order of adding, since that order is its content. Sorting it as books
    // are sorted would put "a" first.
    QCOMPARE(describe(source.setlists.first()->items), (QStringList{"I:z|", "D:a|"}));

    auto replacement = std::make_shared<Setlist>();
    replacement->name = "Gig";
    source.addToSetlist("Early", SetlistItem::nonSong("x", "", false));
    // Puts the new list in the place of the one with the same name, so its position among the
    // setlists stays. The list named "Nowhere" further down matches none and is ignored, not
    // added.
    source.updateSetlist(replacement);
    QVERIFY(source.setlists.first() == replacement);
    auto stranger = std::make_shared<Setlist>();
    stranger->name = "Nowhere";
    source.updateSetlist(stranger);
    QCOMPARE(source.setlists.size(), 2);
    QVERIFY(!source.setlistExists("Nowhere"));
    QCOMPARE(source.getSetlistNames(), (QStringList{"Early", "Gig"}));
}

void TestLibrary::dataLayerSetlists() {
    Library data;
    // An unknown name gives an empty, unnamed list, so callers can read it without a null check.
    // It is not entered in the source, so asking for a setlist does not create one.
    const SetlistPtr missing = data.getSetlist("Gig");
    QVERIFY(missing && missing->name.isEmpty() && missing->items.isEmpty());
    QVERIFY(data.source.setlists.isEmpty());
    QVERIFY(data.getBook("Rock")->name.isEmpty());

    auto gig = std::make_shared<Setlist>();
    gig->name = "Gig";
    auto early = std::make_shared<Setlist>();
    early->name = "Early";
    data.saveSetlist(gig);
    data.saveSetlist(early);
    auto newGig = std::make_shared<Setlist>();
    newGig->name = "Gig";
    // Unlike updateSetlist on Source, saveSetlist adds a list whose name is new. For a known name
    // it replaces the list in place, so there are still two and the new one is first.
    data.saveSetlist(newGig);
    QCOMPARE(data.source.setlists.size(), 2);
    QVERIFY(data.source.setlists.first() == newGig);
    QVERIFY(data.getSetlist("Gig") == newGig);
    QVERIFY(data.setlistExists("Early"));
    QVERIFY(!data.setlistExists("early"));
    QCOMPARE(data.getSetlistNames(), (QStringList{"Early", "Gig"}));
}

// Supplies main with an application object that needs no display. The .moc file included after it
// is required because a class with Q_OBJECT is defined in this source file rather than in a
// header.
QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
