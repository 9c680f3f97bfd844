#pragma once

// The printable page of a setlist.

#include "workspace/workspace.h"

#include <QList>
#include <QString>

namespace print_page {

// The whole page for the rows, with `timeBetween` seconds around every song; song rows are
// coloured by their colour code when showColors is set. With clockTimes, rows that carry
// planned clock times show them in a first column, and the summary ends with the set's start
// and end, and how many songs without a duration were planned as `undatedLength` each; rows
// without clock times (no start time set) leave the page exactly as without.
QString createHTML(const QString& title, const QList<TableRow>& rows, qint64 timeBetween,
                   bool showColors, bool clockTimes = false, qint64 undatedLength = 0);

}  // namespace print_page
