#pragma once

// The chart of the song selected in the song table or the setlist (the one that had the
// keyboard focus last wins), read from its file when the selection moves to it, with the
// controls to move it to another key and to change its text size.

#include "chart/chart.h"

#include <QString>
#include <QWidget>

class ChartCanvas;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class Session;
class Workspace;
namespace chart_render {
class ChartLayout;
}

class ChartPane : public QWidget {
    Q_OBJECT
public:
    ChartPane(Workspace& workspace, Session& session, QWidget* parent = nullptr);

    // The two tables' views, whose keyboard focus decides which selection is shown.
    void followTables(QWidget* songView, QWidget* setlistView);
    // Shows the selected song's chart again; reads its file only when it is another song or
    // the file changed on disk.
    void refresh();

    // The song file shown ("" for none), the semitones it is moved by and the key shown.
    QString shownFile() const { return fileName_; }
    int semitones() const;
    QString shownKey() const;
    // The line under the chart: no chart text, a file that cannot be read, nothing selected.
    QString message() const;
    const chart_render::ChartLayout& chartLayout() const;

    void transposeBy(int semitones);
    void transposeTo(const QString& key);
    // Lyric size in pixels, kept in the settings.
    void changeTextSize(int delta);

private:
    void readSelected();
    void showChart();
    void applyTextSize();

    Workspace& workspace_;
    Session& session_;
    QWidget* songView_ = nullptr;
    QWidget* setlistView_ = nullptr;
    bool setlistFocused_ = false;

    QString fileName_;
    QString path_;
    qint64 size_ = -1;
    qint64 modified_ = 0;
    chart::Song song_;
    QString problem_;
    bool cut_ = false;

    QToolButton* down_ = nullptr;
    QToolButton* up_ = nullptr;
    QComboBox* keyPicker_ = nullptr;
    QLabel* keyLabel_ = nullptr;
    QLabel* message_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    ChartCanvas* canvas_ = nullptr;
};
