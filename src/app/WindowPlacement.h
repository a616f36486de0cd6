#pragma once
// The main window's place on the screen: where it was designed, when it fits there.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top left corner for a window of `size` designed to stand at `designed`: that point when
// the window then lies inside `available`, else moved inside it as little as it takes, to the
// area's top left corner on an axis where the window is larger than the area.
QPoint PlacedInside(QPoint designed, QSize size, const QRect& available);

// Moves `window` to `designed`, kept inside the available area of the screen that holds that
// point (else the primary screen), in the screen's logical pixels, so at any scale.
void PlaceOnScreen(QWidget& window, QPoint designed);
