#pragma once

// Widgets the screens share.

#include <QDialog>
#include <QLabel>
#include <QString>

class QVBoxLayout;

// The form of every modal dialog: a heading that repeats the window title (sheets and some
// desktops show no title bar), each field under its label in an outlined box, and "Cancel" then
// "OK" at the bottom right. Cancel, Escape and closing the window reject.
class FormDialog : public QDialog {
public:
    FormDialog(QWidget* parent, const QString& objectName, const QString& title,
               int minimumWidth = 420);

    // `field` under `label`; `beside`, when given, stands to the right of the field.
    void addField(const QString& label, QWidget* field, QWidget* beside = nullptr);
    // A line of plain text, such as a question.
    void addText(const QString& objectName, const QString& text);
    // "Cancel" and "OK" (objectNames cancelButton, okButton). With okOnReturn, RETURN in a
    // single-line field accepts the dialog; without, RETURN does nothing.
    void addButtons(bool okOnReturn);

private:
    QVBoxLayout* layout_;
};

// A one-line label that cuts its text with an ellipsis to whatever width the layout gives it,
// so a long name never widens the window. text() stays the whole text.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    // A text that ends in `ending` keeps it whole; only what comes before is cut.
    void setKeptEnding(const QString& ending) { keptEnding_ = ending; }
    // The text as it is painted at the given width.
    QString shownText(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode mode_;
    QString keptEnding_;
};
