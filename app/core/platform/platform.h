#pragma once

// Platform services the logic talks to. Each is a small interface so that the objects using it
// receive it from start-up, and tests can hand in a fake instead.

#include <QPointF>
#include <QSettings>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// Persistent key-value store for the settings.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // The stored value, or nothing when the key is absent.
    virtual std::optional<QVariant> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    // Pushes pending writes to permanent storage.
    virtual void sync() {}
};

// The real store: QSettings in the platform's native location.
class QSettingsPreferenceStore : public PreferenceStore {
public:
    QSettingsPreferenceStore();  // organisation and application name of QCoreApplication
    explicit QSettingsPreferenceStore(const QString& iniFile);
    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void sync() override;

private:
    std::unique_ptr<QSettings> settings_;
};

// Version text and build number of the running program.
class AppInfo {
public:
    virtual ~AppInfo() = default;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};

// The real form: the numbers the build was configured with.
class BuildAppInfo : public AppInfo {
public:
    QString version() const override;
    QString buildNumber() const override;
};

// The main window as the logic sees it: geometry, visibility and the close handshake.
class WindowService {
public:
    virtual ~WindowService() = default;
    virtual void ensureInitialized() {}
    virtual void setPosition(const QPointF& position) = 0;
    virtual void setSize(const QSizeF& size) = 0;
    virtual void setMinimumSize(const QSizeF& size) = 0;
    // Calls ready once the window can be shown.
    virtual void waitUntilReadyToShow(std::function<void()> ready) = 0;
    virtual void show() = 0;
    // Shows the window maximised, as the user left it.
    virtual void showMaximized() { show(); }
    virtual void focus() = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isFullScreen() const = 0;
    virtual QSizeF size() const = 0;
    virtual QPointF position() const = 0;
    // While held back, a close request is not carried out but reported to the handler.
    virtual void setPreventClose(bool prevent) = 0;
    virtual void setCloseRequestHandler(std::function<void()> handler) = 0;
    virtual void close() = 0;
};

// Opens addresses and files in the system's default application.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool canLaunch(const QUrl& url) const = 0;
    virtual bool launch(const QUrl& url) = 0;
};

// Lets the user pick a folder; starts at startFolder when it is not empty.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    virtual std::optional<QString> chooseFolder(const QString& startFolder) = 0;
};

// Folders the program reads from or offers to write into.
class KnownFolders {
public:
    virtual ~KnownFolders() = default;
    // Where the user keeps documents; "Open sample songs" puts its copy there.
    virtual QString documentsFolder() const = 0;
    // The sample library installed with the program (it may be missing).
    virtual QString installedSamplesFolder() const = 0;
    // Where the program keeps data of its own, such as the working setlist of each source; ""
    // keeps nothing.
    virtual QString appDataFolder() const = 0;
    // Where the program keeps what it can build again when it is gone, such as the index of each
    // library that spares reading every song at start-up; "" keeps nothing.
    virtual QString cacheFolder() const = 0;
};

// The real folders: the platform's documents folder (the home folder where there is none), and
// the samples beside the running program: <datadir>/corvelle/examples next to its bin folder on
// Linux and in a build tree, Resources/examples in a macOS bundle.
class StandardKnownFolders : public KnownFolders {
public:
    QString documentsFolder() const override;
    QString installedSamplesFolder() const override;
    QString appDataFolder() const override;  // the platform's application data location
    QString cacheFolder() const override;    // the platform's cache location
};

// What start-up hands to the services that need the platform.
// Keeps the display from blanking while the stage view is open. Qt has no portable way; where the
// platform gives none, there is no keeper and the view tells the performer to switch sleep off.
class ScreenKeeper {
public:
    virtual ~ScreenKeeper() = default;
    // Holds the screen awake (or lets it go); false when this platform cannot.
    virtual bool keepAwake(bool awake) = 0;
};

struct PlatformServices {
    PreferenceStore* preferences = nullptr;
    AppInfo* appInfo = nullptr;
    WindowService* window = nullptr;
    UrlLauncher* urlLauncher = nullptr;
    FolderChooser* folderChooser = nullptr;
    KnownFolders* folders = nullptr;
    ScreenKeeper* screenKeeper = nullptr;  // none where the platform cannot keep the screen on
};
