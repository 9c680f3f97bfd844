/*
 * Answers the program's questions about its surroundings through Qt: preferences in a QSettings
 * store, version and build strings fixed at compile time, and standard folders looked up afresh on
 * each call.
 */
#include "services/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QSettingsPreferenceStore::QSettingsPreferenceStore() : settings_(std::make_unique<QSettings>()) {}

QSettingsPreferenceStore::QSettingsPreferenceStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

// Checks for the key first, so that a preference that was never stored comes back as nullopt and
// not as an invalid QVariant.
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
    // writableLocation gives an empty string when it cannot determine the folder.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString StandardKnownFolders::installedSamplesFolder() const {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString dataDir = QStringLiteral(CORVELLE_DATADIR);
    // A relative data folder counts from the parent of the program's folder: with "share", a
    // program in /opt/app/bin looks in /opt/app/share/corvelle/examples.
    const QString shared = QDir::isAbsolutePath(dataDir)
                               ? dataDir + QStringLiteral("/corvelle/examples")
                               : programFolder.filePath(QStringLiteral("../") + dataDir +
                                                        QStringLiteral("/corvelle/examples"));
    // The first folder that exists wins. The second fits a macOS bundle, where Resources lies
    // beside the program's folder.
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
