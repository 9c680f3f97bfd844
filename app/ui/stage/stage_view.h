#pragma once

// The working setlist full screen for the gig: the current song's chart in tonight's key, as
// large as the screen allows, a header with where the set stands against the clock, and the next
// song in the footer. Turned with the arrow, page and space keys a foot pedal sends, or a click on
// either half of the screen.

#include "library/library.h"
#include "stage/stage_clock.h"
#include "stage/stage_fit.h"
#include "stage/stage_run.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Session;
class ScreenKeeper;
class Workspace;

class StageView : public QWidget {
    Q_OBJECT
public:
    StageView(Workspace& workspace, Session& session, ScreenKeeper* keeper,
              QWidget* parent = nullptr);
    ~StageView() override;

    const stage::StageRun& run() const { return *run_; }
    // The setlist row shown now, or -1 for an empty setlist.
    int currentRow() const { return run_->place().entry; }
    int currentPage() const { return run_->place().page; }
    int pageCount() const { return run_->pageCount(currentRow()); }
    // The texts as painted, for tests and for reading back what the performer sees.
    QString headerText() const;
    QString clockText() const;
    QString footerText() const;
    // Empty when the screen is held awake.
    QString blankingText() const;
    const chart_render::StageFit* currentFit() const;

    // The wall clock the stage clock reads; the real one unless a test sets another.
    void setTimeSource(std::function<qint64()> secondsOfDay);

Q_SIGNALS:
    // Escape: the view is closing on setlist row `row`.
    void leaving(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Fitted {
        chart_render::StageFit fit;
        QString key;      // the key shown, tonight's
        QString problem;  // why there is no chart
        QSize area;
        qint64 size = -1;  // the file as it was read
        qint64 modified = 0;
    };

    void takeSetlist();
    void arrived(bool moved);
    const Fitted& fitted(int entry);
    QRect bodyArea() const;
    int headerPixels() const;
    QColor colour(int role) const;
    void paintDivider(QPainter& painter, const SetlistItem& item) const;
    QString entryLabel(int entry) const;
    QString sectionOf(int entry) const;
    qint64 now() const;

    Workspace& workspace_;
    Session& session_;
    ScreenKeeper* keeper_;
    bool awake_ = false;
    QList<SetlistItemPtr> items_;
    // The songs' numbers as the setlist shows them (they may start again in each section); a
    // number typed on stage counts the songs of the whole set.
    QList<int> numbers_;
    std::unique_ptr<stage::StageRun> run_;
    std::unique_ptr<stage::StageClock> clock_;
    // What the clock was made from: it is made again only when they change.
    QList<curfew_plan::Entry> clockEntries_;
    std::optional<int> clockStart_;
    std::optional<int> clockEnd_;
    QHash<int, Fitted> fits_;
    QString digits_;
    QTimer tick_;
    std::function<qint64()> timeSource_;
};
