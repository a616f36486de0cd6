/*
 * Splits the command line in one pass into Qt's options and the program's own, then lays Qt's
 * share out as the argc and argv that QApplication takes. TakeQtOptions matches names against
 * three tables and leaves whatever they do not settle in `args`, in its old order. QtArguments
 * owns both the strings and the pointers into them.
 */
#include "QtOptions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Options followed by a value.
constexpr std::array<std::string_view, 16> WithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "icon",   "name",
    "visual"};
// Options alone.
constexpr std::array<std::string_view, 6> Alone = {"reverse", "widgetcount", "nograb",
                                                   "dograb",  "sync",        "testability"};
// Options Qt also takes as "-name=value".
constexpr std::array<std::string_view, 3> WithEquals = {"style", "stylesheet", "qmljsdebugger"};

template <size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

}  // namespace

std::vector<std::string> TakeQtOptions(std::vector<std::string>& args) {
  std::vector<std::string> qt;
  std::vector<std::string> own;
  for (size_t i = 0; i < args.size(); ++i) {
    // A view into args[i]: the strings are copied into the two lists, not moved, so it stays valid
    // while it is tested.
    std::string_view name = args[i];
    if (!name.starts_with('-') || name == "-" || name == "--") {
      own.push_back(args[i]);
      continue;
    }
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    const size_t equals = name.find('=');
    // "-style=fusion" goes to Qt in one piece, while "-platform=xcb" matches no table and stays
    // with the program.
    if (equals != std::string_view::npos && Holds(WithEquals, name.substr(0, equals))) {
      qt.push_back(args[i]);
    } else if (Holds(Alone, name)) {
      qt.push_back(args[i]);
    } else if (Holds(WithValue, name) && i + 1 < args.size()) {
      // The next argument is the value even if it starts with a dash; an option that comes last,
      // without a value, stays with the program.
      qt.push_back(args[i]);
      qt.push_back(args[++i]);
    } else {
      own.push_back(args[i]);
    }
  }
  args = std::move(own);
  return qt;
}

QtArguments::QtArguments(const char* program, std::vector<std::string> options)
    : texts_(std::move(options)) {
  texts_.insert(texts_.begin(), program);
  // The pointers are taken only after the insertion above, which may move the strings; `texts_`
  // must not change from here on.
  for (std::string& text : texts_) values_.push_back(text.data());
  count_ = int(texts_.size());
  // The closing null of argv is not counted: with "-style fusion" the count is 3 and the array
  // holds 4 entries.
  values_.push_back(nullptr);
}
