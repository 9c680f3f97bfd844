/*
 * Explains an empty library on top of the song table and offers the ways out of it. The panel is a
 * child of the table view's viewport and is driven by refresh(), which runs when the table's model
 * resets, when a load starts and when the viewport is resized. It works out its state afresh from
 * the session, the workspace's rows and the viewport's width, then fills or hides the panel. The
 * buttons for a folder and for the samples change and save the session's sources but load nothing:
 * they emit a signal and leave the loading to the receiver.
 */
#include "main_screen/empty_source_panel.h"

#include "library/source_folder.h"
#include "session/sample_songs.h"
#include "style/palette.h"
#include "style/style.h"
#include "tables/song_tables.h"
#include "widgets/widgets.h"

#include <QAbstractItemView>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kTextWidth = 340;  // lines longer than this are hard to take in at a glance

QPushButton* panelButton(const QString& text, const QString& objectName, bool primary,
                         QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    // Reached with Tab, but a click does not take the keyboard focus away from where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFont(style::bodyFont(11));
    // The filled button has no border and 7px of padding above and below; the outlined one has 6px
    // plus a 1px border, so both come out equally high.
    button->setStyleSheet(palette::sheet(
        primary ? QStringLiteral("QPushButton { background: $blue700; color: white; border: none;"
                                 " border-radius: 16px; padding: 7px 18px; }"
                                 "QPushButton:hover { background: $blue800; }"
                                 "QPushButton:pressed { background: $blue900; }")
                : QStringLiteral("QPushButton { background: white; color: $blue700;"
                                 " border: 1px solid $grey500; border-radius: 16px;"
                                 " padding: 6px 18px; }"
                                 "QPushButton:hover { background: $blue50; }")));
    return button;
}

}  // namespace

// The hint line must already carry its normal text here: rowsHint_ keeps that text, and refresh()
// puts it back whenever there is no message to show.
EmptySourcePanel::EmptySourcePanel(SongTable& table, QLabel& hintLine, Workspace& workspace,
                                   Session& session, const PlatformServices& platform)
    : QWidget(table.view()->viewport()),
      table_(table),
      hintLine_(hintLine),
      workspace_(workspace),
      session_(session),
      platform_(platform),
      rowsHint_(hintLine.text()) {
    setObjectName(QStringLiteral("emptySourcePanel"));

    // Labels take the column's whole width (so wrapped lines get the height they need); the
    // side margins keep the column narrow on a wide table.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    // One part of the spare height goes above the content and two parts below: of 300 spare
    // pixels, 100 and 200. The block therefore sits a little above the middle.
    column->addStretch(1);

    auto* icon = new QLabel(this);
    icon->setPixmap(
        style::materialIcon(QStringLiteral("library_music"), style::kSubtleText).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("emptyHeading"));
    QFont headingFont = style::titleFont(14);
    headingFont.setBold(true);
    heading_->setFont(headingFont);
    heading_->setWordWrap(true);
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(heading_);

    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("emptyText"));
    text_->setFont(style::bodyFont(11));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignCenter);
    QPalette pal = text_->palette();
    pal.setColor(QPalette::WindowText, style::kSubtleText);
    text_->setPalette(pal);
    column->addWidget(text_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    chooseButton_ = panelButton(QStringLiteral("Choose song folder\u2026"),
                                QStringLiteral("chooseSongFolderButton"), true, this);
    samplesButton_ = panelButton(QStringLiteral("Open sample songs"),
                                 QStringLiteral("openSamplesButton"), false, this);
    settingsButton_ =
        panelButton(QStringLiteral("Settings"), QStringLiteral("openSettingsButton"), false, this);
    buttons->addWidget(chooseButton_);
    buttons->addWidget(samplesButton_);
    buttons->addWidget(settingsButton_);
    buttons->addStretch(1);
    column->addSpacing(4);
    column->addLayout(buttons);
    column->addStretch(2);

    connect(chooseButton_, &QPushButton::clicked, this, &EmptySourcePanel::chooseFolder);
    connect(samplesButton_, &QPushButton::clicked, this, &EmptySourcePanel::openSamples);
    connect(settingsButton_, &QPushButton::clicked, this, &EmptySourcePanel::settingsRequested);

    // Every redraw of the window resets the table's model; a load starting empties nothing yet
    // but makes the message stale.
    connect(table.model(), &QAbstractItemModel::modelReset, this, &EmptySourcePanel::refresh);
    connect(&session, &Session::loadStarted, this, &EmptySourcePanel::refresh);
    // Resizes of the viewport reach the panel through eventFilter().
    parentWidget()->installEventFilter(this);
    // Comes last because it uses the labels and buttons made above.
    refresh();
}

