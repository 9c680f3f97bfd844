#pragma once

// The platform services on Qt: the main window, the desktop's URL handling and the folder dialog.

#include "platform/platform.h"

#include <QObject>
#include <QPointer>

class QMainWindow;

// The host's main window as the logic's window service. Close requests are held back with an
// event filter while the logic asks for it, so settings can be saved before the window goes.
class QtWindowService : public QObject, public WindowService {
    Q_OBJECT
public:
    explicit QtWindowService(QMainWindow& window, QObject* parent = nullptr);
    ~QtWindowService() override;

    void setPosition(const QPointF& position) override;
    void setSize(const QSizeF& size) override;
    void setMinimumSize(const QSizeF& size) override;
    void waitUntilReadyToShow(std::function<void()> ready) override;
    void show() override;
    void showMaximized() override;
    void focus() override;
    bool isMaximized() const override;
    bool isMinimized() const override;
    bool isFullScreen() const override;
    QSizeF size() const override;
    QPointF position() const override;
    void setPreventClose(bool prevent) override;
    void setCloseRequestHandler(std::function<void()> handler) override;
    void close() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QMainWindow> window_;
    const QObject* windowObject_;  // only ever compared, never used: it may be half destroyed
    bool preventClose_ = false;
    std::function<void()> closeHandler_;
};

// Opens addresses and files with the desktop's default application.
class DesktopUrlLauncher : public UrlLauncher {
public:
    bool canLaunch(const QUrl& url) const override;
    bool launch(const QUrl& url) override;
};

// The platform's folder dialog.
class DialogFolderChooser : public FolderChooser {
public:
    std::optional<QString> chooseFolder(const QString& startFolder) override;
};
