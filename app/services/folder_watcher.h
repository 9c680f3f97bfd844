#pragma once

// Tells when anything changes in a source folder: songs or setlists added, changed, removed or
// renamed, by Corvelle or by anyone else (an editor, a sync client).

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

    // Watches the folder, its "Setlists" folder and the files in both; "" stops watching.
    // Watching the same folder again picks up files that have come since.
    void watch(const QString& folder);
    QString folder() const { return folder_; }

    // changed() comes once the folder has been quiet for `quietMs`, or `longestMs` after the
    // first change of a burst that never pauses, whichever is first.
    void setDelays(int quietMs, int longestMs);

    // Watches these files of the folder (again): new ones, and ones saved by replacing them,
    // whose watch may still be on the file they replaced.
    void watchFiles(const QStringList& paths);

Q_SIGNALS:
    // Something changed in the folder; a burst of changes gives one signal.
    void changed();

private:
    void onFileEvent(const QString& path);
    void onEvent();
    void fire();
    // Watches again what the system stopped watching: files replaced, removed or renamed
    // away and back, and a "Setlists" folder that has come or come back since.
    void rewatch();
    QString setlistsFolder() const;

    QString folder_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer quiet_;
    QTimer longest_;
    QSet<QString> touched_;  // files with an event since the last signal
};
