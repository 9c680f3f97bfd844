#include "services/platform.h"

QSettingsPreferenceStore::QSettingsPreferenceStore() : settings_(std::make_unique<QSettings>()) {}

QSettingsPreferenceStore::QSettingsPreferenceStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

std::optional<QVariant> QSettingsPreferenceStore::value(const QString& key) const {
    if (!settings_->contains(key)) return std::nullopt;
    return settings_->value(key);
}

void QSettingsPreferenceStore::setValue(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
}

void QSettingsPreferenceStore::sync() { settings_->sync(); }

QString BuildAppInfo::version() const { return QStringLiteral(CORVELLE_VERSION); }

QString BuildAppInfo::buildNumber() const { return QStringLiteral(CORVELLE_BUILD_NUMBER); }
