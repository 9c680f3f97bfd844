#include "platform/platform.h"

#include "library/library_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// QSettings reads its file whole and blocking: a pipe in its place would hang the start, a link
// to a device would fill the memory. What is not a regular file of a sensible size is set aside
// (renamed with a timestamp, as an unreadable kept setlist is) and the defaults apply.
void setAsideUnlessReadable(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return;
    if (info.isFile() && info.size() <= library_files::kMaxFileBytes) return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(path, path + QStringLiteral(".unreadable-") + stamp);
}

// The files QSettings reads for this user in the native format where that format is a file
// (not on Apple systems, whose preferences are kept by the system).
QStringList nativeSettingsFiles() {
#ifdef Q_OS_APPLE
    return {};
#else
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString organisation = QCoreApplication::organizationName();
    if (config.isEmpty() || organisation.isEmpty()) return {};
    return {config + u'/' + organisation + u'/' + QCoreApplication::applicationName() +
                QStringLiteral(".conf"),
            config + u'/' + organisation + QStringLiteral(".conf")};
#endif
}

std::unique_ptr<QSettings> guardedSettings() {
    for (const QString& path : nativeSettingsFiles()) setAsideUnlessReadable(path);
    return std::make_unique<QSettings>();
}

}  // namespace

QSettingsPreferenceStore::QSettingsPreferenceStore() : settings_(guardedSettings()) {}

QSettingsPreferenceStore::QSettingsPreferenceStore(const QString& iniFile)
    : settings_((setAsideUnlessReadable(iniFile),
                 std::make_unique<QSettings>(iniFile, QSettings::IniFormat))) {}

std::optional<QVariant> QSettingsPreferenceStore::value(const QString& key) const {
    if (!settings_->contains(key)) return std::nullopt;
    return settings_->value(key);
}

void QSettingsPreferenceStore::setValue(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
}

void QSettingsPreferenceStore::sync() {
    settings_->sync();
}

QString BuildAppInfo::version() const {
    return QStringLiteral(CORVELLE_VERSION);
}

QString BuildAppInfo::buildNumber() const {
    return QStringLiteral(CORVELLE_BUILD_NUMBER);
}

QString StandardKnownFolders::documentsFolder() const {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString StandardKnownFolders::installedSamplesFolder() const {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString dataDir = QStringLiteral(CORVELLE_DATADIR);
    const QString shared = QDir::isAbsolutePath(dataDir)
                               ? dataDir + QStringLiteral("/corvelle/examples")
                               : programFolder.filePath(QStringLiteral("../") + dataDir +
                                                        QStringLiteral("/corvelle/examples"));
    const QString candidates[] = {
        QDir::cleanPath(shared),
        QDir::cleanPath(programFolder.filePath(QStringLiteral("../Resources/examples"))),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isDir()) return candidate;
    }
    // Named in the message that tells the user the samples are missing.
    return candidates[0];
}

QString StandardKnownFolders::appDataFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString StandardKnownFolders::cacheFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}
