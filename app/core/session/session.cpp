#include "session/session.h"

#include "library/library_index.h"
#include "session/command_line.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

// Every scan still running in the process. A scan stuck on a stalled network folder never ends,
// so nothing waits for scans without a bound, and this count outlives everything (it is never
// destroyed) so that an abandoned scan can still sign off at exit.
struct RunningScans {
    QMutex mutex;
    QWaitCondition idle;
    int count = 0;
};

RunningScans& runningScans() {
    static auto* scans = new RunningScans;
    return *scans;
}

// How long the end of the program gives a running scan to finish before abandoning it.
constexpr int kScanGraceMs = 2000;

void waitBrieflyForScans() {
    Session::waitForScans(kScanGraceMs);
}

}  // namespace

// The manager as its scans see it: cleared when the manager goes, so no result is posted to it
// from then on.
struct Session::Owner {
    QMutex mutex;
    Session* manager = nullptr;
};

Session::Session(const PlatformServices& platform, QObject* parent)
    : QObject(parent),
      platform_(platform),
      follower_(std::make_unique<LibraryFollower>(*this)),
      owner_(std::make_shared<Owner>()),
      index_(platform.folders ? platform.folders->cacheFolder() : QString()) {
    owner_->manager = this;
    // A reload that found nothing to install may still have stamps the index lacks: a file
    // that has settled since, or Corvelle's own save of a setlist. A sync client filling the
    // folder brings a reload every few seconds, and each would write the whole index (6 MB at
    // 100,000 songs): the newest library is written once the timer is up instead. One that a
    // quit leaves unwritten costs the next start a read of the few files changed meanwhile.
    indexTimer_.setSingleShot(true);
    indexTimer_.setInterval(kIndexAfterReloadMs);
    connect(&indexTimer_, &QTimer::timeout, this, [this] { index_.keep(library.scanCache); });
    const auto keepIndexSoon = [this] {
        if (!indexTimer_.isActive()) indexTimer_.start();
    };
    connect(follower_.get(), &LibraryFollower::reloaded, this, keepIndexSoon);
    connect(follower_.get(), &LibraryFollower::reloadSkipped, this, keepIndexSoon);
    // Before the program's static data goes, give a scan that is nearly done the chance to end
    // cleanly; the manager itself is destroyed only after that data.
    static const bool registered = [] {
        qAddPostRoutine(waitBrieflyForScans);
        return true;
    }();
    Q_UNUSED(registered);
}

Session::~Session() {
    QMutexLocker lock(&owner_->mutex);
    owner_->manager = nullptr;
    // Results already posted are discarded with this object's pending events.
}

bool Session::waitForScans(int msecs) {
    RunningScans& scans = runningScans();
    QDeadlineTimer deadline(msecs);
    QMutexLocker lock(&scans.mutex);
    while (scans.count > 0) {
        if (!scans.idle.wait(&scans.mutex, deadline)) return scans.count == 0;
    }
    return true;
}

void Session::setLoadPreparer(std::function<void(const LoadedLibrary&)> prepare) {
    prepare_ = std::move(prepare);
}

void Session::setScanner(std::function<LoadedLibrary(const QString&)> scanner) {
    scanner_ = std::move(scanner);
}

void Session::initGlobals() {
    if (platform_.preferences) settings.load(*platform_.preferences);
    if (platform_.appInfo) {
        // The same words as --version, so a user reporting a fault can copy either.
        version = versionText(platform_.appInfo->version(), platform_.appInfo->buildNumber());
    }
    // Without this the "Show colors on startup" switch would have no effect at all.
    showColors = settings.startWithColors;
}

QString Session::sourcePath(const QString& name) const {
    QString path;
    for (const SourceEntry& entry : settings.sources) {
        if (entry.name == name) path = entry.path;
    }
    return path;
}

int Session::loadSource(const QString& name) {
    // Whatever a background load still brings in is older than this request.
    installedSerial_ = ++loadSerial_;
    const QString path = sourcePath(name);
    const int status = library.loadFolder(path);
    indexTimer_.stop();
    index_.keep(library.scanCache);
    settings.currentSource = name;
    currentSourcePath = path;
    saveSettings();
    follower_->sourceInstalled();
    return status;
}

void Session::startLoadSource(const QString& name, LoadReading reading) {
    const quint64 serial = ++loadSerial_;
    requestedName_ = name;
    const QString path = sourcePath(name);
    std::function<LoadedLibrary(const QString&)> scanner = scanner_;
    if (!scanner) {
        const QString indexFile =
            reading == LoadReading::changedFiles ? index_.fileFor(path) : QString();
        // The library held now, when it is of this folder, lends its records: the new library
        // shares those of unchanged songs instead of both being held in full meanwhile. Read on
        // the scan's thread, which is safe: a cache is never changed once built.
        ScanCachePtr held = library.scanCache;
        if (held && held->path != path) held.reset();
        scanner = [indexFile, held, reading](const QString& folder) {
            if (reading == LoadReading::everyFile) {
                return Library::scanSource(folder, held, Library::Reads::everyFile);
            }
            if (held) return library_index::scanWithIndex(folder, held);
            // Read on the scan's thread: at 100,000 songs the index is some megabytes.
            return library_index::scanWithIndex(folder, library_index::read(indexFile, folder));
        };
    }
    Q_EMIT loadStarted(name);
    {
        QMutexLocker lock(&runningScans().mutex);
        ++runningScans().count;
    }
    // A thread of its own rather than a pool's: a pool waits for its threads at exit, and a read
    // that never returns would then keep the program from ending.
    std::thread([owner = owner_, scanner = std::move(scanner), prepare = prepare_, serial, name,
                 path]() {
        auto library = std::make_shared<LoadedLibrary>(scanner(path));
        if (prepare) prepare(*library);
        {
            QMutexLocker lock(&owner->mutex);
            if (Session* manager = owner->manager) {
                QMetaObject::invokeMethod(
                    manager,
                    [manager, serial, name, path, library]() {
                        manager->finishLoad(serial, name, path, std::move(*library));
                    },
                    Qt::QueuedConnection);
            }
        }
        RunningScans& scans = runningScans();
        QMutexLocker lock(&scans.mutex);
        --scans.count;
        scans.idle.wakeAll();
    }).detach();
}

