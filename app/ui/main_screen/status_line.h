#pragma once

// The line under the song table: the progress of a library load that takes a noticeable time,
// the note about files the load could not read (with their details), and notes of others. It
// keeps its height when empty, so that both tables end level.

#include <QStringList>
#include <QWidget>

class Session;
class QLabel;
class QProgressBar;
class QTimer;

class StatusLine : public QWidget {
    Q_OBJECT
public:
    StatusLine(Session& session, int height, QWidget* parent);

    // A load of the named source has started: progress shows if it is still running after a
    // moment. loadFinished takes the progress down.
    void loadStarted(const QString& name);
    void loadFinished();
    // Tells of the files the last load could not read, for a while; nothing when there are none.
    void showSkippedFiles();
    // A note beside a note about the load that may be up; returns the text shown. withdrawNote
    // hides it while it still shows `shown`.
    QString showNote(const QString& text);
    void withdrawNote(const QString& shown);

Q_SIGNALS:
    // The list of unread files has been closed: the keyboard goes back to the screen.
    void dialogClosed();

private:
    void showLoadProgress();
    void showSkippedDetails();

    Session& session_;
    QProgressBar* progressBar_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* detailsLink_ = nullptr;
    QStringList skippedShown_;  // the files the last note about unread files was about
    QTimer* progressDelay_ = nullptr;
    QTimer* hideTimer_ = nullptr;
    bool loading_ = false;
    QString loadingName_;
};
