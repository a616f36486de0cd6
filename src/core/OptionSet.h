#pragma once
// A set of the values of one enumeration, as the options of the converter and of the transport.

#include <cstdint>
#include <initializer_list>

template <typename Enum>
class OptionSet {
 public:
  constexpr OptionSet() = default;
  constexpr OptionSet(std::initializer_list<Enum> options) {
    for (Enum o : options) Include(o);
  }
  constexpr bool Contains(Enum o) const { return (bits_ & Bit(o)) != 0; }
  constexpr void Include(Enum o) { bits_ |= Bit(o); }
  constexpr void Exclude(Enum o) { bits_ &= ~Bit(o); }
  constexpr bool operator==(const OptionSet&) const = default;

 private:
  static constexpr std::uint32_t Bit(Enum o) {
    return std::uint32_t{1} << static_cast<unsigned>(o);
  }
  std::uint32_t bits_ = 0;
};
