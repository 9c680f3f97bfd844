/*
 * Checks how setlists and the HTML page become files in the Setlists folder of a source folder,
 * and how setlist files are read back. The text form is tested by itself through
 * setlist_file::text. The disk tests save into a temporary folder and then compare the bytes, or
 * load the folder through Library and compare the items. Tests shared by both writers run once per
 * Writer row and go through write() and target(), which have to agree on the file a writer
 * produces. Saves that cannot succeed are expected to give -1 and an error text.
 */
#include "library/library.h"
#include "setlists/setlist_file.h"
#include "setlists/setlist_store.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {

// The fixed title appears in none of the expected texts: a song's line comes from its file name.
SetlistItemPtr songItem(const QString& fileName) {
    return SetlistItem::song(fileName, QStringLiteral("Title"), QString(), QString(), 0, 0, 0);
}

Setlist makeSetlist(const QString& name, QList<SetlistItemPtr> items) {
    Setlist setlist;
    setlist.name = name;
    setlist.items = std::move(items);
    return setlist;
}

// Picks the save function a data row exercises, so that one test body can hold both to the same
// rules.
enum class Writer { Setlist, Page };

// Runs the chosen writer with fixed content and passes its status on: 0 for success, -1 for
// failure. The setlist holds the one song a.cho, so its file reads "a\n"; the page is expected in
// the file exactly as given. errorText may be null, as in replacesOlderFile().
int write(Writer writer, const QString& folder, QString* errorText) {
    if (writer == Writer::Page) {
        return setlist_store::saveHTMLFile(folder, QStringLiteral("<p>new"), errorText);
    }
    return setlist_store::saveSetlist(
        folder, makeSetlist(QStringLiteral("Gig"), {songItem(QStringLiteral("a.cho"))}), errorText);
}

// Path of the file write() produces, relative to the source folder. "Gig" here and the setlist
// name in write() must change together, or the tests look at the wrong file.
QString target(Writer writer) {
    return writer == Writer::Page ? QStringLiteral("Setlists/output.html")
                                  : QStringLiteral("Setlists/Gig.txt");
}

}  // namespace

// QFETCH needs Writer to be a known metatype. The macro specializes a Qt template and has to stand
// at global scope, which is why the unnamed namespace is closed before it and opened again after
// it.
Q_DECLARE_METATYPE(Writer)

namespace {

// The cases that hold for both writers alike.
void addWriterRows() {
    QTest::addColumn<Writer>("writer");
    QTest::newRow("setlist") << Writer::Setlist;
    QTest::newRow("page") << Writer::Page;
}

}  // namespace

class TestSetlistStore : public QObject {
    Q_OBJECT

private slots:
    void setlistText_data();
    void setlistText();
    void roundTrip();
    void readerAndWriterNameFilesAlike_data();
    void readerAndWriterNameFilesAlike();
    void lineOfMissingSongSurvivesSave();
    void savesIntoNewSetlistsFolder_data();
    void savesIntoNewSetlistsFolder();
    void replacesOlderFile_data();
    void replacesOlderFile();
    void noSourceFolder_data();
    void noSourceFolder();
    void unsafeNamesAreRefused_data();
    void unsafeNamesAreRefused();
    void failedWriteKeepsOldContent_data();
    void failedWriteKeepsOldContent();
    void htmlFilePath();
};

