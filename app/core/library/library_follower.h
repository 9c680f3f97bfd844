#pragma once

// Keeps the loaded library in step with its folder: when the folder changes, the library is
// read again in the background, reusing everything whose file has not changed, and installed
// when anything really differs.

#include "library/folder_watcher.h"
#include "library/library.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class Session;

class LibraryFollower : public QObject {
    Q_OBJECT
public:
    explicit LibraryFollower(Session& session, QObject* parent = nullptr);
    ~LibraryFollower() override;

    FolderWatcher& watcher() { return watcher_; }

    // A full load has been installed: follow its folder (when the setting says so).
    void sourceInstalled();
    // Reads the current folder again now, reusing what has not changed; what a change in the
    // folder does after its pause.
    void reloadNow();
    // Whether a reload is being read or waits for one that is.
    bool isBusy() const { return running_ || pending_; }

    // How often the files' stamps are looked at, for changes the folder watches do not report
    // (a file written in place). 0, the default, adapts it to what a look costs.
    void setCheckInterval(int ms) { fixedCheckMs_ = ms; }

Q_SIGNALS:
    // The library was read again and installed; `changes` says what differs from before.
    void reloaded(const LibraryChanges& changes);
    // A reload found nothing that differs (also when the only change was Corvelle's own save).
    void reloadSkipped();

private:
    struct Result;
    void finish(const std::shared_ptr<Result>& result);
    // Looks at the stamps of the folder's files on a worker, and reloads when they are not
    // what the installed library was read from.
    void checkStamps();
    void stampsChecked(const ScanCachePtr& base, quint64 fingerprint, qint64 costMs);
    void scheduleCheck();
    void startWork();
    void workDone();
    // Drops from the changes the setlists whose file holds just what the library already has:
    // files Corvelle wrote itself.
    void dropOwnWrites(LoadedLibrary& library) const;

    Session& session_;
    FolderWatcher watcher_;
    bool running_ = false;
    bool pending_ = false;
    bool checking_ = false;
    QTimer checkTimer_;
    int fixedCheckMs_ = 0;
    qint64 lastCheckCostMs_ = 0;

    struct Worker;
    std::shared_ptr<Worker> worker_;
};
