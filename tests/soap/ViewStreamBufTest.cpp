// The stream over the request bytes, read the way the transport reads a request: its size taken
// by seeking to the end, then read whole or piece by piece, and rewound to an offset to be sent
// again.

#include <gtest/gtest.h>

#include <istream>
#include <string>

#include "soap/ViewStreamBuf.h"

TEST(ViewStreamBuf, GivesItsSizeAndReadsInPiecesAfterAnyRewind) {
  std::string bytes(70000, 'a');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  ViewStreamBuf buffer(bytes);
  std::istream stream(&buffer);

  stream.seekg(0, std::ios::end);
  EXPECT_EQ(stream.tellg(), std::streamoff(bytes.size()));
  for (const std::streamoff from : {std::streamoff(0), std::streamoff(40000)}) {
    stream.clear();
    stream.seekg(from, std::ios::beg);
    std::string read;
    char piece[32768];
    while (stream.read(piece, sizeof piece), stream.gcount() > 0)
      read.append(piece, static_cast<std::size_t>(stream.gcount()));
    EXPECT_EQ(read, bytes.substr(static_cast<std::size_t>(from)));
  }
}

TEST(ViewStreamBuf, RefusesToSeekOutsideTheBytes) {
  const std::string bytes = "<e/>";
  ViewStreamBuf buffer(bytes);
  std::istream stream(&buffer);
  stream.seekg(5, std::ios::beg);
  EXPECT_FALSE(stream);
  stream.clear();
  stream.seekg(-1, std::ios::beg);
  EXPECT_FALSE(stream);
  stream.clear();
  stream.seekg(-1, std::ios::end);
  EXPECT_EQ(stream.get(), '>');
}

TEST(ViewStreamBuf, EmptyBytesHaveSizeZero) {
  ViewStreamBuf buffer({});
  std::istream stream(&buffer);
  stream.seekg(0, std::ios::end);
  EXPECT_EQ(stream.tellg(), std::streamoff(0));
}
