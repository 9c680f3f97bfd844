// Folders as shared and synced drives deliver them: devices, pipes and sockets under song names,
// files far too large to be songs, names in no encoding. The load must finish, read the real
// songs and say what it left out and why.

#include "library/library.h"
#include "library/library_files.h"
#include "support/test_support.h"

#include <QtTest>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

enum class Kind { DeviceLink, Fifo, FifoLink, Socket, Oversized, UndecodableName };

#ifdef Q_OS_UNIX

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool makeSocket(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (native.size() >= qsizetype(sizeof(address.sun_path))) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);  // the socket file stays behind, which is all the test needs
    return bound;
}

// A file whose name holds a byte that starts no UTF-8 sequence; *native gets its path for the
// clean-up, which Qt cannot do by a QString path. Returns the name as the scanner shows it, or ""
// where the file system refuses such names (macOS does).
QString writeUndecodable(const QString& folder, const QByteArray& before, const QByteArray& after,
                         QByteArray* native) {
    *native = QFile::encodeName(folder) + '/' + before + '\xff' + after;
    const int fd = ::open(native->constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return QString();
    const QByteArray content = "{title: Hidden}\n";
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    if (!written) return QString();
    return QString::fromUtf8(before) + QChar(QChar::ReplacementCharacter) +
           QString::fromUtf8(after);
}

#endif

// Creates the hostile entry at `relative` inside the folder. Returns the name the scanner will
// report (it differs from `relative` only for an undecodable name), or "" when this system
// cannot make such an entry. *undecodable gets the native path of a file only ::unlink removes.
QString makeHostile(const TempFolder& folder, Kind kind, const QString& relative,
                    QByteArray* undecodable) {
    const QString path = folder.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    switch (kind) {
        case Kind::Oversized: {
            // Sparse: costs no disk space, and its first line would make a valid song.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) return QString();
            file.write("{title: Huge}\n");
            if (!file.resize(library_files::kMaxFileBytes + 1)) return QString();
            return relative;
        }
#ifdef Q_OS_UNIX
        case Kind::DeviceLink:
            return QFile::link(QStringLiteral("/dev/zero"), path) ? relative : QString();
        case Kind::Fifo:
            return makeFifo(path) ? relative : QString();
        case Kind::FifoLink: {
            const QString target = folder.filePath(QStringLiteral("pipe"));
            return makeFifo(target) && QFile::link(target, path) ? relative : QString();
        }
        case Kind::Socket:
            return makeSocket(path) ? relative : QString();
        case Kind::UndecodableName: {
            const QFileInfo info(relative);
            const QString shown =
                writeUndecodable(QFileInfo(path).path(), QFile::encodeName(info.completeBaseName()),
                                 '.' + QFile::encodeName(info.suffix()), undecodable);
            if (shown.isEmpty()) return QString();
            return info.path() == u"." ? shown : info.path() + u'/' + shown;
        }
#endif
        default:
            return QString();
    }
}

// Scans on a thread of its own, so that a load that hangs fails the test instead of stalling the
// whole run; the stuck thread is abandoned.
std::optional<LoadedLibrary> scanWithin(const QString& path, std::chrono::seconds limit) {
    auto task = std::make_shared<std::packaged_task<LoadedLibrary()>>(
        [path] { return Library::scanSource(path); });
    std::future<LoadedLibrary> result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return result.get();
}

QStringList titles(const QList<SetlistItemPtr>& items) {
    QStringList out;
    for (const SetlistItemPtr& item : items) out << item->title;
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Kind)

class TestHostileFolders : public QObject {
    Q_OBJECT

private slots:
    void hostileEntriesAreSkippedWithAReason_data();
    void hostileEntriesAreSkippedWithAReason();
    void fileAtTheSizeLimitIsRead();
    void namesWithAByteOrderMarkAreOpenedAsListed_data();
    void namesWithAByteOrderMarkAreOpenedAsListed();
};

void TestHostileFolders::hostileEntriesAreSkippedWithAReason_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("reasonHas");

    const struct {
        const char* what;
        Kind kind;
        const char* reason;
    } kinds[] = {
        {"link to /dev/zero", Kind::DeviceLink, "device"},
        {"named pipe", Kind::Fifo, "pipe"},
        {"link to a named pipe", Kind::FifoLink, "pipe"},
        {"socket", Kind::Socket, "socket"},
        {"file over 4 MB", Kind::Oversized, "4 MB"},
        {"name not UTF-8", Kind::UndecodableName, "UTF-8"},
    };
    for (const auto& k : kinds) {
        QTest::addRow("song: %s", k.what) << k.kind << "evil.cho" << k.reason;
        QTest::addRow("setlist: %s", k.what) << k.kind << "Setlists/Evil.txt" << k.reason;
    }
}

