/*
 * Builds modal forms and draws labels that shorten their text to fit. A form is one vertical
 * layout created in the constructor, and each add call appends to its bottom, so call order is
 * screen order and the buttons belong last. The label keeps its full text and works out the
 * shortened form anew at each paint, from the width it has then.
 */
#include "main/widgets.h"

#include "main/style.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

FormDialog::FormDialog(QWidget* parent, const QString& objectName, const QString& title,
                       int minimumWidth)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setMinimumWidth(minimumWidth);
    // Border plus padding is 6px in both states (1 + 5, focused 2 + 4), so the text does not shift
    // when a field gains focus.
    setStyleSheet(QStringLiteral(
        "QLineEdit, QPlainTextEdit { border: 1px solid #9E9E9E; border-radius: 4px; padding: 5px;"
        " background: white; }"
        "QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid #1976D2; padding: 4px; }"));

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(24, 20, 24, 16);
    layout_->setSpacing(6);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogHeading"));
    heading->setFont(style::titleFont(15));
    layout_->addWidget(heading);
    layout_->addSpacing(8);
}

void FormDialog::addField(const QString& label, QWidget* field, QWidget* beside) {
    auto* caption = new QLabel(label, this);
    caption->setFont(style::bodyFont(10));
    QPalette pal = caption->palette();
    pal.setColor(QPalette::WindowText, style::kSubtleText);
    caption->setPalette(pal);
    // As buddy, the field takes the focus when a mnemonic in the caption is pressed.
    caption->setBuddy(field);
    layout_->addWidget(caption);
    if (beside) {
        auto* row = new QHBoxLayout;
        // Only the field stretches, so spare width goes to it and not to the widget beside it.
        row->addWidget(field, 1);
        row->addWidget(beside);
        layout_->addLayout(row);
    } else {
        layout_->addWidget(field);
    }
    layout_->addSpacing(6);
}

void FormDialog::addText(const QString& objectName, const QString& text) {
    auto* line = new QLabel(text, this);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    layout_->addWidget(line);
    layout_->addSpacing(6);
}

void FormDialog::addButtons(bool okOnReturn) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    for (QPushButton* button : {cancel, ok}) {
        // A button that takes the focus would otherwise become the one RETURN presses.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    ok->setDefault(okOnReturn);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout_->addSpacing(8);
    layout_->addLayout(row);
}

ElidedLabel::ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent)
    : QLabel(text, parent), mode_(mode) {}

// With QLabel's own minimum width a layout could not squeeze the label below its text, and nothing
// would be elided.
QSize ElidedLabel::minimumSizeHint() const {
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shownText(area.width()));
}

// Shortens only the part before the kept ending: at width 100 with an ending 30 wide, the head is
// elided into 70. Text that fits, or lacks that ending, takes the plain path.
QString ElidedLabel::shownText(int width) const {
    const QFontMetrics metrics = fontMetrics();
    const QString whole = text();
    if (keptEnding_.isEmpty() || !whole.endsWith(keptEnding_) ||
        metrics.horizontalAdvance(whole) <= width) {
        return metrics.elidedText(whole, mode_, width);
    }
    const QString head = whole.left(whole.size() - keptEnding_.size());
    // An ending wider than the label leaves the head no room, never a negative width.
    const int room = std::max(0, width - metrics.horizontalAdvance(keptEnding_));
    return metrics.elidedText(head, mode_, room) + keptEnding_;
}
