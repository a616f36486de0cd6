#include "xml/CrowdedElement.h"

#include <cstring>

#include "xml/AttributeCount.h"
#include "xml/DecodedText.h"

namespace {

// Whether `bytes` holds `byte` no more than `most` times; memchr hops from one to the next, which
// for the few of an answer costs less than looking at every byte.
bool HoldsAtMost(std::string_view bytes, char byte, std::size_t most) {
  if (bytes.empty()) return true;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  for (std::size_t seen = 0; seen <= most; ++seen) {
    at = static_cast<const char*>(std::memchr(at, byte, static_cast<std::size_t>(end - at)));
    if (!at) return true;
    ++at;
  }
  return false;
}

// Whether no stretch from one "<" to the next holds more than `most` "=" bytes.
bool StretchesHoldAtMost(std::string_view bytes, std::size_t most) {
  std::size_t seen = 0;
  for (const char c : bytes) {
    if (c == '<')
      seen = 0;
    else if (c == '=' && ++seen > most)
      return false;
  }
  return true;
}

// Every attribute and namespace declaration has its "=", and libxml2 takes an element's
// attributes only up to the next "<" (one in an attribute value ends the tag with a fault). So
// in a document libxml2 reads as UTF-8 no element is over the limit when no more "=" bytes than
// the limit stand in the whole document, or between any "<" and the next; such a document needs
// no scan.
bool ProvablyUncrowded(std::string_view bytes) {
  return (HoldsAtMost(bytes, '=', MaxAttributesPerElement) ||
          StretchesHoldAtMost(bytes, MaxAttributesPerElement)) &&
         ReadsAsUtf8(bytes);
}

}  // namespace

std::string CrowdedElementReason() {
  return "Element with more than " + std::to_string(MaxAttributesPerElement) + " attributes";
}

std::optional<int> FindCrowdedElement(std::string_view bytes) {
  if (ProvablyUncrowded(bytes)) return std::nullopt;
  AttributeCount count(MaxAttributesPerElement, 1);
  bool crowded = false;
  DecodeDocument(bytes, [&](std::string_view piece) { return !(crowded = !count.Feed(piece)); });
  if (!crowded) return std::nullopt;
  return count.Line();
}

bool HoldsCrowdedElement(std::string_view text) {
  return !AttributeCount(MaxAttributesPerElement, 0).Feed(text);
}
