#pragma once

// Tells when anything changes in a source folder: songs or setlists added, removed or renamed,
// by Corvelle or by anyone else (an editor, a sync client).
//
// Only the folder and its "Setlists" folder are watched, never the files in them: a library of
// any size costs two of the system's watches. Directory watches do not tell of a file written in
// place on every system (Linux reports only names that come and go), so whoever uses this also
// checks the files' stamps now and then (see LibraryFollower).

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QFileSystemWatcher;

class FolderWatcher : public QObject {
    Q_OBJECT
public:
    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Watches the folder and its "Setlists" folder; "" stops watching.
    void watch(const QString& folder);
    QString folder() const { return folder_; }

    // changed() comes once the folder has been quiet for `quietMs`, or `longestMs` after the
    // first change of a burst that never pauses, whichever is first.
    void setDelays(int quietMs, int longestMs);

    // At most this many watches are asked of the system; a folder past it counts as refused.
    // For trying out a system whose limit is reached; -1 (the default) is no limit of our own.
    void setWatchLimit(int limit) { watchLimit_ = limit; }

    // Watches again the folders the system stopped watching or refused: a folder removed and
    // made again, renamed away and back, or a "Setlists" folder that has come since.
    void rewatch();

    // How many watches the system holds for this folder.
    int watchCount() const;
    // Folders that should be watched but the system refused, and why; empty when all are.
    QString notFollowedReason() const { return refusal_; }

Q_SIGNALS:
    // Something changed in the folder; a burst of changes gives one signal.
    void changed();
    // The system refused to watch a folder (or watches it again: `reason` is then empty).
    void followingChanged(const QString& reason);

private:
    void onEvent();
    void fire();
    QString setlistsFolder() const;
    // Asks for a watch on each folder that exists and is not watched yet.
    void watchFolders();

    QString folder_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer quiet_;
    QTimer longest_;
    int watchLimit_ = -1;
    QString refusal_;
};
