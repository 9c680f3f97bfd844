#pragma once

// Tells when anything changes in a source folder: songs or setlists added, changed, removed or
// renamed, by Corvelle or by anyone else (an editor, a sync client).

#include <QObject>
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

    // Watches these files of the folder (again): files written since they were last read, new
    // ones or ones saved by replacing them.
    void watchFiles(const QStringList& paths);

Q_SIGNALS:
    // Something changed in the folder; a burst of changes gives one signal.
    void changed();

private:
    void onEvent();
    void fire();

    QString folder_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer quiet_;
    QTimer longest_;
};
