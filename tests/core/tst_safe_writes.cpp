// A save or print that reports success has written its file, and only where it should: a full
// disk, a failing device and a link planted in the Setlists folder all make it fail with a reason,
// and the old file (or the link's target) is left as it was.

#include "library/library.h"
#include "setlists/setlist_store.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

// The two ways of saving that share the full-disk and link tests.
enum class Writer { Setlist, Page };

// One song and one divider give a save some lines to write. The default name has to agree with the
// Gig.txt in target().
Setlist gig(const QString& name = QStringLiteral("Gig")) {
    Setlist setlist;
    setlist.name = name;
    setlist.items = {
        SetlistItem::song(QStringLiteral("a.cho"), QStringLiteral("A"), {}, {}, 0, 0, 0),
        SetlistItem::nonSong(QStringLiteral("Encore"), QString(), true)};
    return setlist;
}

// Puts both writers behind one call, so a test can treat them alike: it expects -1 on failure,
// with the reason in errorText.
int write(Writer writer, const QString& folder, QString* errorText) {
    if (writer == Writer::Page) {
        return setlist_store::saveHTMLFile(folder, QStringLiteral("<p>new page</p>"), errorText);
    }
    return setlist_store::saveSetlist(folder, gig(), errorText);
}

// Relative to the library folder. The tests put the old file or the link exactly here, so a path
// that differed from the writer's own would let a save succeed beside it.
QString target(Writer writer) {
    return writer == Writer::Page ? QStringLiteral("Setlists/output.html")
                                  : QStringLiteral("Setlists/Gig.txt");
}

QStringList entries(const QString& folder) {
    // Hidden and System add dot files and links that point nowhere, which a plain listing leaves
    // out; a stray file of that kind would otherwise go unnoticed.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                               QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// A tmpfs of a few pages, mounted for the test and taken down after it.
class TinyDisk {
public:
    TinyDisk() {
        // Mounting usually needs administrator rights. execute() gives a negative value when the
        // program cannot start or crashes, so anything but 0 counts as not mounted.
        const int status =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=256k"), QStringLiteral("tmpfs"), dir_.path()});
        mounted_ = status == 0;
    }
    ~TinyDisk() {
        // The destructor body runs before dir_ is destroyed, so the mount is gone by the time
        // QTemporaryDir removes the folder. Files on the disk have to be closed by then, or umount
        // finds it busy.
        if (mounted_) QProcess::execute(QStringLiteral("umount"), {dir_.path()});
    }
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }

    // Takes every byte that is left.
    void fill() const {
        QFile filler(dir_.filePath(QStringLiteral("filler")));
        // Unbuffered, so each write reaches the disk at once and a short count really means it is
        // full. With a buffer, the loop would be told that bytes still in memory had been written.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray chunk(4096, 'f');
        while (filler.write(chunk) == chunk.size()) {
        }
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// A device that takes only part of what it is given, or nothing at all.
class FailingDevice : public QIODevice {
public:
    // A negative value makes each write fail; otherwise it limits a single write, not the total.
    // The device opens itself because QIODevice refuses writes until it is open.
    explicit FailingDevice(qint64 accepts) : accepts_(accepts) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (accepts_ < 0) {
            setErrorString(QStringLiteral("The device failed"));
            return -1;
        }
        // A short count comes without an error string, so the caller can notice the loss only by
        // comparing the count with the size it sent.
        return qMin(size, accepts_);
    }

private:
    qint64 accepts_;
};

}  // namespace

// Lets Writer be a test data column. The macro specialises a Qt template, so it has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Writer)

class TestSafeWrites : public QObject {
    Q_OBJECT

private slots:
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void failingDevices_data();
    void failingDevices();
    void linksAreNotWrittenThrough_data();
    void linksAreNotWrittenThrough();
    void saveGoesWhereTheSetlistWasRead_data();
    void saveGoesWhereTheSetlistWasRead();
    void existingFilesAreFound_data();
    void existingFilesAreFound();
    void namesThatBrokeTheFiles_data();
    void namesThatBrokeTheFiles();
};

void TestSafeWrites::fullDiskKeepsOldFile_data() {
    QTest::addColumn<Writer>("writer");
    QTest::newRow("setlist") << Writer::Setlist;
    QTest::newRow("page") << Writer::Page;
}

void TestSafeWrites::fullDiskKeepsOldFile() {
    QFETCH(Writer, writer);
    TinyDisk disk;
    if (!disk.mounted())
        QSKIP("mounting a tmpfs is not permitted here; the failing devices stand in");
    // The folder and the old file have to exist before fill(), since afterwards there is no room
    // to make them.
    QDir(disk.path()).mkdir(QStringLiteral("Setlists"));
    const QString old = disk.path() + u'/' + target(writer);
    {
        // The inner scope closes the file, which flushes the old content while there is still
        // space.
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old content\n");
    }
    disk.fill();

    QString error;
    QCOMPARE(write(writer, disk.path(), &error), -1);
    // The reason has to name the cause; Linux words it as "No space left on device".
    QVERIFY2(error.contains(QStringLiteral("space"), Qt::CaseInsensitive), qPrintable(error));
    // Declared after disk, so it is destroyed, and thereby closed, before the unmount.
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old content\n"));
    // No half-written temporary file is left to take the space.
    QCOMPARE(entries(disk.path() + QStringLiteral("/Setlists")),
             QStringList{QFileInfo(old).fileName()});
}

