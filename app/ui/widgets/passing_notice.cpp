/*
 * Floats a short message over the bottom of its host and hides it after ten seconds. showMessage
 * fills the one notice, places it, raises it and starts the timer; the pointer entering stops the
 * timer, and leaving starts the full time again. Resizes of the host arrive through an event
 * filter and place the notice anew while it is visible.
 */
#include "widgets/passing_notice.h"

#include "style/palette.h"
#include "style/style.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Long enough to read the line and reach the button; the pointer resting on it keeps it.
constexpr int kShownMs = 10000;
// Also the least margin at each side; half of it separates the notice from the widget it keeps
// clear of.
constexpr int kBottomGap = 16;

}  // namespace

PassingNotice::PassingNotice(QWidget* host) : QFrame(host) {
    setObjectName(QStringLiteral("passingNotice"));
    setAutoFillBackground(true);
    setStyleSheet(palette::sheet(QStringLiteral(
        // By class: a notice given another name keeps the look.
        "PassingNotice { background: $notice; border-radius: 4px; }"
        "PassingNotice QLabel { color: white; }"
        "PassingNotice QPushButton { color: $blue200; background: transparent; border: none;"
        " font-weight: 600; padding: 4px 8px; }"
        "PassingNotice QToolButton { color: $grey400; background: transparent; border: none; }")));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 6, 6);
    row->setSpacing(8);
    text_ = new QLabel(this);
    text_->setFont(style::bodyFont(11));
    row->addWidget(text_, 1);
    action_ = new QPushButton(this);
    action_->setObjectName(QStringLiteral("passingNoticeAction"));
    action_->setCursor(Qt::PointingHandCursor);
    action_->setAutoDefault(false);
    // Clicking the notice must not take the keyboard focus from the widget being worked in.
    action_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(action_);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("\u2715"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setCursor(Qt::PointingHandCursor);
    row->addWidget(close);

    hide_.setSingleShot(true);
    hide_.setInterval(kShownMs);
    connect(&hide_, &QTimer::timeout, this, &QWidget::hide);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    connect(action_, &QPushButton::clicked, this, [this] {
        hide();
        // Taken out first: the action may show another notice.
        const std::function<void()> action = std::exchange(onAction_, {});
        if (action) action();
    });
    // A child gets no event of its own when its parent is resized, so the host's events are
    // watched.
    host->installEventFilter(this);
    hide();
}

void PassingNotice::showMessage(const QString& text, const QString& actionLabel,
                                std::function<void()> action) {
    text_->setText(text);
    action_->setText(actionLabel);
    action_->setVisible(!actionLabel.isEmpty());
    // Replaced even when empty, so that an earlier message's action cannot run from a later one.
    onAction_ = std::move(action);
    place();
    show();
    raise();
    hide_.start();
}

bool PassingNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
    return QFrame::eventFilter(watched, event);
}

void PassingNotice::enterEvent(QEnterEvent* event) {
    hide_.stop();
    QFrame::enterEvent(event);
}

void PassingNotice::leaveEvent(QEvent* event) {
    // Hiding under the pointer can also bring a leave event, and the timer has no use then.
    if (isVisible()) hide_.start();
    QFrame::leaveEvent(event);
}

void PassingNotice::place() {
    const QWidget* host = parentWidget();
    adjustSize();
    // At least 320 wide unless the host is too narrow: a hint of 250 in a host of 1000 gives 320
    // at x 340, and in a host of 300 gives 268 at x 16.
    const int width = std::min(std::max(sizeHint().width(), 320), host->width() - 2 * kBottomGap);
    resize(width, sizeHint().height());
    int bottom = host->height() - kBottomGap;
    if (keepClear_ && keepClear_->isVisible()) {
        // Mapped to the host because the widget may be nested deeper. In a host 600 high with that
        // widget at y 500, the notice's bottom edge goes to 492 instead of 584.
        bottom = std::min(bottom, keepClear_->mapTo(host, QPoint(0, 0)).y() - kBottomGap / 2);
    }
    move((host->width() - width) / 2, bottom - height());
}
