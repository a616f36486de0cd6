#pragma once
// Qt's standard options on the window's command line (QApplication's, QGuiApplication's and the
// X11 ones: -style, -platform, -geometry, -reverse, ...), with one dash or two as Qt takes them.
// They go to Qt; the rest is the program's own.

#include <string>
#include <vector>

// Takes Qt's options, with their values, out of `args`, and gives them in their order.
std::vector<std::string> TakeQtOptions(std::vector<std::string>& args);

// The program's name and Qt's options as QApplication takes them; it must outlive the
// application, which keeps the count and the array.
class QtArguments {
 public:
  QtArguments(const char* program, std::vector<std::string> options);
  QtArguments(const QtArguments&) = delete;
  QtArguments& operator=(const QtArguments&) = delete;

  int& Count() { return count_; }
  char** Values() { return values_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> values_;
  int count_ = 0;
};
