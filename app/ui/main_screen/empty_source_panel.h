#pragma once

// What the song table's empty area shows when the current source gave no songs: why (no folder
// chosen yet, a folder that is missing or cannot be read, a folder without song files) and the
// way out: choosing a folder, opening the sample songs, or the settings. It lies over the table's
// row area, shows itself only while the library is empty, and also turns the hint line under
// the table into a word on what a source is.

#include "platform/platform.h"
#include "session/session.h"
#include "workspace/workspace.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class SongTable;

class EmptySourcePanel : public QWidget {
    Q_OBJECT
public:
    EmptySourcePanel(SongTable& table, QLabel& hintLine, Workspace& workspace, Session& session,
                     const PlatformServices& platform);

    // Shows, fills or hides the panel from the loaded library and the table's rows.
    void refresh();

    // "Choose song folder…": the folder chooser; a chosen folder becomes the current source's
    // folder and is saved, then sourceFolderChanged asks for the load.
    void chooseFolder();
    // "Open sample songs": the user's own copy of the samples becomes the source "Samples"
    // (or whichever source already points there), then switchSourceRequested asks for it.
    void openSamples();

Q_SIGNALS:
    // The current source has a new folder; it wants loading, the setlist stays.
    void sourceFolderChanged();
    void switchSourceRequested(const QString& name);
    void settingsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the chooser starts: the source's folder, or the nearest folder above it that
    // exists, or the home folder.
    QString chooserStart() const;
    // Covers the row area, with the text in a column of readable width in the middle.
    void fitToArea();

    SongTable& table_;
    QLabel& hintLine_;
    Workspace& workspace_;
    Session& session_;
    PlatformServices platform_;
    QString rowsHint_;  // the hint line's text while the table has songs

    QLabel* heading_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* chooseButton_ = nullptr;
    QPushButton* samplesButton_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
};