void TestHostileFolders::hostileEntriesAreSkippedWithAReason() {
    QFETCH(Kind, kind);
    QFETCH(QString, relative);
    QFETCH(QString, reasonHas);

    TempFolder folder;
    folder.write(QStringLiteral("a.cho"), "{title: A}\n");
    folder.write(QStringLiteral("Setlists/Gig.txt"), "a\n");
    QByteArray undecodable;
    const auto removeUndecodable = qScopeGuard([&undecodable] {
#ifdef Q_OS_UNIX
        if (!undecodable.isEmpty()) ::unlink(undecodable.constData());
#endif
    });
    const QString shown = makeHostile(folder, kind, relative, &undecodable);
    if (shown.isEmpty()) QSKIP("this system cannot make such an entry");

    const std::optional<LoadedLibrary> library =
        scanWithin(folder.path(), std::chrono::seconds(20));
    QVERIFY2(library, "the load did not finish");
    QCOMPARE(library->status, 0);
    QCOMPARE(titles(library->source.allSongs->items), QStringList{"A"});
    QCOMPARE(library->source.getSetlistNames(), QStringList{"Gig"});
    QCOMPARE(library->skipped.size(), 1);
    QCOMPARE(library->skipped.first().path, folder.path() + u'/' + shown);
    QVERIFY2(library->skipped.first().reason.contains(reasonHas),
             qPrintable(library->skipped.first().reason));
}

void TestHostileFolders::fileAtTheSizeLimitIsRead() {
    TempFolder folder;
    QByteArray text = "{title: Long}\n";
    text += QByteArray(library_files::kMaxFileBytes - text.size() - 14, 'x');
    text += "\n{artist: End}";  // the last bytes count: nothing may be cut off
    QCOMPARE(text.size(), library_files::kMaxFileBytes);
    folder.write(QStringLiteral("long.cho"), text);

    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QCOMPARE(data.lastSkipped.size(), 0);
    QCOMPARE(data.source.allSongs->items.size(), 1);
    QCOMPARE(data.source.allSongs->items.first()->artist, QStringLiteral("End"));
}

void TestHostileFolders::namesWithAByteOrderMarkAreOpenedAsListed_data() {
    QTest::addColumn<QStringList>("names");  // each file holds "{title: NAME}" or, setlists, NAME
    QTest::addColumn<QStringList>("songs");  // their file names
    QTest::addColumn<QStringList>("gig");    // the entries of setlist Gig
    const QString mark = QStringLiteral("\uFEFF");

    QTest::newRow("song alone") << QStringList{mark + "Song.cho"} << QStringList{mark + "Song.cho"}
                                << QStringList{};
    QTest::newRow("song beside the same name")
        << QStringList{mark + "Angie.cho", "Angie.cho"}
        << QStringList{"Angie.cho", mark + "Angie.cho"} << QStringList{};
    QTest::newRow("setlist beside the same name")
        << QStringList{"a.cho", "Setlists/" + mark + "Gig.txt", "Setlists/Gig.txt"}
        << QStringList{"a.cho"} << QStringList{"Setlists/Gig.txt"};
}

// A mark at the start of a file name is part of the name: dropping it opens another file.
void TestHostileFolders::namesWithAByteOrderMarkAreOpenedAsListed() {
    QFETCH(QStringList, names);
    TempFolder folder;
    for (const QString& name : std::as_const(names)) {
        const QByteArray own = name.toUtf8();
        folder.write(name, name.startsWith(u"Setlists/") ? own + '\n' : "{title: " + own + "}\n");
    }
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QCOMPARE(data.lastSkipped.size(), 0);
    QStringList songs;
    for (const SetlistItemPtr& song : std::as_const(data.source.allSongs->items)) {
        songs << song->fileName;
    }
    songs.sort();
    QTEST(songs, "songs");
    QTEST(titles(data.getSetlist(QStringLiteral("Gig"))->items), "gig");
}

QTEST_GUILESS_MAIN(TestHostileFolders)
#include "tst_hostile_folders.moc"