void TestSetlistStore::setlistText_data() {
    QTest::addColumn<QList<SetlistItemPtr>>("items");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QList<SetlistItemPtr>() << QString();
    // The three line forms: a song is its file name without the extension, a divider stands
    // between triple dashes, an instruction between single ones. Comment lines follow their item
    // with a slash in front, and the break that ends a comment adds no empty line.
    QTest::newRow("song, divider with comment, instruction")
        << QList<SetlistItemPtr>{songItem("Angie.pro"),
                                 SetlistItem::nonSong("Encore", "Short break\nLights down\n", true),
                                 SetlistItem::nonSong("Thank the crew", "", false)}
        << "Angie\n--- Encore ---\n/Short break\n/Lights down\n- Thank the crew -\n";
    // The two blanks are those around the title, which stay when the title is empty.
    QTest::newRow("divider with empty title")
        << QList<SetlistItemPtr>{SetlistItem::nonSong("", "", true)} << "---  ---\n";
    QTest::newRow("only the last extension goes")
        << QList<SetlistItemPtr>{songItem("a.b.cho"), songItem(".hidden.cho")} << "a.b\n.hidden\n";
    // "\r\n" counts as one break, "\r" and "\n" as one each, so the comment splits into a, b, c,
    // an empty line and d. The empty line is kept as a lone slash, and the last line gets its
    // break although the comment has none.
    QTest::newRow("comment breaks of every kind, no final break")
        << QList<SetlistItemPtr>{SetlistItem::nonSong("Talk", "a\r\nb\rc\n\nd", false)}
        << "- Talk -\n/a\n/b\n/c\n/\n/d\n";
    // An item marked bareLine is written without dashes; its comment still gets the slash.
    QTest::newRow("bare lines go back as read") << QList<SetlistItemPtr>{[] {
        SetlistItemPtr s = SetlistItem::nonSong("Intro music", "slow\n", false);
        s->bareLine = true;
        return s;
    }()} << "Intro music\n/slow\n";
    // Here the writer falls back to the dashes in spite of bareLine. Written bare, "/x" would look
    // like a comment line and "a\nb" would become two lines.
    QTest::newRow("bare line text that would not read back bare") << [] {
        QList<SetlistItemPtr> items;
        for (const char* text : {"/x", " x", "- x -", "--- x ---", "a\nb", ""}) {
            items << SetlistItem::nonSong(text, "", false);
            items.back()->bareLine = true;
        }
        return items;
    }() << "- /x -\n-  x -\n- - x - -\n- --- x --- -\n- a\nb -\n-  -\n";
    // A comment set on a song is dropped without an error, so it does not survive a save and load.
    QTest::newRow("song comments are not written") << QList<SetlistItemPtr>{[] {
        SetlistItemPtr s = songItem("x.cho");
        s->comment = "not stored\n";
        return s;
    }()} << "x\n";
}

void TestSetlistStore::setlistText() {
    QFETCH(QList<SetlistItemPtr>, items);
    // QTEST compares with the "text" column of the current row. The name "Gig" is in none of those
    // texts; it belongs to the file name alone.
    QTEST(setlist_file::text(makeSetlist("Gig", items)), "text");
}

void TestSetlistStore::roundTrip() {
    TempFolder folder;
    folder.write(QStringLiteral("Angie.pro"), "{title: Angie}\n");
    folder.write(QStringLiteral("Rain.cho"), "{title: Rain}\n");
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    const QList<SetlistItemPtr>& songs = data.source.allSongs->items;
    // songs[1] is Rain.cho and songs[0] is Angie.pro, so the setlist reverses the library's order
    // and a load that sorted its items would fail below.
    const Setlist setlist = makeSetlist(
        "Gig.late", {songs[1], SetlistItem::nonSong("Set 2", " Short break \nLights down", true),
                     songs[0], SetlistItem::nonSong("Thank - the crew", "", false)});
    QString error;
    QCOMPARE(setlist_store::saveSetlist(folder.path(), setlist, &error), 0);
    QVERIFY(error.isEmpty());
    // The ".late" part belongs to the name: ".txt" is added after it and does not replace it.
    QVERIFY(QFileInfo::exists(folder.filePath("Setlists/Gig.late.txt")));

    QCOMPARE(data.loadFolder(folder.path()), 0);
    // The comment " Short break \nLights down" comes back with the outer blanks of its first line
    // gone and a final break added. The dash inside "Thank - the crew" does not end the title
    // early.
    QCOMPARE(describe(data.getSetlist("Gig.late")->items),
             (QStringList{"S:Rain.cho", "D:Set 2|Short break\nLights down\n", "S:Angie.pro",
                          "I:Thank - the crew|"}));
}

void TestSetlistStore::readerAndWriterNameFilesAlike_data() {
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("setlist");  // "" when the file holds no setlist
    QTest::newRow("as written") << "Gig.txt"
                                << "Gig";
    QTest::newRow("extension in capitals") << "Gig.TXT"
                                           << "Gig";
    QTest::newRow("only the last extension goes") << "Gig.late.txt"
                                                  << "Gig.late";
    // The file name spells the accented letter as "e" plus a combining accent, two characters; the
    // setlist name has the single composed one.
    QTest::newRow("decomposed name")
        << QStringLiteral("Cafe\u0301.txt") << QStringLiteral("Caf\u00E9");
    QTest::newRow("other kind") << "Gig.md"
                                << "";
    QTest::newRow("no name before the extension") << ".txt"
                                                  << "";
}

// The load and the save share one rule for a setlist file's name: the setlist a file gives is the
// one whose save goes back into that file.
void TestSetlistStore::readerAndWriterNameFilesAlike() {
    QFETCH(QString, listed);
    QFETCH(QString, setlist);
    // A file that holds no setlist gives no value, which value_or turns into the "" used by the
    // rows.
    QCOMPARE(setlist_file::setlistNameOf(listed).value_or(QString()), setlist);
    TempFolder folder;
    folder.write(QStringLiteral("Setlists/") + listed, "- Talk -\n");
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    // The folder load has to agree with the name rule: one setlist of that name, or none at all.
    QCOMPARE(data.getSetlistNames(), setlist.isEmpty() ? QStringList() : QStringList{setlist});
    if (setlist.isEmpty()) return;
    // For "Gig.TXT" the save path has to keep the capitals. Building "Gig.txt" from the name
    // instead could leave two files for one setlist on a case-sensitive disk.
    QCOMPARE(QFileInfo(setlist_store::setlistFilePath(folder.path(), setlist)).fileName(),
             QFileInfo(folder.filePath(QStringLiteral("Setlists/") + listed)).fileName());
}