void TestSafeWrites::failingDevices_data() {
    QTest::addColumn<QString>("device");
    QTest::newRow("refuses every byte") << "refuses";
    QTest::newRow("takes half") << "half";
    QTest::newRow("buffers, then the disk is full (/dev/full)") << "full";
}

void TestSafeWrites::failingDevices() {
    QFETCH(QString, device);
    const QByteArray bytes(100, 'x');
    QString error;
    bool written = true;
    if (device == u"full") {
        // QFile keeps a write as small as 100 bytes in its buffer and reports success; the device
        // refuses them only when they are flushed. Checking the count from write() alone would
        // miss this failure.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly)) QSKIP("this system has no /dev/full");
        written = setlist_store::writeAll(full, bytes, &error);
    } else {
        // For "half", one write takes 50 of the 100 bytes, and that has to count as a failure.
        FailingDevice failing(device == u"refuses" ? -1 : bytes.size() / 2);
        written = setlist_store::writeAll(failing, bytes, &error);
    }
    QVERIFY(!written);
    // The device that takes half sets no error text itself, yet the user still has to be given a
    // reason.
    QVERIFY(!error.isEmpty());
}

void TestSafeWrites::linksAreNotWrittenThrough_data() {
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("link");  // what is linked: "file", "dangling" or "folder"
    QTest::newRow("setlist, link to a file") << Writer::Setlist << "file";
    QTest::newRow("page, link to a file") << Writer::Page << "file";
    QTest::newRow("setlist, link to nothing yet") << Writer::Setlist << "dangling";
    QTest::newRow("page, link to nothing yet") << Writer::Page << "dangling";
    QTest::newRow("setlist, Setlists folder is a link") << Writer::Setlist << "folder";
    QTest::newRow("page, Setlists folder is a link") << Writer::Page << "folder";
}

void TestSafeWrites::linksAreNotWrittenThrough() {
    QFETCH(Writer, writer);
    QFETCH(QString, link);
    TempFolder source;
    TempFolder elsewhere;  // stands for the user's home folder
    const QString victim = elsewhere.filePath(QStringLiteral(".bashrc"));
    // Only the "file" case creates the target. For "dangling" it stays absent, so a write through
    // the link would create it.
    if (link == u"file") elsewhere.write(QStringLiteral(".bashrc"), "export PATH=/usr/bin\n");
    const QString linkPath = link == u"folder" ? source.filePath(QStringLiteral("Setlists"))
                                               : source.filePath(target(writer));
    // A link to a file needs a real Setlists folder to lie in. In the "folder" case the link
    // itself takes that name, so the folder must not exist yet.
    if (link != u"folder") QDir(source.path()).mkdir(QStringLiteral("Setlists"));
    if (!QFile::link(link == u"folder" ? elsewhere.path() : victim, linkPath)) {
        QSKIP("no symbolic links here");
    }

    QString error;
    QCOMPARE(write(writer, source.path(), &error), -1);
    QVERIFY2(error.contains(QStringLiteral("is a link")), qPrintable(error));
    if (link == u"file") {
        QCOMPARE(elsewhere.read(QStringLiteral(".bashrc")), QByteArray("export PATH=/usr/bin\n"));
    } else {
        // The folder has to stay empty: writing through a dangling link would create .bashrc, and
        // writing through the linked folder would create the setlist or the page.
        QCOMPARE(entries(elsewhere.path()), QStringList());
    }
    // The link has to survive as well: replacing it with a regular file would spare the target but
    // still change what the user had there.
    QVERIFY(QFileInfo(linkPath).isSymLink());
}

void TestSafeWrites::saveGoesWhereTheSetlistWasRead_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("setlistName");
    QTest::newRow("extension in capitals") << "Gig.TXT"
                                           << "Gig";
    // On disk the name is an e followed by a combining accent, while the setlist's name has the
    // single letter é. A file name built from the setlist's name would differ in bytes and leave
    // two files.
    QTest::newRow("decomposed name")
        << QStringLiteral("Cafe\u0301.txt") << QStringLiteral("Caf\u00E9");
}

