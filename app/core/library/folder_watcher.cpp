#include "library/folder_watcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QStringList>

#include <limits>

namespace {

// A sync client writes its files one after the other with short gaps; this much silence says
// it is done, and still feels immediate to someone who saved a song in an editor.
constexpr int kQuietMs = 350;
// A folder that never stops changing still shows what is there at least this often.
constexpr int kLongestMs = 2000;

// Past every generation a folder can have: the thread skips all that is still queued for it.
constexpr quint64 kClosing = std::numeric_limits<quint64>::max();

// Why the system would not watch a folder. It does not say, so the likely cause is named: a
// folder that cannot be read, or the system's limit on watched folders for this user.
QString refusalReason(const QString& folder) {
    const QString name = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isReadable()) {
        return QStringLiteral("\u201C%1\u201D is not followed: the folder cannot be read")
            .arg(name);
    }
    return QStringLiteral(
               "\u201C%1\u201D is not followed: the system allows no more followed folders. "
               "Changes show after a few seconds; Refresh Data reads the folder at once")
        .arg(name);
}

}  // namespace

// The watcher's side on its own thread. Everything it does runs there, the system's watcher
// included; the owner hears of it only through calls queued to the owner's thread, which the
// owner's destructor outlives (it waits for this thread to end).
struct FolderWatcher::Engine : QObject {
    explicit Engine(FolderWatcher& owner) : owner_(owner) {}

    // Drops the watches of the folder before, events still queued in the system's watcher
    // with them, and watches `folder` ("" watches nothing).
    void follow(quint64 generation, const QString& folder, int limit, quint64 request) {
        if (generation != owner_.wanted_.load()) return;
        delete system_;
        system_ = nullptr;
        generation_ = generation;
        folder_ = folder;
        if (!folder_.isEmpty()) {
            system_ = new QFileSystemWatcher(this);
            connect(system_, &QFileSystemWatcher::directoryChanged, this, &Engine::systemChanged);
        }
        watchFolders(generation, limit, request);
    }

    // Asks for a watch on each folder that exists and is not watched yet.
    void watchFolders(quint64 generation, int limit, quint64 request) {
        if (generation != owner_.wanted_.load() || generation != generation_) return;
        QString refusal;
        if (system_) {
            const QStringList watched = system_->directories();
            const QString setlists = QDir(folder_).filePath(QStringLiteral("Setlists"));
            for (const QString& path : {folder_, setlists}) {
                // A folder that is not there (yet) is not refused: it is asked for once it comes.
                if (watched.contains(path) || !QFileInfo(path).isDir()) continue;
                const bool allowed = limit < 0 || watchCount() < limit;
                if (allowed && system_->addPath(path)) continue;
                if (refusal.isEmpty()) refusal = refusalReason(path);
            }
        }
        QMetaObject::invokeMethod(
            &owner_,
            [owner = &owner_, generation, request, watches = watchCount(), refusal] {
                owner->watched(generation, request, watches, refusal);
            },
            Qt::QueuedConnection);
    }

private:
    int watchCount() const {
        return system_ ? int(system_->directories().size() + system_->files().size()) : 0;
    }

    void systemChanged() {
        // The count goes along: the system drops the watch of a folder that is removed.
        QMetaObject::invokeMethod(
            &owner_,
            [owner = &owner_, generation = generation_, watches = watchCount()] {
                owner->eventCame(generation, watches);
            },
            Qt::QueuedConnection);
    }

    FolderWatcher& owner_;
    QFileSystemWatcher* system_ = nullptr;
    quint64 generation_ = 0;
    QString folder_;
};

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    longest_.setSingleShot(true);
    longest_.setInterval(kLongestMs);
    connect(&quiet_, &QTimer::timeout, this, &FolderWatcher::fire);
    connect(&longest_, &QTimer::timeout, this, &FolderWatcher::fire);

    engine_ = new Engine(*this);
    engine_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("Folder watcher"));
    thread_.start();
}

FolderWatcher::~FolderWatcher() {
    wanted_.store(kClosing);
    // A thread that ends deletes what was left to it with deleteLater: the engine, and the
    // system's watcher with it, go on the thread they were made on.
    engine_->deleteLater();
    thread_.quit();
    thread_.wait();
}

void FolderWatcher::setDelays(int quietMs, int longestMs) {
    quiet_.setInterval(quietMs);
    longest_.setInterval(longestMs);
}

void FolderWatcher::watch(const QString& folder) {
    if (folder == folder_ && !folder.isEmpty()) {
        rewatch();
        return;
    }
    quiet_.stop();
    longest_.stop();
    folder_ = folder;
    ++generation_;
    wanted_.store(generation_);
    watchCount_ = 0;
    if (!refusal_.isEmpty()) {
        refusal_.clear();
        Q_EMIT followingChanged(refusal_);
    }
    ask(true);
}

void FolderWatcher::rewatch() {
    if (!folder_.isEmpty()) ask(false);
}

void FolderWatcher::ask(bool anew) {
    const quint64 request = ++asked_;
    QMetaObject::invokeMethod(
        engine_,
        [engine = engine_, anew, generation = generation_, folder = folder_, limit = watchLimit_,
         request] {
            if (anew) {
                engine->follow(generation, folder, limit, request);
            } else {
                engine->watchFolders(generation, limit, request);
            }
        },
        Qt::QueuedConnection);
}

void FolderWatcher::watched(quint64 generation, quint64 request, int watches,
                            const QString& refusal) {
    answered_ = request;
    if (generation != generation_) return;
    watchCount_ = watches;
    if (refusal != refusal_) {
        refusal_ = refusal;
        Q_EMIT followingChanged(refusal_);
    }
}

void FolderWatcher::eventCame(quint64 generation, int watches) {
    if (generation != generation_) return;
    watchCount_ = watches;
    quiet_.start();
    if (!longest_.isActive()) longest_.start();
}

void FolderWatcher::fire() {
    quiet_.stop();
    longest_.stop();
    // The system drops the watch of a folder that is removed or renamed; one under that name
    // again (the first save makes "Setlists") is another folder to watch.
    rewatch();
    Q_EMIT changed();
}
