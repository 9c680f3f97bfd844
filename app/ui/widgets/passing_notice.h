#pragma once

// A short message that floats at the bottom of a widget for a few seconds, with an optional
// action, and never blocks anything underneath it.

#include <QFrame>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;

class PassingNotice : public QFrame {
    Q_OBJECT
public:
    // Floats over `host`, which it follows as it is resized.
    explicit PassingNotice(QWidget* host);

    // Shows the text; with an action label, a button that runs `action` and closes the notice.
    // A notice already showing is replaced.
    void showMessage(const QString& text, const QString& actionLabel = QString(),
                     std::function<void()> action = {});

    // The notice floats above `widget` (inside the host) rather than at the host's bottom, so
    // that it never covers it.
    void keepClearOf(QWidget* widget) { keepClear_ = widget; }

    QLabel* textLabel() const { return text_; }
    QPushButton* actionButton() const { return action_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void place();

    QLabel* text_ = nullptr;
    QPushButton* action_ = nullptr;
    QTimer hide_;
    std::function<void()> onAction_;
    QWidget* keepClear_ = nullptr;
};