void TestSafeWrites::saveGoesWhereTheSetlistWasRead() {
    QFETCH(QString, fileName);
    QFETCH(QString, setlistName);
    TempFolder folder;
    folder.write(QStringLiteral("a.cho"), "{title: A}\n");
    folder.write(QStringLiteral("b.cho"), "{title: B}\n");
    folder.write(QStringLiteral("Setlists/") + fileName, "a\n");
    // Some file systems store a name in another form than the one given, and then there is no
    // difference left to test.
    if (!entries(folder.filePath(QStringLiteral("Setlists"))).contains(fileName)) {
        QSKIP("this file system changes such names itself");
    }

    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    SetlistPtr stored = data.getSetlist(setlistName);
    QCOMPARE(describe(stored->items), QStringList{"S:a.cho"});
    // A copy is edited, so the setlist held by the library stays as it was loaded.
    Setlist edited = *stored;
    edited.items.append(data.source.allSongs->items.last());
    QCOMPARE(setlist_store::saveSetlist(folder.path(), edited), 0);

    // Exactly one file, under its original spelling: the save has replaced it instead of adding
    // Gig.txt or a composed Café.txt beside it.
    QCOMPARE(entries(folder.filePath(QStringLiteral("Setlists"))), QStringList{fileName});
    QCOMPARE(data.loadFolder(folder.path()), 0);
    QCOMPARE(describe(data.getSetlist(setlistName)->items), (QStringList{"S:a.cho", "S:b.cho"}));
}

void TestSafeWrites::existingFilesAreFound_data() {
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("same name") << "Gig.txt"
                               << "Gig" << true;
    QTest::newRow("comment lines only") << "Notes.txt"
                                        << "Notes" << true;
    QTest::newRow("extension in capitals") << "Gig.TXT"
                                           << "Gig" << true;
    QTest::newRow("another name") << "Gig.txt"
                                  << "Gig 2" << false;
    QTest::newRow("another extension") << "Gig.md"
                                       << "Gig" << false;
    QTest::newRow("unusable name") << "Gig.txt"
                                   << "  " << false;
}

void TestSafeWrites::existingFilesAreFound() {
    QFETCH(QString, onDisk);
    QFETCH(QString, name);
    TempFolder folder;
    // In each case the file holds just a comment line, so being found cannot depend on its having
    // any songs.
    folder.write(QStringLiteral("Setlists/") + onDisk, "/only a comment\n");
    QTEST(setlist_store::setlistFileExists(folder.path(), name), "exists");
    // Without a library folder no name counts as existing, not even those found in the line above.
    QVERIFY(!setlist_store::setlistFileExists(QString(), name));
}

void TestSafeWrites::namesThatBrokeTheFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");  // "" when the name must save and load back
    // Qt reads a path that begins with a colon as one of its built-in resources, so such a name
    // must not be used as a path by itself.
    QTest::newRow("resource prefix") << ":Gig"
                                     << "";
    QTest::newRow("only a colon") << ":"
                                  << "";
#ifndef Q_OS_WIN
    // Left out on Windows, where a backslash separates folders; elsewhere it is an ordinary
    // character in a file name.
    QTest::newRow("backslash") << "AC\\DC"
                               << "";
#endif
    QTest::newRow("blank") << " "
                           << "A setlist name needs more than blank space";
    QTest::newRow("blanks and a tab") << " \t "
                                      << "A setlist name needs more than blank space";
    QTest::newRow("no-break space")
        << QStringLiteral("\u00A0") << "A setlist name needs more than blank space";
}

void TestSafeWrites::namesThatBrokeTheFiles() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    const QString before = QDir::currentPath();
    QTemporaryDir cwd;
    // An empty working folder reveals a save that resolved the name as a relative path.
    QDir::setCurrent(cwd.path());
    TempFolder folder;
    folder.write(QStringLiteral("a.cho"), "{title: A}\n");
    QString error;
    const int status = setlist_store::saveSetlist(folder.path(), gig(name), &error);
    // Restored before the first check, because a failing QCOMPARE returns at once and would leave
    // later tests in a folder that is about to be removed.
    QDir::setCurrent(before);
    // Nothing ever lands in the working folder.
    QCOMPARE(entries(cwd.path()), QStringList());
    if (!problem.isEmpty()) {
        QCOMPARE(status, -1);
        QCOMPARE(error, problem);
        // A refused name has to be turned down before anything is created, even the Setlists
        // folder.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Setlists"))));
        return;
    }
    QCOMPARE(status, 0);
    QCOMPARE(entries(folder.filePath(QStringLiteral("Setlists"))), QStringList{name + ".txt"});
    Library data;
    QCOMPARE(data.loadFolder(folder.path()), 0);
    // The name has to come back from the file name unchanged, for example ":Gig" from ":Gig.txt".
    QCOMPARE(data.getSetlistNames(), QStringList{name});
    // Saved back under its own name, it replaces its file rather than adding another.
    QCOMPARE(setlist_store::saveSetlist(folder.path(), *data.getSetlist(name)), 0);
    QCOMPARE(entries(folder.filePath(QStringLiteral("Setlists"))), QStringList{name + ".txt"});
}

QTEST_GUILESS_MAIN(TestSafeWrites)
#include "tst_safe_writes.moc"
