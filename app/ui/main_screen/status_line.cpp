/*
 * Shows how a library load is going and which files it could not read, in one row with a bar, one
 * text label and a Details link. loadStarted arms a short timer, and the bar appears only if that
 * timer runs out before loadFinished stops it. The loading text, the note about unread files and
 * the notes from showNote share the one label, and loadFinished hides it, so showSkippedFiles has
 * to be called after loadFinished. Live reloads reach the same note through the follower's
 * signals.
 */
#include "main_screen/status_line.h"

#include "session/session.h"
#include "widgets/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

namespace {

// A load that finishes sooner than this shows no progress at all, so quick loads don't flicker.
constexpr int kProgressDelayMs = 300;
// How long the note about unreadable files stays up.
constexpr int kStatusShownMs = 30000;

}  // namespace

StatusLine::StatusLine(Session& session, int height, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("statusLine"));
    setFixedHeight(height);
    auto* status = new QHBoxLayout(this);
    status->setContentsMargins(4, 0, 4, 0);
    status->setSpacing(8);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("loadProgress"));
    // With minimum and maximum both 0, Qt shows a busy indicator instead of a percentage.
    progressBar_->setRange(0, 0);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedSize(120, 6);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("statusText"));
    detailsLink_ = new QLabel(QStringLiteral("<a href=\"details\">Details</a>"), this);
    detailsLink_->setObjectName(QStringLiteral("skippedDetailsLink"));
    detailsLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    detailsLink_->setFocusPolicy(Qt::NoFocus);
    connect(detailsLink_, &QLabel::linkActivated, this, &StatusLine::showSkippedDetails);
    status->addWidget(progressBar_);
    status->addWidget(text_);
    status->addWidget(detailsLink_);
    status->addStretch(1);
    progressBar_->hide();
    text_->hide();
    detailsLink_->hide();

    progressDelay_ = new QTimer(this);
    progressDelay_->setSingleShot(true);
    progressDelay_->setInterval(kProgressDelayMs);
    connect(progressDelay_, &QTimer::timeout, this, &StatusLine::showLoadProgress);
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    hideTimer_->setInterval(kStatusShownMs);
    connect(hideTimer_, &QTimer::timeout, this, [this] {
        text_->hide();
        detailsLink_->hide();
    });

    // A live reload reads the folder as a full load does, and tells of files it could not read
    // the same way; only when they are others than before, or each change would repeat it.
    const auto showNewlySkipped = [this] {
        // The lists are compared in order: with a and b told of before, a reload that skips only b
        // counts as new and says "1 file could not be read".
        QStringList paths;
        for (const SkippedFile& file : session_.skippedFiles()) paths << file.path;
        if (paths == skippedShown_) return;
        // A visible link marks the text as the note about unread files; a note from showNote alone
        // leaves the link hidden and stays up.
        if (paths.isEmpty() && detailsLink_->isVisible()) {
            text_->hide();
            detailsLink_->hide();
        }
        // With an empty list this only clears skippedShown_, so the same files are told of again
        // if they fail later.
        showSkippedFiles();
    };
    connect(&session_.follower(), &LibraryFollower::reloaded, this, showNewlySkipped);
    connect(&session_.follower(), &LibraryFollower::reloadSkipped, this, showNewlySkipped);
}

void StatusLine::loadStarted(const QString& name) {
    loading_ = true;
    loadingName_ = name;
    // A timer left from an earlier note would otherwise hide the loading text partway through.
    hideTimer_->stop();
    text_->hide();
    detailsLink_->hide();
    progressDelay_->start();
}

void StatusLine::loadFinished() {
    loading_ = false;
    progressDelay_->stop();
    progressBar_->hide();
    text_->hide();
}

void StatusLine::showLoadProgress() {
    if (!loading_) return;
    progressBar_->show();
    text_->setText(QStringLiteral("Loading %1...").arg(loadingName_));
    text_->show();
}

void StatusLine::showSkippedFiles() {
    skippedShown_.clear();
    for (const SkippedFile& file : session_.skippedFiles()) skippedShown_ << file.path;
    const qsizetype count = session_.skippedFiles().size();
    if (count == 0) return;
    text_->setText(count == 1 ? QStringLiteral("1 file could not be read")
                              : QStringLiteral("%1 files could not be read").arg(count));
    text_->show();
    detailsLink_->show();
    hideTimer_->start();
}

// Starts no timer, and the returned text includes any earlier one; withdrawNote has to be given
// that whole text.
QString StatusLine::showNote(const QString& text) {
    // A note about the load may be up already; both stay readable.
    const QString shown = text_->isVisible() && !text_->text().isEmpty()
                              ? text_->text() + QStringLiteral(" \u00b7 ") + text
                              : text;
    text_->setText(shown);
    text_->setToolTip(shown);
    text_->show();
    return shown;
}

void StatusLine::withdrawNote(const QString& shown) {
    if (text_->text() == shown) text_->hide();
}

void StatusLine::showSkippedDetails() {
    FormDialog dialog(this, QStringLiteral("skippedFilesDialog"), QStringLiteral("Files not read"),
                      560);
    auto* list = new QPlainTextEdit(&dialog);
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (const SkippedFile& file : session_.skippedFiles()) {
        // One arg call fills both places in a single pass, so a "%2" inside a path is left as it
        // is.
        lines << QStringLiteral("%1: %2").arg(file.path, file.reason);
    }
    list->setPlainText(lines.join(QLatin1Char('\n')));
    dialog.addField(QStringLiteral("These files could not be read:"), list);
    dialog.addOkButton();
    dialog.resize(560, 320);
    dialog.exec();
    Q_EMIT dialogClosed();
}
