#pragma once

// The gig pack on paper: the running order on the first page(s), then every song's chart in the
// order of the set, in tonight's key with tonight's capo, each from a new page under a running
// header, with page numbers. The same painting serves the PDF file and the printer.

#include "chart/chart_parser.h"
#include "charts/chart_layout.h"
#include "setlists/gig_pack.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace gig_pack_render {

// One song's chart as the pack shows it.
struct PackChart {
    chart::Song song;  // arranged: chords final
    QString shownKey;  // the key its header states
    QString problem;   // why the file could not be read; "" when it was
};

// The song moved to tonight's key (the key it sounds in) and shown with tonight's capo as the
// shapes to play; a song without either stays as written.
PackChart arrange(const chart::Song& song, const gig_pack::Entry& entry);
// Every song's chart of the order, read from the source folder (each file up to the chart
// pane's limit); entries that are not songs get an empty chart.
QList<PackChart> readCharts(const gig_pack::RunningOrder& order, const QString& sourceFolder,
                            const chart::ParseOptions& options = {});

// Paper from the locale's territory: Letter where it is used, A4 elsewhere.
QPageSize defaultPageSize(const QLocale& locale = QLocale::system());

class GigPackDocument {
public:
    // `charts` holds one chart per entry of the order (readCharts). Sizes of `look` are in
    // points on paper.
    GigPackDocument(gig_pack::RunningOrder order, QList<PackChart> charts,
                    chart_render::ChartStyle look = chart_render::ChartStyle::standard(12));

    // Paints every page on the device (a PDF writer or a printer), one newPage() between
    // pages. False when the device cannot be painted on.
    bool paint(QPagedPaintDevice& device) const;
    // The whole pack as a PDF file on that paper.
    QByteArray pdf(const QPageSize& pageSize) const;

private:
    struct Page;
    QList<Page> plan(qreal width, qreal height) const;
    void paintPage(QPainter& painter, const Page& page, int number, int count, qreal width,
                   qreal height) const;

    gig_pack::RunningOrder order_;
    QList<PackChart> charts_;
    chart_render::ChartStyle look_;
};

}  // namespace gig_pack_render
