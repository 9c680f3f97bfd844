#pragma once

// The settings screen: display options and the list of sources on the left, the program's logo,
// version and links on the right. Every change goes straight into the in-memory Settings record;
// the main window saves it and reloads the current source once the page is closed.

#include "platform/platform.h"
#include "session/session.h"
#include "session/settings.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;
class QSlider;
class QTimeEdit;
class QVBoxLayout;

// An on/off switch: a rounded track with a sliding knob.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(Session& session, FolderChooser& folderChooser, UrlLauncher& urlLauncher,
                 QWidget* parent = nullptr);

    // The addresses behind the three links of the information panel; "" for a link the build
    // was not given, which is then not shown.
    static QString siteUrl();
    static QString helpUrl();
    static QString donateUrl();

    // Slider position (0..6) for a stored time around songs; values between or beyond the seven
    // steps go to the nearest one.
    static int sliderPosition(qint64 timeBetween);

    // Rebuilds everything that shows settings from the Settings record.
    void redraw();

    // One widget per source, in the order shown. Each holds children named "sourceTitle",
    // "sourceSubtitle", "editSourceButton" and "deleteSourceButton".
    const QList<QWidget*>& songRows() const { return rows_; }

    void createSource();
    void editSource(const QString& name, const QString& path);
    void deleteSource(const QString& name);
    // The modal source dialog; nothing when it is cancelled. With refuseTakenName, OK on a name
    // that another source already has (not `name`, the edited one) shows why under the field
    // instead of closing.
    std::optional<SourceEntry> getSourceInfo(const QString& title, const QString& name,
                                             const QString& path, bool refuseTakenName = false);

    // Opens the address when the launcher can; otherwise returns "Could not launch <address>".
    // The text is for the caller only and never shown.
    QString launchLink(const QString& address);

Q_SIGNALS:
    // The back arrow was pressed.
    void closed();

protected:
    // Keys stay on this page: the main window underneath must not act on them.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildTopBar();
    QWidget* buildLeftSide();
    QWidget* buildRightSide();
    QWidget* buildSourceRow(const SourceEntry& entry, bool active);

    Session& session_;
    FolderChooser& folderChooser_;
    UrlLauncher& urlLauncher_;

    QSlider* timeSlider_ = nullptr;
    QLabel* timeValue_ = nullptr;
    QTimeEdit* undatedEdit_ = nullptr;
    QList<std::pair<SwitchButton*, bool Settings::*>> switches_;
    QVBoxLayout* rowsLayout_ = nullptr;
    QList<QWidget*> rows_;
};
