#pragma once

// The two tables of the main window: the song table on the left and the working setlist on the
// right. Both are views over the rows HomePageManager holds; rows are built only when they come
// into view.

#include "pages/home_page/home_page_logic.h"
#include "services/global_data.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <memory>

class QTableView;
class TextWidths;

// "0:00", "1:05", "59:59", "1:00:00".
QString int2Duration(qint64 seconds);

enum class TableKind { songs, setlist };

// Table model over hpm.sourceRows (TableKind::songs) or hpm.setlistRows (TableKind::setlist).
// The setlist model also carries drag and drop of one row.
class SongTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SongTableModel(TableKind kind, HomePageManager& hpm, GlobalDataManager& gdm,
                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // A row dropped into the gap `row` (or on a row) reports rowDropped(from, gap); the model
    // itself does not move anything: the window calls HomePageManager::moveItem and refreshes.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    TableKind kind() const { return kind_; }
    // The rows changed (any edit, sort, load): views show them anew.
    void refresh();

Q_SIGNALS:
    void rowDropped(int from, int to);

private:
    TableKind kind_;
    HomePageManager& hpm_;
    GlobalDataManager& gdm_;
};

// A header row and a framed row area for one table, with the measured Title and Artist widths
// fitted to the available width.
class SongTable : public QWidget {
    Q_OBJECT
public:
    SongTable(TableKind kind, HomePageManager& hpm, GlobalDataManager& gdm,
              QWidget* parent = nullptr);
    ~SongTable() override;

    SongTableModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    // The rows changed: redraw from the model (widths stay as measured).
    void refresh();
    // Measures the Title and Artist columns again (calcSourceWidths / calcSetlistWidths).
    void calcWidths();
    double titleWidth() const { return titleWidth_; }
    double artistWidth() const { return artistWidth_; }
    // The font of the row cells, which the measured widths are based on.
    QFont cellFont() const;

Q_SIGNALS:
    // Any mouse button pressed on a row, as it goes down. windowPos is in window coordinates.
    // Both presses of a double click report it; rowDoubleClicked follows the second one (primary
    // button only).
    void rowPressed(int row, QPoint windowPos, Qt::MouseButton button,
                    Qt::KeyboardModifiers modifiers);
    void rowDoubleClicked(int row, Qt::KeyboardModifiers modifiers);
    // Song table: a click on Title, Artist, Tempo or Energy.
    void headerClicked(Sort request);
    // Setlist: a row dragged from `from` and dropped into gap `to`.
    void rowDropped(int from, int to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double measure(const QStringList& texts) const;
    // Sets the column widths for the width the rows now have.
    void fitColumns();

    TableKind kind_;
    HomePageManager* hpm_ = nullptr;
    SongTableModel* model_ = nullptr;
    QTableView* view_ = nullptr;
    QFont cellFont_;
    std::unique_ptr<TextWidths> widths_;
    double titleWidth_ = 100;
    double artistWidth_ = 100;
};
