#pragma once

// The modal dialogs of Corvelle share one form: a heading that repeats the window title (sheets
// and some desktops show no title bar), each field under its label in an outlined box, and
// "Cancel" then "OK" at the bottom right. Cancel, Escape and closing the window reject.

#include <QDialog>
#include <QString>

class QPushButton;
class QVBoxLayout;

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
