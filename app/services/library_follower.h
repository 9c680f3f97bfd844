#pragma once

// Keeps the loaded library in step with its folder: when the folder changes, the library is
// read again in the background, reusing everything whose file has not changed, and installed
// when anything really differs.

#include "services/data_layer.h"
#include "services/folder_watcher.h"

#include <QObject>
#include <QString>

#include <memory>

class GlobalDataManager;

class LibraryFollower : public QObject {
    Q_OBJECT
public:
    explicit LibraryFollower(GlobalDataManager& gdm, QObject* parent = nullptr);
    ~LibraryFollower() override;

    FolderWatcher& watcher() { return watcher_; }

    // A full load has been installed: follow its folder (when the setting says so).
    void sourceInstalled();
    // Reads the current folder again now, reusing what has not changed; what a change in the
    // folder does after its pause.
    void reloadNow();
    // Whether a reload is being read or waits for one that is.
    bool isBusy() const { return running_ || pending_; }

Q_SIGNALS:
    // The library was read again and installed; `changes` says what differs from before.
    void reloaded(const LibraryChanges& changes);
    // A reload found nothing that differs (also when the only change was Corvelle's own save).
    void reloadSkipped();

private:
    struct Result;
    void finish(const std::shared_ptr<Result>& result);
    // Drops from the changes the setlists whose file holds just what the library already has:
    // files Corvelle wrote itself.
    void dropOwnWrites(LoadedLibrary& library) const;

    GlobalDataManager& gdm_;
    FolderWatcher watcher_;
    bool running_ = false;
    bool pending_ = false;

    struct Worker;
    std::shared_ptr<Worker> worker_;
};
