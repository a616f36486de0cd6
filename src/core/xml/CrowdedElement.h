#pragma once
// Elements with more attributes than libxml2 can read in reasonable time: its work on one
// element grows with the square of its attributes (200 000 of them take minutes).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The most attributes one element may carry, namespace declarations included.
inline constexpr std::size_t MaxAttributesPerElement = 1000;

// How much of a line a parse failure quotes, in characters.
inline constexpr std::size_t QuotedLineCharacters = 40;

// Where the first element over the limit is: its line and up to 40 characters of that line.
struct CrowdedElement {
  int line = 0;
  std::string source;
};

// The parse-failure reason for such an element.
std::string CrowdedElementReason();

// Reads the document `bytes` once, decoded as libxml2 decodes it (byte-order mark, else its
// declaration), and finds the first start tag over the limit. Linear in the size of `bytes`.
std::optional<CrowdedElement> FindCrowdedElement(std::string_view bytes);

// Whether UTF-8 markup, such as an entity's replacement text, holds a start tag over the limit.
bool HoldsCrowdedElement(std::string_view text);
