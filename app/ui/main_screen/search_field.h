#pragma once

// The search above the song table: a field that narrows the list shown there as the user types,
// and how many of the list's rows match. The query itself lives in Workspace, so it
// outlasts list switches and reloads; this widget shows it and reports what the user asks for.

#include <QWidget>

class Workspace;
class QKeyEvent;
class QLabel;
class QLineEdit;

class SearchField : public QWidget {
    Q_OBJECT
public:
    // Ctrl+F (Cmd+F on macOS) focuses the field while `shortcutScope` or a child of it has the
    // focus.
    SearchField(Workspace& workspace, QWidget* shortcutScope, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QLabel* countLabel() const { return count_; }

    // Shows the workspace's query and the count of matching rows again.
    void refresh();
    // Focuses the field with its text selected, so typing replaces the query.
    void focusAndSelect();
    // Starts a new search with `text` (a key typed in the song table) and focuses the field.
    void startWith(const QString& text);

Q_SIGNALS:
    // The query changed and with it the song table's rows.
    void queryChanged();
    // Down in the field: on to the table's first row.
    void downPressed();
    // RETURN in the field: add what is selected, or the one match.
    void returnPressed();
    // A key the field leaves to the window: Escape with no query.
    void keyPassedOn(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged(const QString& text);

    // Whether Undo and Redo belong to the setlist: it has changed since the user last typed here.
    bool setlistChangedSinceTyping() const;

    Workspace& workspace_;
    quint64 stepsWhenTyped_ = 0;  // workspace_.setlistSteps() when the user last typed here
    QLineEdit* edit_ = nullptr;
    QLabel* count_ = nullptr;
};
