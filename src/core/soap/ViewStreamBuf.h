#pragma once
// A stream buffer that reads bytes held elsewhere, without a copy; it can be sought and read
// again. The bytes must outlive it.

#include <streambuf>
#include <string_view>

class ViewStreamBuf : public std::streambuf {
 public:
  explicit ViewStreamBuf(std::string_view bytes);

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                   std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};
