#include "library/library_files.h"
#include "library/library_index.h"
#include "session/session.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using FolderChange = std::function<void(const TempFolder&)>;
Q_DECLARE_METATYPE(FolderChange)
using IndexDamage = std::function<void(const QString& file, const QString& otherFolderIndex)>;
Q_DECLARE_METATYPE(IndexDamage)
Q_DECLARE_METATYPE(LoadReading)

namespace {

constexpr int kWaitMs = 20000;

// Songs as a shared drive fills a folder: byte-order marks, Windows line ends, books, a long
// artist, a name stored decomposed, a file without a title, equal titles, a file too large to be
// a song, and a setlist that names them.
void writeMessyLibrary(const TempFolder& folder) {
    folder.write(QStringLiteral("Bom.cho"),
                 "\xEF\xBB\xBF{title: Bom Song}\r\n{artist: Quartet}\r\n{key: Em}\r\n"
                 "{tempo: 120}\r\n{duration: 3:45}\r\n{book: Rock}\r\n{book: Ballads}\r\n");
    folder.write(QStringLiteral("Long.pro"),
                 "{title: Ünïcødé ∆}\n{artist: " + QByteArray(300, 'a') +
                     "}\n{color: #ff0000}\n{energy: 4}\n{book: Rock}\n");
    folder.write(QStringLiteral("No Title.txt"), "[G]la la\n{artist: Quartet}\n");
    folder.write(QStringLiteral("Cafe\u0301.cho"), "{title: Café}\n{key: Em}\n{book: Ballads}\n");
    folder.write(QStringLiteral("Twin.cho"), "{title: Twin}\n{tempo: 96.5}\n");
    folder.write(QStringLiteral("Twin.pro"), "{title: Twin}\n{artist: Quartet}\n");
    folder.write(QStringLiteral("Huge.cho"), QByteArray(library_files::kMaxFileBytes + 1, 'x'));
    folder.write(QStringLiteral("Setlists/Gig.txt"),
                 "\xEF\xBB\xBF"
                 "Bom\r\n--- Set 1 ---\r\nCafé\r\nTwin\r\nGone Song\r\n");
}

// Everything a load gives that the window shows or acts on, one line each.
QStringList dump(const LoadedLibrary& library) {
    QStringList out{QString::number(library.status)};
    for (const SetlistItemPtr& song : library.source.allSongs->items) {
        out << QStringLiteral("song %1|%2|%3|%4|%5|%6|%7|%8")
                   .arg(song->fileName, song->title, song->artist, QString::number(song->duration),
                        QString::number(song->tempo), QString::number(song->energy), song->color,
                        song->key);
    }
    for (const SetlistPtr& book : library.source.books) {
        out << QStringLiteral("book ") + book->name + u':' + describe(book->items).join(u',');
    }
    for (const SetlistPtr& setlist : library.source.setlists) {
        out << QStringLiteral("setlist ") + setlist->name + u':' +
                   describe(setlist->items).join(u',');
    }
    for (const SkippedFile& skipped : library.skipped) {
        out << QStringLiteral("skipped ") + skipped.path + u'|' + skipped.reason;
    }
    if (library.changes.any() || !library.changedSongsHeld.isEmpty())
        out << QStringLiteral("changes");
    return out;
}

// The cache as an index written well after the files' last change holds it: every stamp
// settled, so that the next scan trusts it for every file whose stamp is still the same.
ScanCache settled(const ScanCache& cache) {
    ScanCache copy = cache;
    for (ScanCache::Song& song : copy.songs) song.stamp.settled = true;
    return copy;
}

// Writes the index of a fresh scan of the folder, as after a load long after its last change.
void keepIndexOf(const QString& folder, const QString& file) {
    const LoadedLibrary loaded = Library::scanSource(folder);
    QVERIFY(loaded.cache);
    QVERIFY(library_index::write(file, settled(*loaded.cache)));
}

// The messy library as the program loads it, with its index kept in a folder of the test's.
struct MessySession {
    FakePlatform platform;
    TempFolder folder;
    Session session{platform.services()};

