/*
 * Watches events for the first paint of a top-level widget, prints the figures up to that moment
 * once, then ends the application.
 */
#include "ShownReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <ctime>

#include "Figures.h"

namespace {

double MsSinceExec() {
  const char* exec = std::getenv("BENCH_EXEC_NS");
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const double nowNs = double(now.tv_sec) * 1e9 + double(now.tv_nsec);
  // The variable must hold nanoseconds of the same monotonic clock; without it the result is 0.
  return exec ? (nowNs - std::strtod(exec, nullptr)) / 1e6 : 0.0;
}

}  // namespace

bool ShownReport::eventFilter(QObject* watched, QEvent* event) {
  if (!reported_ && event->type() == QEvent::Paint) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->isWindow()) {
      reported_ = true;
      bench::PrintFigures({{"shown_ms", MsSinceExec()},
                           {"cpu_ms", bench::ProcessCpuMs()},
                           {"peak_rss_kib", double(bench::PeakRssKiB())}});
      // The zero timer fires from the event loop, after this paint event has been passed on.
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }
  }
  return QObject::eventFilter(watched, event);
}
