#pragma once

// Tells when anything changes in a source folder: songs or setlists added, removed or renamed,
// by Corvelle or by anyone else (an editor, a sync client).
//
// Only the folder and its "Setlists" folder are watched, never the files in them: a library of
// any size costs two of the system's watches. Directory watches do not tell of a file written in
// place on every system (Linux reports only names that come and go), so whoever uses this also
// checks the files' stamps now and then (see LibraryFollower).
//
// The system's watcher lives on a thread of its own: on macOS, adding a watch (and every change)
// makes it look at each entry of the folder, which for a large library would hold up whichever
// thread owns it for seconds. Whoever owns a FolderWatcher never waits for it: requests go to
// that thread, and what the system answers comes back as queued calls, so watchCount() and
// notFollowedReason() tell of the last answer, a moment after watch() or rewatch().

#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>

class FolderWatcher : public QObject {
    Q_OBJECT
public:
    explicit FolderWatcher(QObject* parent = nullptr);
    // Waits for the watcher's thread to end: at most for the system call it is in.
    ~FolderWatcher() override;

    // Watches the folder and its "Setlists" folder; "" stops watching. Changes of the folder
    // watched before are not told after this, even those the system had already reported.
    void watch(const QString& folder);
    QString folder() const { return folder_; }

    // changed() comes once the folder has been quiet for `quietMs`, or `longestMs` after the
    // first change of a burst that never pauses, whichever is first.
    void setDelays(int quietMs, int longestMs);

    // At most this many watches are asked of the system; a folder past it counts as refused.
    // For trying out a system whose limit is reached; -1 (the default) is no limit of our own.
    // It holds from the next watch() or rewatch().
    void setWatchLimit(int limit) { watchLimit_ = limit; }

    // Watches again the folders the system stopped watching or refused: a folder removed and
    // made again, renamed away and back, or a "Setlists" folder that has come since.
    void rewatch();

    // How many watches the system holds for this folder, as it last told.
    int watchCount() const { return watchCount_; }
    // Folders that should be watched but the system refused, and why; empty when all are.
    QString notFollowedReason() const { return refusal_; }
    // The system has yet to answer the last watch() or rewatch().
    bool isPending() const { return answered_ != asked_; }

Q_SIGNALS:
    // Something changed in the folder; a burst of changes gives one signal.
    void changed();
    // The system refused to watch a folder (or watches it again: `reason` is then empty).
    void followingChanged(const QString& reason);

private:
    struct Engine;

    // Sends the watcher's thread what to watch: the folder anew, or what is missing of it.
    void ask(bool anew);
    // What the watcher's thread tells, each about the folder of `generation`.
    void watched(quint64 generation, quint64 request, int watches, const QString& refusal);
    void eventCame(quint64 generation, int watches);
    void fire();

    QString folder_;
    QTimer quiet_;
    QTimer longest_;
    int watchLimit_ = -1;
    QString refusal_;
    int watchCount_ = 0;

    // Counts the folders followed: what the thread tells of an older one is dropped.
    quint64 generation_ = 0;
    // The newest generation, read by the thread so that it skips what is asked of an older one
    // (a folder switched away from before its watch was even added).
    std::atomic<quint64> wanted_{0};
    quint64 asked_ = 0;
    quint64 answered_ = 0;

    QThread thread_;
    Engine* engine_ = nullptr;  // lives on thread_
};
