#pragma once

// How a length of time reads, the same in the tables, the strip, the status line and the printed
// page.

#include <QString>

namespace durations {

// "5:30", or "1:02:05" when there are hours or withHours is set.
QString text(qint64 seconds, bool withHours = false);

}  // namespace durations
