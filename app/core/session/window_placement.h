#pragma once

// Where a window with a remembered frame should appear on the screens there are now. A frame
// stored on a large monitor that is no longer attached must not leave the window out of reach.

#include <QList>
#include <QRect>
#include <QSize>

namespace window_placement {

// The frame to use for `stored`, given the available areas of the screens (the primary one
// first). A frame that lies mostly on some screen is kept; otherwise it is shrunk to fit the
// primary screen's available area (never below `minimum`) and centred on it.
QRect placeOnScreens(const QRect& stored, const QList<QRect>& available, const QSize& minimum);

// The frame of a first start: about 80% of the available area, never below `minimum`, centred.
QRect firstFrame(const QRect& available, const QSize& minimum);

}  // namespace window_placement
