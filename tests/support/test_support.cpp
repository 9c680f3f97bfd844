#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

std::optional<QVariant> MemoryPreferenceStore::value(const QString& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return *it;
}

void MemoryPreferenceStore::setValue(const QString& key, const QVariant& value) {
    values.insert(key, value);
    writeOrder << key;
}

void FakeWindowService::setPosition(const QPointF& p) {
    calls << QStringLiteral("setPosition");
    currentPosition = p;
}

void FakeWindowService::setSize(const QSizeF& s) {
    calls << QStringLiteral("setSize");
    currentSize = s;
}

void FakeWindowService::setMinimumSize(const QSizeF& s) {
    calls << QStringLiteral("setMinimumSize");
    minimumSize = s;
}

void FakeWindowService::waitUntilReadyToShow(std::function<void()> ready) {
    calls << QStringLiteral("waitUntilReadyToShow");
    if (ready) ready();
}

void FakeWindowService::show() {
    calls << QStringLiteral("show");
    visible = true;
}

void FakeWindowService::setPreventClose(bool prevent) {
    calls << QStringLiteral("setPreventClose");
    preventClose = prevent;
}

void FakeWindowService::setCloseRequestHandler(std::function<void()> handler) {
    closeHandler = std::move(handler);
}

void FakeWindowService::close() {
    calls << QStringLiteral("close");
    closed = true;
    visible = false;
}

void FakeWindowService::requestClose() {
    if (preventClose) {
        if (closeHandler) closeHandler();
    } else {
        close();
    }
}

bool FakeUrlLauncher::canLaunch(const QUrl&) const {
    return launchable;
}

bool FakeUrlLauncher::launch(const QUrl& url) {
    launched << url;
    return launchable;
}

std::optional<QString> FakeFolderChooser::chooseFolder(const QString& startFolder) {
    startFolders << startFolder;
    return answer;
}

PlatformServices FakePlatform::services() {
    return PlatformServices{&preferences, &appInfo, &window, &urlLauncher, &folderChooser};
}

QString describe(const SetlistItemPtr& item) {
    if (item->isDivider) return QStringLiteral("D:") + item->title + u'|' + item->comment;
    if (item->isInstruction) return QStringLiteral("I:") + item->title + u'|' + item->comment;
    return QStringLiteral("S:") + item->fileName;
}

QStringList describe(const QList<SetlistItemPtr>& items) {
    QStringList out;
    for (const SetlistItemPtr& item : items) out << describe(item);
    return out;
}

TempFolder::TempFolder() {
    QVERIFY2(dir_.isValid(), "cannot create a temporary folder");
}

QString TempFolder::path() const {
    return dir_.path();
}

QString TempFolder::filePath(const QString& relative) const {
    return dir_.filePath(relative);
}

void TempFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString full = filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(full));
    file.write(bytes);
}

QByteArray TempFolder::read(const QString& relative) const {
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}
