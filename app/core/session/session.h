#pragma once

// The one facade through which the screens reach the loaded library and the settings.

#include "library/index_keeper.h"
#include "library/library.h"
#include "library/library_follower.h"
#include "platform/platform.h"
#include "session/chart_views.h"
#include "session/settings.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

// How a load reads the source folder.
enum class LoadReading {
    // Files unchanged since the library's index was kept are taken from it: start-up and
    // switching sources read only what changed meanwhile.
    changedFiles,
    // Every file is read again: the user asked for the folder to be read.
    everyFile,
};

class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(const PlatformServices& platform, QObject* parent = nullptr);
    ~Session() override;

    Library library;
    QString currentSourcePath;
    QString version;
    Settings settings;
    bool showColors = true;
    // The semitones each song's chart is moved by, for as long as the program runs.
    ChartViews chartViews;

    // Loads the settings and builds the version text ("Corvelle 1.4.0 (build 12)"). showColors
    // starts as settings.startWithColors.
    void initGlobals();

    // Loads the named source on the caller's thread and makes it current; saves the settings.
    int loadSource(const QString& name);
    // Loads the named source on a worker thread and installs it on this object's thread, then
    // emits sourceLoaded. When requests overlap, only the newest one is installed, so the library
    // always holds exactly one folder's content; a later loadSource also supersedes it. Either
    // reading gives the same library.
    void startLoadSource(const QString& name, LoadReading reading = LoadReading::changedFiles);
    // Whether the newest startLoadSource request has not been installed yet.
    bool isLoading() const;
    // The source that "the current source" means to the user: the one the newest request is
    // loading while it is not in yet, otherwise the current one. A refresh asked for during a
    // switch refreshes the source being switched to.
    QString loadTarget() const;
    // Waits up to msecs until no scan of any manager runs; whether none does.
    static bool waitForScans(int msecs);
    // Replaces the folder scan of startLoadSource (tests: a scan that never returns); it is
    // given no kept index.
    void setScanner(std::function<LoadedLibrary(const QString&)> scanner);
    // Work on a library that startLoadSource scanned, run on the scan's thread before the
    // library is handed over: what the window would otherwise do with it on its own thread
    // (the song table's rows of a big library). Null for none.
    void setLoadPreparer(std::function<void(const LoadedLibrary&)> prepare);
    // Files the last installed load skipped because they could not be read.
    const QList<SkippedFile>& skippedFiles() const { return library.lastSkipped; }

    // The folder of the named source; with duplicate names the last entry wins; "" for none.
    QString sourcePath(const QString& name) const;

    SetlistPtr getAllSongs() const;
    SetlistPtr getSetlist(const QString& name) const;
    SetlistPtr getBook(const QString& name) const;
    void saveSetlist(SetlistPtr setlist);
    bool setlistExists(const QString& name) const;
    QStringList getSetlistNames() const;

    // Copies the window geometry into the settings unless the window is maximised, minimised or
    // full screen.
    void storeScreenToSettings();
    // Writes the settings to the preference store.
    void saveSettings();

    QList<SourceEntry>& getSources();
    bool sourceExists(const QString& name) const;
    // Both tell what they change: sourceRetired or sourceRenamed.
    void updateSource(const QString& name, const SourceEntry& entry);
    void deleteSource(const QString& name);
    // Why the source dialog may not give an entry this name: another entry already has it (the
    // entry being edited, `editedName`, does not count; empty for a new one). "" when it is free.
    QString sourceNameConflict(const QString& name, const QString& editedName) const;
    // The source for this folder: an entry that already points there, or a new one named
    // `name`, followed by " 2", " 3"... when another folder has that name. Returns its name.
    QString addFolderSource(const QString& folder, const QString& name);
    // The chosen folder becomes the current source's folder; when the current source is not in
    // the list, a source named after the folder is added (or found) and made current.
    void setCurrentSourceFolder(const QString& folder);
    // The folder of the library now loaded: why it gave no songs, when it gave none.
    FolderState folderState() const { return library.lastFolder; }

    const PlatformServices& platform() const { return platform_; }

    // Keeps the library in step with changes in its folder.
    LibraryFollower& follower() { return *follower_; }
    // Keeps the index of each library loaded, for the next start.
    IndexKeeper& indexKeeper() { return index_; }
    // How long after a live reload its index is written, unless set otherwise: what the
    // reloads of that time bring is written together.
    static constexpr int kIndexAfterReloadMs = 10000;
    void setIndexDelay(int ms) { indexTimer_.setInterval(ms); }

Q_SIGNALS:
    void loadStarted(const QString& name);
    // A load requested with startLoadSource has been installed.
    void sourceLoaded(const QString& name, int status);
    // The name no longer stands for the library it stood for: the source was removed or given
    // another folder. Whatever was kept under the name belongs to that library.
    void sourceRetired(const QString& name);
    // A source was renamed and still reads the same folder.
    void sourceRenamed(const QString& from, const QString& to);

private:
    void finishLoad(quint64 serial, const QString& name, const QString& path,
                    LoadedLibrary&& library);

    PlatformServices platform_;
    std::unique_ptr<LibraryFollower> follower_;
    quint64 loadSerial_ = 0;       // serial of the newest requested load
    quint64 installedSerial_ = 0;  // serial of the load whose content the library holds
    QString requestedName_;        // source of the newest startLoadSource request

    // Shared with the scans, which post their result only while the manager is there. The
    // destructor does not wait for them: a read that never returns is abandoned.
    struct Owner;
    std::shared_ptr<Owner> owner_;
    std::function<void(const LoadedLibrary&)> prepare_;
    std::function<LoadedLibrary(const QString&)> scanner_;  // none: the usual scan
    IndexKeeper index_;
    QTimer indexTimer_;  // a live reload's index, written once the folder has had its time
};