// A song file that is away (renamed, not yet synced) while the setlist is saved: the line that
// named it goes back unchanged, and names the song again once the file is back.
void TestSetlistStore::lineOfMissingSongSurvivesSave() {
    TempFolder folder;
    folder.write("Angie.pro", "{title: Angie}\n");
    // The same title twice, once bare and once between dashes. Only the bare line can name a song.
    folder.write("Setlists/Gig.txt", "Rain\n- Rain -\nAngie\n");
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    const SetlistPtr gig = data.getSetlist("Gig");
    // Without Rain.cho both lines load as instructions with equal text, so bareLine is what tells
    // them apart when saving.
    QCOMPARE(describe(gig->items), (QStringList{"I:Rain|", "I:Rain|", "S:Angie.pro"}));
    QVERIFY(gig->items[0]->bareLine);
    QVERIFY(!gig->items[1]->bareLine);

    QCOMPARE(setlist_store::saveSetlist(folder.path(), *gig), 0);
    QCOMPARE(folder.read("Setlists/Gig.txt"), QByteArray("Rain\n- Rain -\nAngie\n"));

    folder.write("Rain.cho", "{title: Rain}\n");
    QCOMPARE(data.loadFolder(folder.path()), 0);
    // The bare line has turned into the song, while the line in dashes stays an instruction
    // although a song of that name now exists.
    QCOMPARE(describe(data.getSetlist("Gig")->items),
             (QStringList{"S:Rain.cho", "I:Rain|", "S:Angie.pro"}));
}

void TestSetlistStore::savesIntoNewSetlistsFolder_data() {
    addWriterRows();
}