    MessySession() {
        writeMessyLibrary(folder);
        session.settings.followFolder = false;
        session.settings.sources = {SourceEntry{QStringLiteral("Test"), folder.path()}};
    }
    // Loads the library as start-up (or Refresh Data) does; whether it was installed.
    bool load(LoadReading reading = LoadReading::changedFiles) {
        QSignalSpy loaded(&session, &Session::sourceLoaded);
        session.startLoadSource(QStringLiteral("Test"), reading);
        return loaded.wait(kWaitMs);
    }
};

// Waits until a file written now cannot have the stamp it had before: file times may tick in
// milliseconds.
void letClockTick() {
    QTest::qSleep(20);
}

}  // namespace

class TestLibraryIndex : public QObject {
    Q_OBJECT

private slots:
    void roundTripGivesFreshLoad();
    void changedFilesAreReadAgain_data();
    void changedFilesAreReadAgain();
    void unusableIndexGivesFullLoad_data();
    void unusableIndexGivesFullLoad();
    void startupAfterRemovalMarksNothingGone();
    void refreshReadsEveryFile_data();
    void refreshReadsEveryFile();
    void loadKeepsIndexOnlyWhenItDiffers();
    void liveReloadsKeepTheIndexTogether();
};

void TestLibraryIndex::roundTripGivesFreshLoad() {
    TempFolder folder;
    writeMessyLibrary(folder);
    QTemporaryDir cache;
    const QString file = library_index::indexFile(cache.path(), folder.path());
    keepIndexOf(folder.path(), file);
    const ScanCachePtr kept = library_index::read(file, folder.path());
    QVERIFY(kept);
    QCOMPARE(kept->songs.size(), 6);

    const LoadedLibrary fresh = Library::scanSource(folder.path());
    const LoadedLibrary fromIndex = library_index::scanWithIndex(folder.path(), kept);
    QCOMPARE(dump(fromIndex), dump(fresh));
    // The records read from the index are the library's: no file was read again, no copy made.
    for (const SetlistItemPtr& song : fromIndex.source.allSongs->items) {
        bool fromKept = false;
        for (const ScanCache::Song& keptSong : kept->songs) fromKept |= keptSong.item == song;
        QVERIFY2(fromKept, qPrintable(song->fileName));
    }
    // What repeats is held once.
    QCOMPARE(kept->songs.find(u"Bom.cho")->item->artist.constData(),
             kept->songs.find(u"Twin.pro")->item->artist.constData());
}

void TestLibraryIndex::changedFilesAreReadAgain_data() {
    QTest::addColumn<FolderChange>("change");
    QTest::newRow("same size, new content") << FolderChange([](const TempFolder& folder) {
        folder.write(QStringLiteral("Twin.cho"), "{title: Twix}\n{tempo: 96.5}\n");
    });
    // As a sync client saves: a new file renamed over the old one, the old time set back.
    QTest::newRow("replaced by rename, time kept") << FolderChange([](const TempFolder& folder) {
        const QString path = folder.filePath(QStringLiteral("Twin.cho"));
        const QDateTime modified = QFileInfo(path).lastModified();
        folder.write(QStringLiteral("new.tmp"), "{title: Twix}\n{tempo: 96.5}\n");
        QFile replacement(folder.filePath(QStringLiteral("new.tmp")));
        QVERIFY(QFile::remove(path));
        QVERIFY(replacement.rename(path));
        QVERIFY(replacement.open(QIODevice::ReadWrite));
        QVERIFY(replacement.setFileTime(modified, QFileDevice::FileModificationTime));
    });
    QTest::newRow("removed") << FolderChange([](const TempFolder& folder) {
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Bom.cho"))));
    });
    QTest::newRow("added") << FolderChange([](const TempFolder& folder) {
        folder.write(QStringLiteral("Gone Song.cho"), "{title: Gone Song}\n{book: Rock}\n");
    });
}

void TestLibraryIndex::changedFilesAreReadAgain() {
    QFETCH(FolderChange, change);
    TempFolder folder;
    writeMessyLibrary(folder);
    QTemporaryDir cache;
    const QString file = library_index::indexFile(cache.path(), folder.path());
    keepIndexOf(folder.path(), file);
    letClockTick();
    change(folder);

    const LoadedLibrary fromIndex =
        library_index::scanWithIndex(folder.path(), library_index::read(file, folder.path()));
    QCOMPARE(dump(fromIndex), dump(Library::scanSource(folder.path())));
}

