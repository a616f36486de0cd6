#pragma once
// Elements with more attributes than the parse takes: libxml2 before 2.12 spends time on one
// element that grows with the square of its attributes (100 000 of them take 18 s with 2.9.14,
// 42 ms with 2.15).

#include <libxml/xmlversion.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The most attributes one element may carry, namespace declarations and declared defaults
// included.
inline constexpr std::size_t MaxAttributesPerElement = 1000;

// Whether this libxml2 takes an element's attributes in time that grows with their square, so
// that a crowded element must be found before it parses the document.
inline constexpr bool QuadraticAttributes = LIBXML_VERSION < 21200;

// The parse-failure reason for such an element.
std::string CrowdedElementReason();

// Reads the document `bytes` once, decoded as libxml2 decodes it, and gives the line of the first
// start tag over the limit. Linear in the size of `bytes`.
std::optional<int> FindCrowdedElement(std::string_view bytes);

// Whether UTF-8 markup, such as an entity's replacement text, holds a start tag over the limit.
bool HoldsCrowdedElement(std::string_view text);
