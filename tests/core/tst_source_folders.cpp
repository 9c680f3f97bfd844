// Where a source's folder comes from and what is said when it gives no songs: the folder's
// state after a scan, the empty library's message, sources made from folders and the name check
// of the source dialog, the user's copy of the sample songs and the command line.

#include "library/library.h"
#include "library/source_folder.h"
#include "session/command_line.h"
#include "session/sample_songs.h"
#include "session/session.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// Checks the path from a chosen folder to what the user sees: the scan's result and its message,
// the session's list of sources, the copied samples and the parsed command line. Most tests are
// tables, where a _data function adds the rows and the test of the same name fetches them. Qt Test
// runs init and cleanup around each row, but calls the _data function before the first init. The
// rows therefore hold relative names or markers, and the test bodies turn them into real paths.
// The metatype declarations let these types travel as table columns.
Q_DECLARE_METATYPE(FolderState)
Q_DECLARE_METATYPE(SourceEntry)
Q_DECLARE_METATYPE(CommandLine::Action)

class TestSourceFolders : public QObject {
    Q_OBJECT

private:
    // Set only between init and cleanup, so nothing may dereference it from a _data function.
    std::unique_ptr<TempFolder> temp;

    QString songFolder() const { return temp->filePath(QStringLiteral("songs")); }

private Q_SLOTS:
    void init() {
        // A new folder for each row keeps files written by one test, such as those under
        // Documents, out of the next.
        temp = std::make_unique<TempFolder>();
        // The single song here is the 1 that the "songs" row of the scan test expects.
        temp->write("songs/One.cho", "{title: One}\n");
        // A folder that exists and has a file in it, yet none that counts as a song.
        temp->write("empty/notes.md", "not a song\n");
        // Has a song's extension but is used as a folder path, so the scan and the command line
        // must look at what the path is.
        temp->write("file.cho", "{title: Loose}\n");
    }
    void cleanup() { temp.reset(); }

    // The scan says why it listed nothing, and the empty area turns that into words.
    void scanTellsWhyTheFolderGaveNoSongs_data() {
        QTest::addColumn<QString>("relative");  // "-" for no folder at all
        QTest::addColumn<FolderState>("state");
        QTest::addColumn<int>("songs");
        // %1 marks where the path goes; a heading without it is compared as it stands.
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("offersSamples");
        QTest::newRow("no folder set")
            << "-" << FolderState::notSet << 0 << "No song folder chosen yet" << true;
        QTest::newRow("missing") << "gone" << FolderState::missing << 0
                                 << "The folder \u201C%1\u201D does not exist" << false;
        QTest::newRow("a file") << "file.cho" << FolderState::notAFolder << 0
                                << "\u201C%1\u201D is a file, not a folder" << false;
        // "listed" means the folder could be read, not that it held songs, so this row has 0 songs
        // and still expects loadFolder to return 0.
        QTest::newRow("no song files")
            << "empty" << FolderState::listed << 0 << "No songs in \u201C%1\u201D" << true;
        // The message is worked out from state and path alone. It knows nothing of the song that
        // was found, so even here the heading says there are no songs.
        QTest::newRow("songs") << "songs" << FolderState::listed << 1
                               << "No songs in \u201C%1\u201D" << true;
    }
    void scanTellsWhyTheFolderGaveNoSongs() {
        QFETCH(QString, relative);
        QFETCH(FolderState, state);
        QFETCH(int, songs);
        QFETCH(QString, heading);
        QFETCH(bool, offersSamples);
        const QString path = relative == QLatin1String("-") ? QString() : temp->filePath(relative);
        Library data;
        // A new library starts as unknown, so the state checked after the load must have been set
        // by loadFolder.
        QCOMPARE(data.lastFolder, FolderState::unknown);
        // The result tells success from failure and is no song count: 0 for a listed folder, with
        // or without songs, and -1 for the other states.
        QCOMPARE(int(data.loadFolder(path)), state == FolderState::listed ? 0 : -1);
        QCOMPARE(data.lastFolder, state);
        QCOMPARE(int(data.source.allSongs->items.size()), songs);

        const std::optional<EmptyLibraryMessage> message = emptyLibraryMessage(state, path);
        // Must come before the lines that dereference the optional.
        QVERIFY(message);
        // QString::arg warns when the text has no place marker, so it is called only for headings
        // that contain %1.
        QCOMPARE(message->heading, heading.contains(QLatin1String("%1"))
                                       ? heading.arg(QDir::toNativeSeparators(path))
                                       : heading);
        QCOMPARE(message->offer == EmptyLibraryMessage::Offer::samples, offersSamples);
        QVERIFY(!message->text.isEmpty());
    }