void Session::finishLoad(quint64 serial, const QString& name, const QString& path,
                         LoadedLibrary&& loaded) {
    // A newer request is on its way or already installed: installing this one would show a
    // folder the user has moved away from.
    if (serial != loadSerial_) return;
    installedSerial_ = serial;
    const int status = library.install(std::move(loaded));
    indexTimer_.stop();
    index_.keep(library.scanCache);
    settings.currentSource = name;
    currentSourcePath = path;
    saveSettings();
    follower_->sourceInstalled();
    Q_EMIT sourceLoaded(name, status);
}

bool Session::isLoading() const {
    return installedSerial_ != loadSerial_;
}

QString Session::loadTarget() const {
    return isLoading() ? requestedName_ : settings.currentSource;
}

SetlistPtr Session::getAllSongs() const {
    return library.source.allSongs;
}

SetlistPtr Session::getSetlist(const QString& name) const {
    return library.getSetlist(name);
}

SetlistPtr Session::getBook(const QString& name) const {
    return library.getBook(name);
}

void Session::saveSetlist(SetlistPtr setlist) {
    library.saveSetlist(std::move(setlist));
}

bool Session::setlistExists(const QString& name) const {
    return library.setlistExists(name);
}

QStringList Session::getSetlistNames() const {
    return library.getSetlistNames();
}

void Session::storeScreenToSettings() {
    const WindowService* window = platform_.window;
    if (!window) return;
    // Maximised comes back maximised; a minimised window (or one in full screen) is left as it
    // was before.
    if (!window->isMinimized() && !window->isFullScreen())
        settings.winMaximized = window->isMaximized();
    // A maximised, minimised or full-screen frame is not the size the user chose; keep the last
    // normal geometry instead.
    if (window->isMaximized() || window->isMinimized() || window->isFullScreen()) return;
    const QSizeF size = window->size();
    const QPointF position = window->position();
    settings.winX = position.x();
    settings.winY = position.y();
    settings.winHeight = size.height();
    settings.winWidth = size.width();
}

void Session::saveSettings() {
    if (platform_.preferences) settings.save(*platform_.preferences);
}

QList<SourceEntry>& Session::getSources() {
    std::stable_sort(settings.sources.begin(), settings.sources.end(),
                     [](const SourceEntry& a, const SourceEntry& b) { return a.name < b.name; });
    return settings.sources;
}

bool Session::sourceExists(const QString& name) const {
    return std::any_of(settings.sources.cbegin(), settings.sources.cend(),
                       [&name](const SourceEntry& entry) { return entry.name == name; });
}

namespace {

// Two spellings of one folder: the same path once cleaned, or the same real folder.
bool sameFolder(const QString& a, const QString& b) {
    if (QDir::cleanPath(a) == QDir::cleanPath(b)) return true;
    const QString realA = QFileInfo(a).canonicalFilePath();
    return !realA.isEmpty() && realA == QFileInfo(b).canonicalFilePath();
}

}  // namespace

void Session::updateSource(const QString& name, const SourceEntry& entry) {
    for (SourceEntry& existing : settings.sources) {
        if (existing.name == name) {
            const QString oldPath = existing.path;
            existing = entry;
            if (!sameFolder(oldPath, entry.path)) {
                Q_EMIT sourceRetired(name);
            } else if (entry.name != name) {
                Q_EMIT sourceRenamed(name, entry.name);
            }
            return;
        }
    }
}

void Session::deleteSource(const QString& name) {
    for (qsizetype i = 0; i < settings.sources.size(); ++i) {
        if (settings.sources[i].name == name) {
            settings.sources.removeAt(i);
            Q_EMIT sourceRetired(name);
            return;
        }
    }
}

QString Session::sourceNameConflict(const QString& name, const QString& editedName) const {
    // Keeping the edited entry's own name is always allowed, even where an older duplicate
    // already shares it.
    if (name == editedName || !sourceExists(name)) return QString();
    return QStringLiteral("Another source is already called \u201C%1\u201D.").arg(name);
}

QString Session::addFolderSource(const QString& folder, const QString& name) {
    for (const SourceEntry& entry : std::as_const(settings.sources)) {
        if (!entry.path.isEmpty() && sameFolder(entry.path, folder)) return entry.name;
    }
    QString unique = name;
    for (int number = 2; sourceExists(unique); ++number) {
        unique = name + QLatin1Char(' ') + QString::number(number);
    }
    settings.sources.append(SourceEntry{unique, folder});
    return unique;
}

void Session::setCurrentSourceFolder(const QString& folder) {
    if (sourceExists(settings.currentSource)) {
        const bool otherFolder = !sameFolder(sourcePath(settings.currentSource), folder);
        // sourcePath reads the last entry of a name, so every entry of it gets the folder.
        for (SourceEntry& entry : settings.sources) {
            if (entry.name == settings.currentSource) entry.path = folder;
        }
        if (otherFolder) Q_EMIT sourceRetired(settings.currentSource);
        return;
    }
    settings.currentSource = addFolderSource(folder, folderSourceName(folder));
}
