#pragma once
// Answers of one kind of lookup in a kept WSDL document, each known by the two names it was asked
// for. Kept only as long as the tree they were read from.

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace wsdl {

template <typename Answer>
class LookupMemo {
 public:
  const Answer* Find(std::string_view first, std::string_view second) const {
    const auto found = answers_.find(Names{first, second});
    return found == answers_.end() ? nullptr : &found->second;
  }

  void Keep(std::string_view first, std::string_view second, const Answer& answer) {
    answers_.emplace(std::pair<std::string, std::string>(first, second), answer);
  }

 private:
  using Names = std::pair<std::string_view, std::string_view>;

  // Compares kept and asked-for names without copying the asked-for ones.
  struct Order {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return Names(a.first, a.second) < Names(b.first, b.second);
    }
  };

  std::map<std::pair<std::string, std::string>, Answer, Order> answers_;
};

}  // namespace wsdl
