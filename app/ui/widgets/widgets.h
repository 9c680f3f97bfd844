#pragma once

// Widgets the screens share.

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QTimeEdit>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

// The form of every modal dialog: a heading that repeats the window title (sheets and some
// desktops show no title bar), each field under its label in an outlined box, and "Cancel" then
// "OK" at the bottom right. Cancel, Escape and closing the window reject. The window has a close
// button but no minimise or maximise button, and is wide enough for its title.
class FormDialog : public QDialog {
public:
    FormDialog(QWidget* parent, const QString& objectName, const QString& title,
               int minimumWidth = 420);

    // An error or information box in this form: the title as heading, the text, one "OK"
    // (objectName okButton). Returns once it is closed.
    static void showMessage(QWidget* parent, const QString& objectName, const QString& title,
                            const QString& text);

    // `field` under `label`; `beside`, when given, stands to the right of the field.
    void addField(const QString& label, QWidget* field, QWidget* beside = nullptr);
    // A line of plain text, such as a question.
    void addText(const QString& objectName, const QString& text);
    // "Cancel" and "OK" (objectNames cancelButton, okButton). With okOnReturn, RETURN in a
    // single-line field accepts the dialog; without, RETURN does nothing.
    void addButtons(bool okOnReturn);
    // One more answer, left of "Cancel" (after addButtons): the dialog closes with `result`.
    QPushButton* addAnswer(const QString& objectName, const QString& label, int result);
    // A single "OK" (objectName okButton) that RETURN presses, for boxes that only tell.
    void addOkButton();
    // OK is refused while `reason` gives a text: the text shows under `field` (objectName
    // "fieldError") and the field takes the focus. Typing in the field takes the text away.
    void refuseAcceptWhile(QWidget* field, std::function<QString()> reason);

    // Runs the checks of refuseAcceptWhile before closing.
    void accept() override;

private:
    struct Check {
        QWidget* field;
        QLabel* note;
        std::function<QString()> reason;
    };
    QVBoxLayout* layout_;
    QHBoxLayout* buttonRow_ = nullptr;
    QList<Check> checks_;
};

// A push button that cuts its label with an ellipsis to whatever width the layout gives it,
// so a long name never widens its column; text() stays the whole label, and the tooltip shows
// it while it is cut.
class ElidedButton : public QPushButton {
public:
    ElidedButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The room the label has beside the icon, inside the style's padding.
    int labelWidth() const;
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

// A time field (minutes and seconds, for instance) whose sections take typing as a time field
// should: the first digit typed into a section replaces it, the next ones join it, so "5" typed
// before the minutes of 3:30 gives 5:30, not 53:30. A click, a focus or moving to another
// section starts the section afresh; the arrows step it as before.
class SectionTimeEdit : public QTimeEdit {
public:
    explicit SectionTimeEdit(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool sectionFresh_ = true;
};

// A label that does something when clicked with the primary button, with the pointing hand over
// it to say so.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(std::function<void()> onClick, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};
