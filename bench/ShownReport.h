#pragma once
// Reports the moment a program's window is first painted, counted from the exec the runner
// noted in BENCH_EXEC_NS (CLOCK_MONOTONIC nanoseconds), then ends the program.

#include <QObject>

class ShownReport : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool reported_ = false;
};
