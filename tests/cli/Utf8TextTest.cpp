/*
 * Pins down which byte strings count as well-formed UTF-8 and how malformed ones are mended.
 */
#include "text/Utf8Text.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Utf8Text, AcceptsOnlyWellFormedShortestForms) {
  for (const char* good : {"", "plain", "a&b<c>'\"é张\xF0\xA0\x80\x80", "\xEF\xBF\xBF",
                           "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF"})
    EXPECT_TRUE(IsWellFormedUtf8(good)) << good;
  // Among these are overlong forms (C0 80), a surrogate (ED A0 80), a value above U+10FFFF (F4 90
  // 80 80) and a sequence cut short (E5 BC).
  for (const char* bad : {"\xFF", "a\x80", "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80",
                          "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xE5\xBC",
                          "\xE5\xBC" "a"})
    EXPECT_FALSE(IsWellFormedUtf8(bad)) << bad;
}

TEST(Utf8Text, MendingReplacesEachBadByteAndKeepsTheRest) {
  EXPECT_EQ(MendedUtf8("a\xFF" "b张"), "a\xEF\xBF\xBD" "b张");
  // A cut-short sequence yields one U+FFFD per byte, here two.
  EXPECT_EQ(MendedUtf8("\xE5\xBC"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(MendedUtf8("é张"), "é张");
}