    void unreadableFolderIsToldApart() {
        UnreadablePath blocked(songFolder());
        // Blocking may have no effect, for example for root on Unix, which reads folders whatever
        // their permissions. The test is then skipped, as the state it needs cannot be made.
        if (!blocked.blocked()) QSKIP("this system lets the test read every folder");
        Library data;
        data.loadFolder(songFolder());
        QCOMPARE(data.lastFolder, FolderState::unreadable);
        const std::optional<EmptyLibraryMessage> message =
            emptyLibraryMessage(data.lastFolder, songFolder());
        QCOMPARE(message->heading, QStringLiteral("The folder \u201C%1\u201D cannot be read")
                                       .arg(QDir::toNativeSeparators(songFolder())));
        // The folder is chosen and exists, so the way out offered is the settings, not the
        // samples.
        QCOMPARE(message->offer, EmptyLibraryMessage::Offer::settings);
    }

    void nothingToSayBeforeTheFirstLoad() {
        // The empty path alone does not decide: with notSet it gives a heading, with unknown it
        // gives no message.
        QVERIFY(!emptyLibraryMessage(FolderState::unknown, QString()));
    }

    // A folder becomes a source once: another spelling of a folder already listed finds its
    // source; a name another folder has gets a number.
    void foldersBecomeSources_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        QTest::newRow("new folder, free name") << "/music/new"
                                               << "New"
                                               << "New" << 3;
        // "Songs" and "Songs 2" are both taken, so the number goes on to 3 and the list grows from
        // two to three.
        QTest::newRow("new folder, taken name") << "/music/new"
                                                << "Songs"
                                                << "Songs 3" << 3;
        // The folder decides before the name does: "Other" is dropped, the existing name comes
        // back and the list stays at two.
        QTest::newRow("listed folder") << "/music/songs"
                                       << "Other"
                                       << "Songs" << 2;
        // "x/.." cancels out and the last slash falls away, which leaves /music/songs.
        QTest::newRow("listed folder, other spelling") << "/music/x/../songs/"
                                                       << "Other"
                                                       << "Songs" << 2;
    }
    void foldersBecomeSources() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(int, count);
        // Declared before the session so that it is destroyed after it.
        FakePlatform platform;
        Session session(platform.services());
        session.settings.sources = {{"Songs", "/music/songs"}, {"Songs 2", "/music/other"}};
        // The result is the name the folder is listed under, which may differ from the one asked
        // for.
        QCOMPARE(session.addFolderSource(folder, name), expected);
        QCOMPARE(int(session.settings.sources.size()), count);
    }

    // The chosen folder goes to the current source; without one in the list, a source named
    // after the folder is made current.
    void chosenFolderGoesToTheCurrentSource_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QList<SourceEntry>>("after");
        QTest::addColumn<QString>("currentAfter");
        // Only the folder changes; the source keeps its name and its place in the list.
        QTest::newRow("current source listed")
            << "Default" << QList<SourceEntry>{{"Default", "/picked/Band Songs"}, {"Gigs", "/g"}}
            << "Default";
        // "Gone" matches no entry, so a source named after the last part of the path is added at
        // the end. "Default" stays as it is, although its folder is empty.
        QTest::newRow("current source not listed")
            << "Gone"
            << QList<SourceEntry>{{"Default", ""},
                                  {"Gigs", "/g"},
                                  {"Band Songs", "/picked/Band Songs"}}
            << "Band Songs";
    }
    void chosenFolderGoesToTheCurrentSource() {
        QFETCH(QString, current);
        QFETCH(QList<SourceEntry>, after);
        QFETCH(QString, currentAfter);
        FakePlatform platform;
        Session session(platform.services());
        session.settings.sources = {{"Default", ""}, {"Gigs", "/g"}};
        session.settings.currentSource = current;
        session.setCurrentSourceFolder(QStringLiteral("/picked/Band Songs"));
        // Comparing whole lists also covers the order and the entries that must not change.
        QCOMPARE(session.settings.sources, after);
        QCOMPARE(session.settings.currentSource, currentAfter);
    }

    void sourceNameConflicts_data() {
        QTest::addColumn<QString>("name");
        // The name the source had before the edit; empty for a source that is still being added.
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("conflict");
        QTest::newRow("another source's name") << "Live"
                                               << "Studio" << true;
        QTest::newRow("its own name") << "Studio"
                                      << "Studio" << false;
        // An unchanged name passes even though a second entry has it too.
        QTest::newRow("own name shared with an older duplicate") << "Twice"
                                                                 << "Twice" << false;
        // Names are compared with case, so "live" and "Live" can stand side by side.
        QTest::newRow("case differs") << "live"
                                      << "Studio" << false;
        QTest::newRow("free name") << "New"
                                   << "Studio" << false;
        QTest::newRow("a new source's taken name") << "Live"
                                                   << "" << true;
    }
    void sourceNameConflicts() {
        QFETCH(QString, name);
        QFETCH(QString, edited);
        QFETCH(bool, conflict);
        FakePlatform platform;
        Session session(platform.services());
        session.settings.sources = {
            {"Live", "/l"}, {"Studio", "/s"}, {"Twice", "/1"}, {"Twice", "/2"}};
        // An empty reason means the name can be used; otherwise the text names the clash.
        const QString reason = session.sourceNameConflict(name, edited);
        QCOMPARE(!reason.isEmpty(), conflict);
        if (conflict) QVERIFY(reason.contains(name));
    }

    // The user's copy: everything the samples hold, writable, and never overwritten.
    void sampleSongsAreCopiedOnce() {
        TempFolder installed;
        installed.write("Song.cho", "{title: Song}\n");
        installed.write("Setlists/Gig.txt", "Song\n");
        // A plain QFile::copy hands on the permissions of its source, so a read-only sample tests
        // that the copy is made writable.
        QFile::setPermissions(installed.filePath("Setlists/Gig.txt"), QFileDevice::ReadOwner);
        // Not created by init, so the first copy has to make this folder as well.
        const QString documents = temp->filePath(QStringLiteral("Documents"));

        const SampleCopy first = copySampleSongs(installed.path(), documents);
        QCOMPARE(first.error, QString());
        QCOMPARE(first.folder, documents + QStringLiteral("/Corvelle sample songs"));
        QCOMPARE(temp->read("Documents/Corvelle sample songs/Song.cho"),
                 QByteArray("{title: Song}\n"));
        QVERIFY(QFileInfo(first.folder + QStringLiteral("/Setlists/Gig.txt")).isWritable());

        // The user edits a song; opening the samples again keeps the edit and brings back a
        // file that was deleted.
        temp->write("Documents/Corvelle sample songs/Song.cho", "{title: Mine}\n");
        QFile::remove(first.folder + QStringLiteral("/Setlists/Gig.txt"));
        // The target folder now exists, so each file is judged by itself: Song.cho is there and
        // stays as edited, Gig.txt is missing and is copied again.
        const SampleCopy second = copySampleSongs(installed.path(), documents);
        QCOMPARE(second.error, QString());
        QCOMPARE(temp->read("Documents/Corvelle sample songs/Song.cho"),
                 QByteArray("{title: Mine}\n"));
        QVERIFY(QFileInfo::exists(first.folder + QStringLiteral("/Setlists/Gig.txt")));
        // The edit went into the copy alone; the installed sample still has its first text.
        QCOMPARE(installed.read("Song.cho"), QByteArray("{title: Song}\n"));
    }

    void sampleSongsThatCannotBeCopied_data() {
        QTest::addColumn<bool>("installed");
        // Name of a file written under Documents before the copy; empty for none.
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<QString>("error");
        QTest::newRow("not installed") << false << ""
                                       << "not installed";
        // The file has the very name the sample folder needs, so that folder cannot be made.
        QTest::newRow("a file in the way") << true << "Corvelle sample songs"
                                           << "is a file";
    }
    void sampleSongsThatCannotBeCopied() {
        QFETCH(bool, installed);
        QFETCH(QString, inTheWay);
        QFETCH(QString, error);
        const QString documents = temp->filePath(QStringLiteral("Documents"));
        if (!inTheWay.isEmpty()) temp->write("Documents/" + inTheWay, "x");
        // The songs from init serve as installed samples; "none" is a path that init does not
        // create.
        const QString samples = installed ? songFolder() : temp->filePath(QStringLiteral("none"));
        const SampleCopy copy = copySampleSongs(samples, documents);
        QVERIFY2(copy.error.contains(error), qPrintable(copy.error));
        // A failed copy gives no folder, so a caller cannot take a half-made one for a result.
        QCOMPARE(copy.folder, QString());
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("folder");  // relative to the temporary folder
        QTest::addColumn<QString>("text");    // a piece of what is printed
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << A::run << ""
                                 << "";
        // "@" marks a path inside the temporary folder: "@songs" is passed on as that folder's
        // full path followed by /songs.
        QTest::newRow("folder") << QStringList{"@songs"} << A::run << "songs"
                                << "";
        // The slash is gone from the parsed folder, which equals that of the row above.
        QTest::newRow("folder with a trailing slash") << QStringList{"@songs/"} << A::run << "songs"
                                                      << "";
        QTest::newRow("help") << QStringList{"--help"} << A::help << ""
                              << "Usage: corvelle";
        QTest::newRow("short help") << QStringList{"-h"} << A::help << ""
                                    << "[FOLDER]";
        // The missing folder comes first and would be an error by itself, yet help is still the
        // action.
        QTest::newRow("help wins over a bad folder")
            << QStringList{"@gone", "--help"} << A::help << ""
            << "Usage: corvelle";
        // The compiler joins the two adjacent literals, so CORVELLE_VERSION has to be a string
        // literal.
        QTest::newRow("version") << QStringList{"--version"} << A::version << ""
                                 << "Corvelle " CORVELLE_VERSION;
        QTest::newRow("missing folder") << QStringList{"@gone"} << A::error << ""
                                        << "no such folder";
        QTest::newRow("a file") << QStringList{"@file.cho"} << A::error << ""
                                << "not a folder";
        // Both folders exist, so only their number can cause the error.
        QTest::newRow("two folders") << QStringList{"@songs", "@empty"} << A::error << ""
                                     << "at most one folder";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << A::error << ""
                                        << "frobnicate";
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, folder);
        QFETCH(QString, text);
        // The program's name takes the first place, as in QCoreApplication::arguments().
        QStringList full{QStringLiteral("corvelle")};
        for (const QString& argument : std::as_const(arguments)) {
            full << (argument.startsWith(u'@') ? temp->filePath(argument.mid(1)) : argument);
        }
        const CommandLine parsed = parseCommandLine(full);
        QCOMPARE(parsed.action, action);
        // Rows that end in help, version or an error expect no folder, even when one was given.
        QCOMPARE(parsed.folder, folder.isEmpty() ? QString() : temp->filePath(folder));
        // Every string contains the empty one, so rows without a text leave the output unchecked.
        QVERIFY2(parsed.text.contains(text), qPrintable(parsed.text));
    }

    // A relative folder is taken from the working folder.
    void commandLineFolderRelativeToWorkingFolder() {
        const QString before = QDir::currentPath();
        QDir::setCurrent(temp->path());
        const CommandLine parsed =
            parseCommandLine({QStringLiteral("corvelle"), QStringLiteral("songs")});
        // The working folder belongs to the whole process. It is put back before the comparison,
        // because a failing QCOMPARE returns at once and would leave later tests in the temporary
        // folder.
        QDir::setCurrent(before);
        QCOMPARE(parsed.folder, QFileInfo(songFolder()).absoluteFilePath());
    }
};

// Runs with a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestSourceFolders)
#include "tst_source_folders.moc"
