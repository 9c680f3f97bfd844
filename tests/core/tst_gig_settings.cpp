// Settings of a setlist entry for one gig: the lines of the setlist file that hold them, read
// and written back, files without them unchanged, the break on the clock, and the settings kept
// by the kept working setlist and by relinking to a library read again.

#include "library/song_index.h"
#include "library/song_relink.h"
#include "setlists/clock_times.h"
#include "setlists/gig_settings.h"
#include "setlists/kept_setlist.h"
#include "setlists/setlist_file.h"
#include "support/test_support.h"
#include "workspace/workspace.h"

#include <QtTest>

namespace {

// Builds a library record without any file on disk. The title is the file name without its
// extension, which is what a setlist line such as "Angie" refers to.
SetlistItemPtr song(const QString& fileName, const QString& key, qint64 duration = 180) {
    SetlistItemPtr item = SetlistItem::song(fileName, library_text::withoutExtension(fileName),
                                            QString(), QString(), duration, 0, 0);
    item->key = key;
    return item;
}

// Every call creates new records. Tests that compare pointers must therefore keep one returned
// list, as keptSetlistKeepsSettings does.
QList<SetlistItemPtr> library() {
    return {song(QStringLiteral("Angie.pro"), QStringLiteral("G")),
            song(QStringLiteral("Rain.cho"), QStringLiteral("Em"))};
}

// An entry with its settings, e.g. "S:Angie.pro key=A capo=2".
QString described(const SetlistItemPtr& item) {
    // Only settings that are present are written out, so an expected text also proves that the
    // others are absent. "bare" marks a plain line that isn't framed as an instruction, the form
    // taken by a song whose file is away.
    QString text = describe(item);
    if (item->bareLine) text += QStringLiteral(" bare");
    const GigSettings& gig = gig_settings::of(*item);
    if (!gig.key.isEmpty()) text += QStringLiteral(" key=") + gig.key;
    if (gig.capo) text += QStringLiteral(" capo=%1").arg(*gig.capo);
    if (!gig.note.isEmpty()) text += QStringLiteral(" note=") + gig.note;
    if (gig.optional) text += QStringLiteral(" optional");
    if (gig.breakLength) text += QStringLiteral(" break=%1").arg(gig.breakLength);
    return text;
}

QStringList described(const QList<SetlistItemPtr>& items) {
    QStringList out;
    for (const SetlistItemPtr& item : items) out << described(item);
    return out;
}

// Reading gives a Content while writing takes a Setlist. This carries the entries and both times
// across, so that a file can make the full round trip.
Setlist setlistOf(const setlist_file::Content& content) {
    Setlist setlist;
    setlist.name = QStringLiteral("Gig");
    setlist.items = content.items;
    setlist.startTime = content.startTime;
    setlist.endTime = content.endTime;
    return setlist;
}

}  // namespace

class TestGigSettings : public QObject {
    Q_OBJECT
private slots:
    void fileLines_data();
    void fileLines();
    void settingsFitTheEntry();
    void breakOnTheClock();
    void keptSetlistKeepsSettings();
    void relinkKeepsSettings();
};