void TestSetlistStore::savesIntoNewSetlistsFolder() {
    QFETCH(Writer, writer);
    TempFolder folder;
    QString error;
    // Nothing has been put into the temporary folder yet, so the writer has to create Setlists
    // itself.
    QCOMPARE(write(writer, folder.path(), &error), 0);
    QVERIFY(error.isEmpty());
    QCOMPARE(folder.read(target(writer)),
             writer == Writer::Page ? QByteArray("<p>new") : QByteArray("a\n"));
    // Only the file itself: no temporary leftovers.
    QCOMPARE(QDir(folder.filePath("Setlists"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                 .size(),
             1);
}

void TestSetlistStore::replacesOlderFile_data() {
    addWriterRows();
}

void TestSetlistStore::replacesOlderFile() {
    QFETCH(Writer, writer);
    TempFolder folder;
    // The old file is far longer than the new content, so a write that did not cut it off would
    // leave a tail of x behind.
    folder.write(target(writer), QByteArray(4096, 'x'));
    QCOMPARE(write(writer, folder.path(), nullptr), 0);
    QCOMPARE(folder.read(target(writer)),
             writer == Writer::Page ? QByteArray("<p>new") : QByteArray("a\n"));
}

void TestSetlistStore::noSourceFolder_data() {
    addWriterRows();
}

void TestSetlistStore::noSourceFolder() {
    QFETCH(Writer, writer);
    const QString before = QDir::currentPath();
    QTemporaryDir cwd;
    // With an empty source folder, a relative path would end up in the current directory. An empty
    // temporary one is made current so that a stray file would be noticed.
    QDir::setCurrent(cwd.path());
    QString error;
    const int status = write(writer, QString(), &error);
    // Goes back before the checks, because a failing QCOMPARE returns from the function at once.
    QDir::setCurrent(before);
    QCOMPARE(status, -1);
    QCOMPARE(error, QStringLiteral("No source folder is set"));
    QVERIFY(QDir(cwd.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

void TestSetlistStore::unsafeNamesAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "Friday gig" << true;
    QTest::newRow("dots inside") << "Gig.late" << true;
    QTest::newRow("punctuation") << "Rock & Roll's Best" << true;
    QTest::newRow("accents") << QStringLiteral("Caf\u00E9 \u2013 \u65E5\u672C") << true;
    // Three dots are an ordinary name; the single and double dot stand for folders and are
    // refused.
    QTest::newRow("three dots") << "..." << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("parent path") << "../Gig" << false;
#ifdef Q_OS_WIN
    // The backslash separates folders on Windows, while elsewhere it is a plain character in a
    // file name.
    QTest::newRow("backslash") << "a\\b" << false;
#else
    QTest::newRow("backslash") << "a\\b" << true;
#endif
    QTest::newRow("blank") << " " << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("delete") << "a\x7F" << false;
    // U+0085 lies above the ASCII range, so a test for codes below 32 alone would miss it.
    QTest::newRow("C1 control") << QStringLiteral("a\u0085") << false;
}

void TestSetlistStore::unsafeNamesAreRefused() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(setlist_store::isSafeSetlistName(name), safe);
    if (safe) return;
    TempFolder folder;
    QString error;
    // The setlist has no items, and an empty list is valid, so the refusal comes from the name
    // alone.
    QCOMPARE(setlist_store::saveSetlist(folder.path(), makeSetlist(name, {}), &error), -1);
    QVERIFY(!error.isEmpty());
    QCOMPARE(error, setlist_store::setlistNameProblem(name));
    // The refusal comes before anything is created, even the Setlists folder.
    QVERIFY(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

void TestSetlistStore::failedWriteKeepsOldContent_data() {
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("obstacle");  // what stands in the way of the write
    QTest::newRow("setlist, folder in place of the file") << Writer::Setlist << "dir";
    QTest::newRow("page, folder in place of the file") << Writer::Page << "dir";
    QTest::newRow("setlist, Setlists is a file") << Writer::Setlist << "file";
    QTest::newRow("page, Setlists is a file") << Writer::Page << "file";
    QTest::newRow("setlist, source folder gone") << Writer::Setlist << "gone";
    QTest::newRow("page, source folder gone") << Writer::Page << "gone";
    QTest::newRow("setlist, read-only folder") << Writer::Setlist << "readonly";
    QTest::newRow("page, read-only folder") << Writer::Page << "readonly";
}

void TestSetlistStore::failedWriteKeepsOldContent() {
    QFETCH(Writer, writer);
    QFETCH(QString, obstacle);
    TempFolder folder;
    QString source = folder.path();
    QString kept;  // a file whose content must survive
    if (obstacle == u"dir") {
        // Puts a file below the target path, which turns the target itself into a folder that is
        // not empty.
        kept = target(writer) + QStringLiteral("/old.txt");
    } else if (obstacle == u"file") {
        kept = QStringLiteral("Setlists");
    } else if (obstacle == u"readonly") {
        kept = target(writer);
    } else {
        // The "gone" case: this path is never created, and kept stays empty because there is no
        // old content to protect.
        source = folder.filePath("missing");
    }
    if (!kept.isEmpty()) folder.write(kept, "old content");
    const QString setlists = folder.filePath("Setlists");
    if (obstacle == u"readonly") {
        QFile::setPermissions(setlists, QFile::ReadOwner | QFile::ExeOwner);
        // Some users, such as root, may write in spite of the permissions, and then the obstacle
        // does not exist. The permissions are restored first, since QSKIP leaves the function and
        // the temporary folder still has to be removed.
        if (QFileInfo(setlists).isWritable()) {
            QFile::setPermissions(setlists, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("a read-only folder does not stop this user from writing");
        }
    }

    QString error;
    const int status = write(writer, source, &error);
    // Restored before the checks, so that a failing one cannot leave a folder behind that resists
    // cleanup.
    if (obstacle == u"readonly") {
        QFile::setPermissions(setlists, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QCOMPARE(status, -1);
    QVERIFY(!error.isEmpty());
    if (!kept.isEmpty()) QCOMPARE(folder.read(kept), QByteArray("old content"));
    // Nothing but the obstacle is left behind, no half-written or temporary file.
    const auto entries = [](const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    // Each kept path is or starts with Setlists, so that is the one entry at the top. In the
    // "gone" case the list is empty, which also shows that the missing source folder was not
    // created.
    QCOMPARE(entries(folder.path()), kept.isEmpty() ? QStringList() : QStringList{"Setlists"});
    // Holds for "dir" and "readonly", where the target's name is the single entry, as a folder or
    // as the old file.
    if (QFileInfo(setlists).isDir()) {
        QCOMPARE(entries(setlists), QStringList{QFileInfo(target(writer)).fileName()});
    }
}

void TestSetlistStore::htmlFilePath() {
    QCOMPARE(setlist_store::htmlFilePath("/music/Band"),
             QStringLiteral("/music/Band/Setlists/output.html"));
    // An empty source folder gives an empty path, not one that starts at the root.
    QCOMPARE(setlist_store::htmlFilePath(QString()), QString());
}

// Runs the tests under a QCoreApplication, without a display. The moc include below it is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSetlistStore)
#include "tst_setlist_store.moc"
