#pragma once

// Fakes and fixtures shared by the tests.

#include "library/library.h"
#include "platform/platform.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// Preference store that lives in memory only.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;

    QHash<QString, QVariant> values;
    QStringList writeOrder;  // keys in the order they were written
};

class FakeAppInfo : public AppInfo {
public:
    QString version() const override { return versionText; }
    QString buildNumber() const override { return build; }

    QString versionText = QStringLiteral("1.4.0");
    QString build = QStringLiteral("12");
};

// Window that records what the logic asks of it.
class FakeWindowService : public WindowService {
public:
    void ensureInitialized() override { calls << QStringLiteral("ensureInitialized"); }
    void setPosition(const QPointF& p) override;
    void setSize(const QSizeF& s) override;
    void setMinimumSize(const QSizeF& s) override;
    void waitUntilReadyToShow(std::function<void()> ready) override;
    void show() override;
    void focus() override { calls << QStringLiteral("focus"); }
    bool isMaximized() const override { return maximized; }
    bool isMinimized() const override { return minimized; }
    bool isFullScreen() const override { return fullScreen; }
    QSizeF size() const override { return currentSize; }
    QPointF position() const override { return currentPosition; }
    void setPreventClose(bool prevent) override;
    void setCloseRequestHandler(std::function<void()> handler) override;
    void close() override;

    // Simulates the user closing the window.
    void requestClose();

    QStringList calls;
    QPointF currentPosition;
    QSizeF currentSize;
    QSizeF minimumSize;
    bool maximized = false;
    bool minimized = false;
    bool fullScreen = false;
    bool visible = false;
    bool preventClose = false;
    bool closed = false;
    std::function<void()> closeHandler;
};

class FakeUrlLauncher : public UrlLauncher {
public:
    bool canLaunch(const QUrl& url) const override;
    bool launch(const QUrl& url) override;

    QList<QUrl> launched;
    bool launchable = true;
};

class FakeFolderChooser : public FolderChooser {
public:
    std::optional<QString> chooseFolder(const QString& startFolder) override;

    QStringList startFolders;
    std::optional<QString> answer;
};

// A documents folder of its own (removed with the fake), so no test ever writes into the user's
// real one, and the sample library of the source tree.
class FakeKnownFolders : public KnownFolders {
public:
    FakeKnownFolders();
    QString documentsFolder() const override { return documents; }
    QString installedSamplesFolder() const override { return samples; }
    // Of this test's own, so nothing is ever kept in the user's data folder.
    QString appDataFolder() const override { return appData; }
    QString cacheFolder() const override { return cache; }

    QString documents;
    QString samples;
    QString appData;
    QString cache;

private:
    QTemporaryDir dir_;
};

// One set of fakes for every platform service.
struct FakePlatform {
    MemoryPreferenceStore preferences;
    FakeAppInfo appInfo;
    FakeWindowService window;
    FakeUrlLauncher urlLauncher;
    FakeFolderChooser folderChooser;
    FakeKnownFolders folders;

    PlatformServices services();
};

// One line per library entry, easy to compare and to read in a failure message:
// "S:<file name>" for a song, "D:<title>|<comment>" and "I:<title>|<comment>" for the others.
QString describe(const SetlistItemPtr& item);
QStringList describe(const QList<SetlistItemPtr>& items);

// A temporary source folder that tests fill with files.
class TempFolder {
public:
    TempFolder();
    QString path() const;
    QString filePath(const QString& relative) const;
    // Writes the bytes to the relative path, creating parent folders.
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// Puts a special file at `path` where a data file belongs: "pipe" (a FIFO, whose blocking read
// never ends) or "device" (a link to /dev/zero, endless). False where the system offers neither;
// the test should skip then.
bool placeSpecialFile(const QString& path, const QString& kind);

// Keeps this process from reading a file or listing a folder until restore() or destruction puts
// it back. Permissions do not stop root, whom CI runs the tests as, so where they fail on Linux a
// file is swapped for a link to /proc/self/mem: it opens, but reading from its start fails for
// every user. A folder is swapped for a link to the first process's /proc fdinfo folder, which
// only processes allowed to inspect that process may read; whether even root is kept out depends
// on the system. blocked() says whether it worked, as seen by a real open and read (for a folder,
// the readability check the loader makes); when it did not, the test has nothing to check and
// should skip.
class UnreadablePath {
public:
    explicit UnreadablePath(const QString& path);
    ~UnreadablePath();
    UnreadablePath(const UnreadablePath&) = delete;
    UnreadablePath& operator=(const UnreadablePath&) = delete;

    bool blocked() const { return how_ != How::None; }
    void restore();

private:
    enum class How { None, Permissions, FileLink, FolderLink };
    bool linkInPlace(const QString& target);

    QString path_;
    QFile::Permissions permissions_;
    QByteArray bytes_;  // a file's content while a link stands in its place
    QString aside_;     // where a folder waits while a link stands in its place
    How how_ = How::None;
};
