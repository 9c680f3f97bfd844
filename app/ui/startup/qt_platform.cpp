#include "startup/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMainWindow>
#include <QTimer>

QtWindowService::QtWindowService(QMainWindow& window, QObject* parent)
    : QObject(parent), window_(&window), windowObject_(&window) {
    window.installEventFilter(this);
}

QtWindowService::~QtWindowService() {
    if (window_) window_->removeEventFilter(this);
}

void QtWindowService::setPosition(const QPointF& position) {
    if (window_) window_->move(position.toPoint());
}

void QtWindowService::setSize(const QSizeF& size) {
    if (window_) window_->resize(size.toSize());
}

void QtWindowService::setMinimumSize(const QSizeF& size) {
    if (window_) window_->setMinimumSize(size.toSize());
}

void QtWindowService::waitUntilReadyToShow(std::function<void()> ready) {
    if (!ready) return;
    // The window is ready once the start-up that asked has put its screen in place; a queued
    // call runs after that, on the first turn of the event loop.
    QTimer::singleShot(0, this, std::move(ready));
}

void QtWindowService::show() {
    if (!window_) return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void QtWindowService::showMaximized() {
    if (!window_) return;
    window_->showMaximized();
    window_->raise();
    window_->activateWindow();
}

void QtWindowService::focus() {
    if (!window_) return;
    window_->activateWindow();
    if (QWidget* central = window_->centralWidget()) central->setFocus(Qt::ActiveWindowFocusReason);
}

bool QtWindowService::isMaximized() const {
    return window_ && window_->isMaximized();
}

bool QtWindowService::isMinimized() const {
    return window_ && window_->isMinimized();
}

bool QtWindowService::isFullScreen() const {
    return window_ && window_->isFullScreen();
}

// Position and size are those that setPosition and setSize take, so a stored geometry comes
// back as it was: the frame's top-left corner and the size of the content.
QSizeF QtWindowService::size() const {
    return window_ ? QSizeF(window_->size()) : QSizeF();
}

QPointF QtWindowService::position() const {
    return window_ ? QPointF(window_->pos()) : QPointF();
}

void QtWindowService::setPreventClose(bool prevent) {
    preventClose_ = prevent;
}

void QtWindowService::setCloseRequestHandler(std::function<void()> handler) {
    closeHandler_ = std::move(handler);
}

void QtWindowService::close() {
    if (window_) window_->close();
}

bool QtWindowService::eventFilter(QObject* watched, QEvent* event) {
    // The type first, and the window compared as the plain object it was installed on: while the
    // window is being destroyed its events still come here, and turning the watched pointer into
    // a QMainWindow then would be undefined.
    if (event->type() == QEvent::Close && preventClose_ && watched == windowObject_) {
        event->ignore();
        // The handler closes the window itself once it is done; it must not do that from inside
        // the close event that is being refused. It is looked up when the call runs, not copied
        // now: whoever set it may have withdrawn it (and gone) in the meantime.
        QTimer::singleShot(0, this, [this] {
            if (closeHandler_) closeHandler_();
        });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool DesktopUrlLauncher::canLaunch(const QUrl& url) const {
    return url.isValid() && !url.scheme().isEmpty();
}

bool DesktopUrlLauncher::launch(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

std::optional<QString> DialogFolderChooser::chooseFolder(const QString& startFolder) {
    const QString folder =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString(), startFolder);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}