// Each row gives the file, the entries read from it, and the file expected on writing. Leaving the
// last one empty asks for an exact copy, which is how files without settings are shown to stay as
// they were.
void TestGigSettings::fileLines_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("written");  // "" when written back exactly as read

    QTest::newRow("song with every setting")
        << "Angie\n/key A\n/capo 2\n/note cut last chorus\n/optional\nRain\n"
        << QStringList{"S:Angie.pro key=A capo=2 note=cut last chorus optional", "S:Rain.cho"}
        << "";
    // The empty line is what makes "/break" a setting: without it the line would be the divider's
    // comment. 20:00 is minutes and seconds, so the length is 1200.
    QTest::newRow("break of a divider without a comment")
        << "--- Set 2 ---\n\n/break 20:00\nRain\n"
        << QStringList{"D:Set 2| break=1200", "S:Rain.cho"} << "";
    QTest::newRow("break below a divider's comment")
        << "--- Set 2 ---\n/Lights down\n\n/break 15:00\n"
        << QStringList{"D:Set 2|Lights down\n break=900"} << "";
    // Comment lines right below a divider or an instruction are its comment, whatever they say.
    QTest::newRow("divider comment that reads like a break")
        << "--- Set 2 ---\n/break 20:00\n"
        << QStringList{"D:Set 2|break 20:00\n"} << "";
    QTest::newRow("instruction comment that reads like a key")
        << "- Tune up -\n/key A\n/optional\n"
        << QStringList{"I:Tune up|key A\noptional\n"} << "";
    QTest::newRow("older file")
        << "/start 20:30\nAngie\n--- Encore ---\n/Short break\n/Lights down\n- Thank the crew -\n"
        << QStringList{"S:Angie.pro", "D:Encore|Short break\nLights down\n", "I:Thank the crew|"}
        << "";
    // The end time is earlier in the day than the start and still has to be kept as written.
    QTest::newRow("start and end") << "/start 22:00\n/end 00:30\nAngie\n/optional\n"
                                   << QStringList{"S:Angie.pro optional"} << "";
    // A line that matches no song is held as a bare entry, and its key and capo wait on it. The
    // empty line before them is written for the same reason as below a divider.
    QTest::newRow("song whose file is away keeps its settings")
        << "Gone\n\n/key D\n/capo 3\n"
        << QStringList{"I:Gone| bare key=D capo=3"} << "";
    // Names are accepted in any case and extra blanks are dropped. A capo of "x" or 0, a blank
    // note, an unknown name and a key on a divider all disappear on writing. "/break 5" means five
    // minutes, so it is read as 300 and written as 5:00.
    QTest::newRow("typed by hand")
        << "Angie\n/KEY  A\n/capo x\n/capo 0\n/remember\n/note   \n--- S ---\n/\n\n/break 5\n"
           "/key B\n"
        << QStringList{"S:Angie.pro key=A", "D:S|\n break=300"}
        << "Angie\n/key A\n--- S ---\n/\n\n/break 5:00\n";
    // Settings above the first entry have nothing to attach to, so they are not written back.
    QTest::newRow("lines that belong to nothing") << "/key A\n/break 20:00\nAngie\n"
                                                  << QStringList{"S:Angie.pro"} << "Angie\n";
}

void TestGigSettings::fileLines() {
    QFETCH(QString, file);
    QFETCH(QStringList, entries);
    QFETCH(QString, written);

    SongIndex index(library());
    QStringList lines = file.split(u'\n');
    // The file ends in a line feed, so splitting leaves one empty string at the end that is not a
    // line of the file.
    lines.removeLast();
    const setlist_file::Content content = setlist_file::read(lines, index);
    QCOMPARE(described(content.items), entries);
    const QString text = setlist_file::text(setlistOf(content));
    QCOMPARE(text, written.isEmpty() ? file : written);

    // What was written reads back to the same entries.
    QStringList again = text.split(u'\n');
    again.removeLast();
    // The second reading matters for the rows whose text changes: it shows that tidying up the
    // file lost none of the entries' settings.
    const setlist_file::Content reread = setlist_file::read(again, index);
    QCOMPARE(described(reread.items), entries);
    QCOMPARE(reread.startTime, content.startTime);
    QCOMPARE(reread.endTime, content.endTime);
}

// withSettings copies the entry and keeps just what its kind can hold: key, capo, note and
// optional for a song, the break for a divider, nothing for an instruction.
void TestGigSettings::settingsFitTheEntry() {
    const SetlistItemPtr angie = library().first();
    GigSettings settings;
    settings.key = QStringLiteral(" A ");
    settings.capo = 2;
    // A setting takes one line in the file, so a line break inside the note has to become a blank.
    // Otherwise its second half would be read as a line of its own.
    settings.note = QStringLiteral(" capo 2,\ncut last chorus ");
    // Set on purpose for all three kinds of entry. The song must drop it, and for the divider it
    // is the one setting that survives.
    settings.breakLength = 600;
    const SetlistItemPtr tonight = gig_settings::withSettings(*angie, settings);
    QVERIFY(tonight != angie);
    QVERIFY(!angie->gig);  // the library's record is never touched
    QCOMPARE(described(tonight),
             QStringLiteral("S:Angie.pro key=A capo=2 note=capo 2, cut last chorus"));
    QCOMPARE(gig_settings::shownKey(*tonight), QStringLiteral("G→A"));
    QCOMPARE(gig_settings::shownKey(*angie), QStringLiteral("G"));

    const SetlistItemPtr divider = SetlistItem::nonSong(QStringLiteral("Set 2"), QString(), true);
    QCOMPARE(described(gig_settings::withSettings(*divider, settings)),
             QStringLiteral("D:Set 2| break=600"));
    const SetlistItemPtr instruction = SetlistItem::nonSong(QStringLiteral("Tune"), {}, false);
    // With nothing left to hold, the entry has no settings object at all, not an empty one.
    QVERIFY(!gig_settings::withSettings(*instruction, settings)->gig);
    // Clearing every setting leaves no settings at all, so the file is as it was.
    QVERIFY(!gig_settings::withSettings(*tonight, GigSettings())->gig);
}

