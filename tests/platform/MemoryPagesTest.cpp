// Pages given back while their block stays allocated: only whole pages inside the range, and the
// block's other bytes untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/MemoryPages.h"

#ifdef __linux__
#include <unistd.h>
#endif

namespace {

bool AllAre(const char* begin, const char* end, char byte) {
  return std::all_of(begin, end, [&](char c) { return c == byte; });
}

TEST(ReleasePages, GivesBackTheWholePagesInsideAndNothingAround) {
  std::string block(std::size_t{1} << 20, 'a');
  char* const begin = block.data() + 1;
  char* const end = block.data() + block.size() - 1;
  EXPECT_EQ(ReleasePages(begin, begin), begin);
  EXPECT_EQ(ReleasePages(begin, begin + 100), begin);  // no whole page inside

  char* const released = ReleasePages(begin, end);
  ASSERT_GT(released - begin, (std::size_t{1} << 20) - (std::size_t{1} << 17));
  ASSERT_LE(released, end);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(released) % 4096, 0u);
  EXPECT_EQ(block.front(), 'a');
  EXPECT_TRUE(AllAre(released, block.data() + block.size(), 'a'));
#ifdef __linux__
  // Linux reads the pages given back as zeros: exactly those from the first whole page on.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  char* const first = begin + (page - reinterpret_cast<std::uintptr_t>(begin) % page) % page;
  EXPECT_TRUE(AllAre(block.data(), first, 'a'));
  EXPECT_TRUE(AllAre(first, released, '\0'));
#endif
  // A later call goes on from where the last page given back ended.
  EXPECT_EQ(ReleasePages(released, end), released);

  std::fill(block.begin(), block.end(), 'b');  // the pages are the block's again
  EXPECT_TRUE(AllAre(block.data(), block.data() + block.size(), 'b'));
}

}  // namespace
