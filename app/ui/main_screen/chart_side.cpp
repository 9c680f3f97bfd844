// The chart pane's place in the main window: beside the setlist when the window is wide, in the
// setlist's place on a narrow one, shown and hidden with F9 or the drawer.

#include "chart_pane/chart_pane.h"
#include "main_screen/main_screen.h"
#include "tables/song_tables.h"

#include <QBoxLayout>
#include <QFrame>
#include <QShortcut>
#include <QTableView>

void MainScreen::buildChartSide() {
    auto* halves = static_cast<QBoxLayout*>(body_->layout());
    auto* divider = new QFrame(body_);
    divider->setObjectName(QStringLiteral("chartDivider"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    chartDivider_ = divider;
    chartPane_ = new ChartPane(workspace_, session_, body_);
    chartPane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    chartPane_->followTables(songTable_->view(), setlistTable_->view());
    halves->addWidget(chartDivider_);
    halves->addWidget(chartPane_, 1);

    auto* toggle = new QShortcut(QKeySequence(Qt::Key_F9), this);
    toggle->setContext(Qt::WidgetWithChildrenShortcut);
    connect(toggle, &QShortcut::activated, this, [this] { toggleChart(); });
}

void MainScreen::toggleChart() {
    // Remembered at once: it is a choice of layout, like the window's size.
    session_.settings.showChart = !session_.settings.showChart;
    session_.saveSettings();
    redraw();
}

void MainScreen::placeChart() {
    const bool shown = session_.settings.showChart;
    const bool beside = width() >= kChartBesideWidth;
    chartPane_->setVisible(shown);
    chartDivider_->setVisible(shown);
    rightSide_->setVisible(!shown || beside);
    if (shown) chartPane_->refresh();
}

void MainScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChart();
}