void TestGigSettings::breakOnTheClock() {
    GigSettings pause;
    pause.breakLength = 15 * 60;
    QList<TableRow> rows;
    // Both songs last 180 seconds, so the first ends at 20:03 and the 15 minutes of break bring
    // the second to 20:18.
    rows << TableRow(library()[0])
         << TableRow(gig_settings::withSettings(
                *SetlistItem::nonSong(QStringLiteral("Set 2"), QString(), true), pause))
         << TableRow(library()[1]);
    // The rows are changed in place: each gets its start and end on the clock, and the end of the
    // whole set is returned.
    const std::optional<qint64> end = clock_times::apply(rows, 20 * 60, 0, 0);
    QStringList readings;
    for (const TableRow& row : rows) {
        readings << clock_times::clockText(*row.clockStart, false) + u'-' +
                        clock_times::clockText(*row.clockEnd, false);
    }
    // Set 1 ends when its song does; Set 2 starts after the break.
    QCOMPARE(readings, (QStringList{"20:00-20:03", "20:18-20:21", "20:18-20:21"}));
    QCOMPARE(clock_times::clockText(*end, false), QStringLiteral("20:21"));
}

void TestGigSettings::keptSetlistKeepsSettings() {
    // One list is used for saving and for restoring, so the pointer comparison at the end has a
    // meaning.
    const QList<SetlistItemPtr> songs = library();
    GigSettings key;
    key.key = QStringLiteral("A");
    key.optional = true;
    GigSettings pause;
    pause.breakLength = 1200;
    SetlistState state;
    state.name = QStringLiteral("Gig");
    state.start = 22 * 60;
    // Half past midnight as minutes of the day, smaller than the start of 1320. Both must come
    // back unchanged, with no day added.
    state.end = 30;
    state.items = {gig_settings::withSettings(*songs[0], key),
                   gig_settings::withSettings(
                       *SetlistItem::nonSong(QStringLiteral("Set 2"), QString(), true), pause),
                   songs[1]};
    const std::optional<SetlistState> back =
        kept_setlist::fromJson(kept_setlist::toJson(state), songs);
    // Restoring can yield nothing, so this has to pass before the result is dereferenced.
    QVERIFY(back);
    QCOMPARE(described(back->items),
             (QStringList{"S:Angie.pro key=A optional", "D:Set 2| break=1200", "S:Rain.cho"}));
    QCOMPARE(back->start, state.start);
    QCOMPARE(back->end, state.end);
    // An entry without settings is the library's own record again, not a copy of it.
    QVERIFY(back->items[2] == songs[1]);
}

void TestGigSettings::relinkKeepsSettings() {
    GigSettings key;
    key.key = QStringLiteral("A");
    key.note = QStringLiteral("slow");
    const SetlistItemPtr tonight = gig_settings::withSettings(*library()[0], key);
    // The song file was edited: the new record has another duration.
    QList<SetlistItemPtr> reread = library();
    // These records are separate from the one behind tonight's entry, so the new duration can only
    // arrive there through relinking.
    reread[0]->duration = 240;
    SongRelinker relinker(reread);
    const SetlistItemPtr relinked = relinker.relink(tonight);
    QCOMPARE(described(relinked), QStringLiteral("S:Angie.pro key=A note=slow"));
    QCOMPARE(relinked->duration, 240);
    // Relinking the same entry twice gives the same object, so places that share an entry still
    // share it afterwards.
    QVERIFY(relinker.relink(tonight) == relinked);

    // The file went away and came back: the settings wait on the bare line.
    SongRelinker without(QList<SetlistItemPtr>{reread[1]});
    // Only Rain is in this library, so Angie can't be found. The entry turns into a bare line with
    // the song's title and keeps its key and note.
    const SetlistItemPtr away = without.relink(tonight);
    QCOMPARE(described(away), QStringLiteral("I:Angie| bare key=A note=slow"));
    SongRelinker back(reread);
    // The bare line is matched to the song again by its text, and the waiting settings move to the
    // new entry.
    QCOMPARE(described(back.relink(away)), QStringLiteral("S:Angie.pro key=A note=slow"));
}

int main(int argc, char** argv) {
    // Must come before the tests: breakOnTheClock expects 24-hour readings such as 20:18, which
    // another default locale could write differently.
    QLocale::setDefault(QLocale::c());
    QCoreApplication app(argc, argv);
    TestGigSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gig_settings.moc"