void TestLibraryIndex::unusableIndexGivesFullLoad_data() {
    QTest::addColumn<IndexDamage>("damage");
    const auto edit = [](const QString& file, const std::function<void(QByteArray&)>& how) {
        QFile index(file);
        QVERIFY(index.open(QIODevice::ReadOnly));
        QByteArray bytes = index.readAll();
        index.close();
        how(bytes);
        QVERIFY(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
        index.write(bytes);
    };
    QTest::newRow("empty") << IndexDamage([edit](const QString& file, const QString&) {
        edit(file, [](QByteArray& bytes) { bytes.clear(); });
    });
    QTest::newRow("truncated") << IndexDamage([edit](const QString& file, const QString&) {
        edit(file, [](QByteArray& bytes) { bytes.truncate(bytes.size() / 2); });
    });
    QTest::newRow("a title changed on disk")
        << IndexDamage([edit](const QString& file, const QString&) {
               edit(file, [](QByteArray& bytes) { bytes.replace("Bom Song", "Bim Song"); });
           });
    QTest::newRow("other format version") << IndexDamage([edit](const QString& file,
                                                                const QString&) {
        edit(file, [](QByteArray& bytes) { bytes[8] = char(library_index::kFormatVersion + 1); });
    });
    QTest::newRow("not an index") << IndexDamage([edit](const QString& file, const QString&) {
        edit(file, [](QByteArray& bytes) { bytes.fill('\xFF'); });
    });
    QTest::newRow("of another folder")
        << IndexDamage([](const QString& file, const QString& otherFolderIndex) {
               QVERIFY(QFile::remove(file));
               QVERIFY(QFile::copy(otherFolderIndex, file));
           });
    QTest::newRow("a pipe") << IndexDamage([](const QString& file, const QString&) {
        QVERIFY(QFile::remove(file));
        if (!placeSpecialFile(file, QStringLiteral("pipe"))) QSKIP("no pipes here");
    });
}

void TestLibraryIndex::unusableIndexGivesFullLoad() {
    QFETCH(IndexDamage, damage);
    TempFolder folder;
    writeMessyLibrary(folder);
    // The other folder holds the same files: only the folder tells its index apart.
    TempFolder other;
    writeMessyLibrary(other);
    QTemporaryDir cache;
    const QString file = library_index::indexFile(cache.path(), folder.path());
    const QString otherFile = library_index::indexFile(cache.path(), other.path());
    keepIndexOf(folder.path(), file);
    keepIndexOf(other.path(), otherFile);
    damage(file, otherFile);

    const ScanCachePtr kept = library_index::read(file, folder.path());
    QVERIFY(!kept);
    QCOMPARE(library_index::fileDigest(file, folder.path()), quint64(0));
    QCOMPARE(dump(library_index::scanWithIndex(folder.path(), kept)),
             dump(Library::scanSource(folder.path())));
}

// Songs removed while Corvelle was closed are simply not there at the next start: their
// setlist lines are bare lines, as in any fresh load, not lines of songs gone while followed.
void TestLibraryIndex::startupAfterRemovalMarksNothingGone() {
    MessySession messy;
    TempFolder& folder = messy.folder;
    Session& session = messy.session;
    keepIndexOf(folder.path(), session.indexKeeper().fileFor(folder.path()));
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Twin.cho"))));
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Twin.pro"))));

    QVERIFY(messy.load());
    QCOMPARE(session.library.goneSongLines, QSet<QString>());
    for (const SetlistItemPtr& line : session.getSetlist(QStringLiteral("Gig"))->items) {
        QVERIFY2(!session.library.isMissingSong(*line), qPrintable(line->title));
    }
    QVERIFY(session.indexKeeper().waitForWrites(kWaitMs));
}

void TestLibraryIndex::refreshReadsEveryFile_data() {
    QTest::addColumn<LoadReading>("reading");
    QTest::addColumn<QString>("title");
    QTest::newRow("start-up, switch") << LoadReading::changedFiles << QStringLiteral("Kept");
    QTest::newRow("refresh") << LoadReading::everyFile << QStringLiteral("Bom Song");
}

// An index that says more than the file (a record its stamp still stands for) tells which
// load used it.
void TestLibraryIndex::refreshReadsEveryFile() {
    QFETCH(LoadReading, reading);
    QFETCH(QString, title);
    MessySession messy;
    TempFolder& folder = messy.folder;
    Session& session = messy.session;
    ScanCache cache = settled(*Library::scanSource(folder.path()).cache);
    ScanCache::Song* bom = cache.songs.find(u"Bom.cho");
    auto record = std::make_shared<SetlistItem>(*bom->item);
    record->title = QStringLiteral("Kept");
    bom->item = record;
    QVERIFY(library_index::write(session.indexKeeper().fileFor(folder.path()), cache));

    QVERIFY(messy.load(reading));
    QStringList titles;
    for (const SetlistItemPtr& song : session.getAllSongs()->items) titles << song->title;
    QVERIFY2(titles.contains(title), qPrintable(titles.join(u',')));
    QVERIFY(session.indexKeeper().waitForWrites(kWaitMs));
}

void TestLibraryIndex::loadKeepsIndexOnlyWhenItDiffers() {
    MessySession messy;
    TempFolder& folder = messy.folder;
    Session& session = messy.session;
    const QString file = session.indexKeeper().fileFor(folder.path());
    QVERIFY(file.startsWith(messy.platform.folders.cache));

    QVERIFY(messy.load());
    QVERIFY(session.indexKeeper().waitForWrites(kWaitMs));
    const ScanCachePtr kept = library_index::read(file, folder.path());
    QVERIFY(kept);
    const auto names = [](const ScanCache& cache) {
        QStringList listed;
        for (const ScanCache::Song& song : cache.songs) listed << song.listed;
        return listed;
    };
    QCOMPARE(names(*kept), names(*session.library.scanCache));
    const quint64 written = library_files::fileStamp(file, 0).file;

    // The same again: the file holds it already and is left alone.
    session.indexKeeper().keep(session.library.scanCache);
    QVERIFY(session.indexKeeper().waitForWrites(kWaitMs));
    QCOMPARE(library_files::fileStamp(file, 0).file, written);

    // A song added: the index is written anew.
    folder.write(QStringLiteral("New.cho"), "{title: New}\n");
    QVERIFY(messy.load());
    QVERIFY(session.indexKeeper().waitForWrites(kWaitMs));
    QVERIFY(library_index::read(file, folder.path())->songs.contains(QStringLiteral("New.cho")));
}

// A folder that a sync client fills brings reload after reload: the index is written once they
// have had their time, not at each of them.
void TestLibraryIndex::liveReloadsKeepTheIndexTogether() {
    MessySession messy;
    TempFolder& folder = messy.folder;
    Session& session = messy.session;
    const QString file = session.indexKeeper().fileFor(folder.path());
    QVERIFY(messy.load());
    QVERIFY(session.indexKeeper().waitForWrites(kWaitMs));
    session.setIndexDelay(300);
    const auto kept = [&file, &folder](const QString& name) {
        const ScanCachePtr index = library_index::read(file, folder.path());
        return index && index->songs.contains(name);
    };

    QSignalSpy reloaded(&session.follower(), &LibraryFollower::reloaded);
    for (const QString& name : {QStringLiteral("One.cho"), QStringLiteral("Two.cho")}) {
        folder.write(name, "{title: " + name.toUtf8() + "}\n");
        session.follower().reloadNow();
        QVERIFY(reloaded.wait(kWaitMs));
        QVERIFY(session.library.scanCache->songs.contains(name));
        QVERIFY(!kept(name));
    }
    QTRY_VERIFY_WITH_TIMEOUT(kept(QStringLiteral("Two.cho")), kWaitMs);
    QVERIFY(kept(QStringLiteral("One.cho")));
    QVERIFY(session.indexKeeper().waitForWrites(kWaitMs));
}

QTEST_GUILESS_MAIN(TestLibraryIndex)
#include "tst_library_index.moc"
