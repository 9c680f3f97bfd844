#include "services/global_data.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <memory>

struct GlobalDataManager::Workers {
    QMutex mutex;
    QWaitCondition done;
    int running = 0;
};

GlobalDataManager::GlobalDataManager(const PlatformServices& platform, QObject* parent)
    : QObject(parent), platform_(platform), workers_(std::make_shared<Workers>()) {}

GlobalDataManager::~GlobalDataManager() {
    QMutexLocker lock(&workers_->mutex);
    while (workers_->running > 0) workers_->done.wait(&workers_->mutex);
    // Results already posted are discarded with this object's pending events.
}

void GlobalDataManager::initGlobals() {
    if (platform_.preferences) settings.load(*platform_.preferences);
    if (platform_.appInfo) {
        version =
            platform_.appInfo->version() + QStringLiteral(" b") + platform_.appInfo->buildNumber();
    }
    // Without this the "Show colors on startup" switch would have no effect at all.
    showColors = settings.startWithColors;
}

QString GlobalDataManager::sourcePath(const QString& name) const {
    QString path;
    for (const SourceEntry& entry : settings.sources) {
        if (entry.name == name) path = entry.path;
    }
    return path;
}

int GlobalDataManager::loadSource(const QString& name) {
    // Whatever a background load still brings in is older than this request.
    installedSerial_ = ++loadSerial_;
    const QString path = sourcePath(name);
    const int status = dataLayer.loadSource(path);
    settings.currentSource = name;
    currentSourcePath = path;
    saveSettings();
    return status;
}

void GlobalDataManager::startLoadSource(const QString& name) {
    const quint64 serial = ++loadSerial_;
    const QString path = sourcePath(name);
    Q_EMIT loadStarted(name);
    {
        QMutexLocker lock(&workers_->mutex);
        ++workers_->running;
    }
    QThreadPool::globalInstance()->start([this, workers = workers_, serial, name, path]() {
        auto library = std::make_shared<LoadedLibrary>(DataLayer::scanSource(path));
        QMetaObject::invokeMethod(
            this,
            [this, serial, name, path, library]() {
                finishLoad(serial, name, path, std::move(*library));
            },
            Qt::QueuedConnection);
        QMutexLocker lock(&workers->mutex);
        --workers->running;
        workers->done.wakeAll();
    });
}

void GlobalDataManager::finishLoad(quint64 serial, const QString& name, const QString& path,
                                   LoadedLibrary&& library) {
    // A newer request is on its way or already installed: installing this one would show a
    // folder the user has moved away from.
    if (serial != loadSerial_) return;
    installedSerial_ = serial;
    const int status = dataLayer.install(std::move(library));
    settings.currentSource = name;
    currentSourcePath = path;
    saveSettings();
    Q_EMIT sourceLoaded(name, status);
}

bool GlobalDataManager::isLoading() const {
    return installedSerial_ != loadSerial_;
}

SetlistPtr GlobalDataManager::getAllSongs() const {
    return dataLayer.source.allSongs;
}

SetlistPtr GlobalDataManager::getSetlist(const QString& name) const {
    return dataLayer.getSetlist(name);
}

SetlistPtr GlobalDataManager::getBook(const QString& name) const {
    return dataLayer.getBook(name);
}

void GlobalDataManager::saveSetlist(SetlistPtr setlist) {
    dataLayer.saveSetlist(std::move(setlist));
}

bool GlobalDataManager::setlistExists(const QString& name) const {
    return dataLayer.setlistExists(name);
}

QStringList GlobalDataManager::getSetlistNames() const {
    return dataLayer.getSetlistNames();
}

void GlobalDataManager::storeScreenToSettings() {
    const WindowService* window = platform_.window;
    if (!window) return;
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

void GlobalDataManager::saveSettings() {
    if (platform_.preferences) settings.save(*platform_.preferences);
}

QList<SourceEntry>& GlobalDataManager::getSources() {
    std::stable_sort(settings.sources.begin(), settings.sources.end(),
                     [](const SourceEntry& a, const SourceEntry& b) { return a.name < b.name; });
    return settings.sources;
}

bool GlobalDataManager::sourceExists(const QString& name) const {
    return std::any_of(settings.sources.cbegin(), settings.sources.cend(),
                       [&name](const SourceEntry& entry) { return entry.name == name; });
}

void GlobalDataManager::updateSource(const QString& name, const SourceEntry& entry) {
    for (SourceEntry& existing : settings.sources) {
        if (existing.name == name) {
            existing = entry;
            return;
        }
    }
}

void GlobalDataManager::deleteSource(const QString& name) {
    for (qsizetype i = 0; i < settings.sources.size(); ++i) {
        if (settings.sources[i].name == name) {
            settings.sources.removeAt(i);
            return;
        }
    }
}

namespace {

// Two spellings of one folder: the same path once cleaned, or the same real folder.
bool sameFolder(const QString& a, const QString& b) {
    if (QDir::cleanPath(a) == QDir::cleanPath(b)) return true;
    const QString realA = QFileInfo(a).canonicalFilePath();
    return !realA.isEmpty() && realA == QFileInfo(b).canonicalFilePath();
}

}  // namespace

QString GlobalDataManager::sourceNameConflict(const QString& name,
                                              const QString& editedName) const {
    // Keeping the edited entry's own name is always allowed, even where an older duplicate
    // already shares it.
    if (name == editedName || !sourceExists(name)) return QString();
    return QStringLiteral("Another source is already called \u201C%1\u201D.").arg(name);
}

QString GlobalDataManager::addFolderSource(const QString& folder, const QString& name) {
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

void GlobalDataManager::setCurrentSourceFolder(const QString& folder) {
    if (sourceExists(settings.currentSource)) {
        // sourcePath reads the last entry of a name, so every entry of it gets the folder.
        for (SourceEntry& entry : settings.sources) {
            if (entry.name == settings.currentSource) entry.path = folder;
        }
        return;
    }
    settings.currentSource = addFolderSource(folder, folderSourceName(folder));
}
