#pragma once

// The working setlist of each source, kept in the application's data folder so that it survives
// closing, crashes and power cuts: one small JSON file per source, always replaced as a whole.
// Songs are kept by file name and found again in whatever library is loaded when the setlist
// comes back; a song whose file has gone comes back as the setlist line that named it.

#include "workspace/setlist_history.h"

#include <QByteArray>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>

namespace kept_setlist {

// The file's text for the setlist; `fileVersion` is the version of the setlist's own file the
// window had last loaded or saved (setlist_store::setlistFileVersion).
QByteArray toJson(const SetlistState& state, const QByteArray& fileVersion = {});
// The setlist the text describes, its songs looked up in `allSongs` by file name; nothing when the
// text is not a kept setlist, with the reason in *error. *fileVersion is "" when none was kept.
std::optional<SetlistState> fromJson(const QByteArray& json, const QList<SetlistItemPtr>& allSongs,
                                     QString* error = nullptr, QByteArray* fileVersion = nullptr);

}  // namespace kept_setlist

class KeptSetlistStore : public QObject {
    Q_OBJECT
public:
    // Keeps the files in `folder`; with an empty folder nothing is kept or restored. A change is
    // written `delayMs` after the last one before it, but never later than `maxWaitMs` after the
    // first change not yet written, however often changes follow; on a thread of its own.
    explicit KeptSetlistStore(const QString& folder, int delayMs = 400, int maxWaitMs = 1000,
                              QObject* parent = nullptr);
    // Writes what is still pending and waits for every write.
    ~KeptSetlistStore() override;

    struct Restored {
        enum class Status { nothing, restored, setAside };
        Status status = Status::nothing;
        SetlistState state;      // restored: the kept setlist
        QByteArray fileVersion;  // restored: the version of its file the window had seen
        QString asidePath;       // setAside: where the unreadable file now is ("" if it stayed put)
        QString reason;          // setAside: why it could not be read
        // Another run of Corvelle keeps this source's working setlist: this one shows it but
        // does not write it.
        bool keptElsewhere = false;
    };
    // The kept working setlist of `source`, its songs found in `allSongs`. A file that cannot be
    // read or understood is set aside: renamed with a timestamp, never deleted. From here on this
    // run writes the source's file, unless another run already does.
    Restored restore(const QString& source, const QList<SetlistItemPtr>& allSongs);

    // `state` is now the working setlist of `source`, and `fileVersion` the version of its file
    // the window has seen; it is written shortly.
    void keep(const QString& source, const SetlistState& state, const QByteArray& fileVersion = {});
    // Starts writing whatever is pending now.
    void flush();
    // Writes whatever is pending and waits until every write has finished.
    void finish();

    QString folder() const { return folder_; }
    // The file that keeps the setlist of `source`: a readable part of the name and a hash of all
    // of it, so names that differ only in case or in characters a file name cannot hold differ.
    QString filePath(const QString& source) const;

Q_SIGNALS:
    // A write failed; `reason` is in words for the user.
    void writeFailed(const QString& source, const QString& reason);

private:
    struct Pending {
        QString source;
        SetlistState state;
        QByteArray fileVersion;
    };
    QString setAside(const QString& path, QString* error);

    QString folder_;
    QTimer delay_;
    QTimer maxWait_;  // runs from the first change not yet written; a burst never restarts it
    std::optional<Pending> pending_;
    QThreadPool writer_;         // one thread, so writes land in the order they were made
    QSet<QString> notWritable_;  // sources whose unreadable file could not be moved away
    // The lock of each source whose file this run writes: only one run may, so that two windows
    // never overwrite each other's working setlist.
    std::map<QString, std::unique_ptr<QLockFile>> locks_;
    bool holds(const QString& source);
};
