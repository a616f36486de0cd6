/*
 * Each axis is worked out on its own, and the window is then moved to the resulting point.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

int Inside(int designed, int length, int start, int room) {
  if (length >= room) return start;
  // With start 0, room 1000 and length 400, a designed 700 becomes 600. The early return above
  // keeps the upper bound from falling below the lower, which std::clamp forbids.
  return std::clamp(designed, start, start + room - length);
}

}  // namespace

QPoint PlacedInside(QPoint designed, QSize size, const QRect& available) {
  return {Inside(designed.x(), size.width(), available.x(), available.width()),
          Inside(designed.y(), size.height(), available.y(), available.height())};
}

void PlaceOnScreen(QWidget& window, QPoint designed) {
  QScreen* screen = QGuiApplication::screenAt(designed);
  if (!screen) screen = QGuiApplication::primaryScreen();
  window.move(
      screen ? PlacedInside(designed, window.frameGeometry().size(), screen->availableGeometry())
             : designed);
}