void EmptySourcePanel::refresh() {
    // An empty table is not enough: while a load runs, or when the library has songs that the
    // table is not listing, the panel stays away.
    const bool empty = !session_.isLoading() && workspace_.songRows().isEmpty() &&
                       session_.getAllSongs()->items.isEmpty();
    // A long path without blanks cannot wrap: it is cut in the middle to the column's width,
    // and the whole of it is in the tooltip.
    const QString path = QDir::toNativeSeparators(session_.currentSourcePath);
    // The 32 is the two 16-pixel side margins that fitToArea() keeps at least. A viewport 300 wide
    // gives 268, one 1000 wide gives 340; below 112 the floor of 80 in the next statement takes
    // over.
    const int column = qMin(kTextWidth, parentWidget()->width() - 32);
    const QString shownPath =
        QFontMetrics(heading_->font()).elidedText(path, Qt::ElideMiddle, qMax(80, column));
    // Even an empty library may yield no message, so the rest goes by the message and not by
    // `empty`.
    const std::optional<EmptyLibraryMessage> message =
        empty ? emptyLibraryMessage(session_.folderState(), shownPath) : std::nullopt;
    hintLine_.setText(message ? sourceHint() : rowsHint_);
    if (!message) {
        hide();
        return;
    }
    heading_->setText(message->heading);
    heading_->setToolTip(path);
    text_->setText(message->text);
    // The samples and settings buttons exclude each other. Without the platform's folder service
    // the samples button stays hidden even when samples are the offer.
    const bool samples = message->offer == EmptyLibraryMessage::Offer::samples;
    samplesButton_->setVisible(samples && platform_.folders);
    settingsButton_->setVisible(!samples);
    chooseButton_->setVisible(platform_.folderChooser);
    // Fitted before it is shown, so the panel appears at the viewport's current size.
    fitToArea();
    show();
}

void EmptySourcePanel::fitToArea() {
    const QRect area = parentWidget()->rect();
    // A viewport 1000 wide gets margins of 330, leaving the text 340. One 360 wide would get 10,
    // so the minimum of 16 applies and leaves 328, the same width refresh() shortens the path to.
    const int side = qMax(16, (area.width() - kTextWidth) / 2);
    layout()->setContentsMargins(side, 16, side, 16);
    setGeometry(area);
}

// Climbs one level per round until a folder exists: for /music/gigs/summer with only /music
// present, that takes two steps up.
QString EmptySourcePanel::chooserStart() const {
    QString folder = session_.currentSourcePath;
    while (!folder.isEmpty()) {
        if (QFileInfo(folder).isDir()) return folder;
        const QString parent = QFileInfo(folder).path();
        // The root is its own parent, and a bare relative name has "." as its path; without these
        // two stops the loop would not end, or would settle on the working directory.
        if (parent == folder || parent == QStringLiteral(".")) break;
        folder = parent;
    }
    return QDir::homePath();
}

void EmptySourcePanel::chooseFolder() {
    if (!platform_.folderChooser) return;
    const std::optional<QString> folder = platform_.folderChooser->chooseFolder(chooserStart());
    // A cancelled chooser or an empty path leaves the source as it was.
    if (!folder || folder->isEmpty()) return;
    // Stored and saved before the signal, so a receiver that loads from the session finds the new
    // folder.
    session_.setCurrentSourceFolder(*folder);
    session_.saveSettings();
    Q_EMIT sourceFolderChanged();
}

void EmptySourcePanel::openSamples() {
    if (!platform_.folders) return;
    const SampleCopy copy = copySampleSongs(platform_.folders->installedSamplesFolder(),
                                            platform_.folders->documentsFolder());
    // A non-empty error text is the sign of failure; no source is added then and nothing is
    // switched.
    if (!copy.error.isEmpty()) {
        FormDialog::showMessage(window(), QStringLiteral("samplesFailedMessage"),
                                QStringLiteral("Sample songs not opened"), copy.error);
        return;
    }
    // The returned name goes into the signal, not the literal "Samples", because a source that
    // already points to this folder may be called something else.
    const QString name = session_.addFolderSource(copy.folder, QStringLiteral("Samples"));
    session_.saveSettings();
    Q_EMIT switchSourceRequested(name);
}

bool EmptySourcePanel::eventFilter(QObject* watched, QEvent* event) {
    // A full refresh() and not just fitToArea(), since the shortened path depends on the width
    // too. A hidden panel can skip this: it is fitted when refresh() next shows it. The event is
    // passed on, so the viewport still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) refresh();
    return QWidget::eventFilter(watched, event);
}
