/*
 * Exposes borrowed bytes as the get area of a stream buffer, so reading and seeking only move a
 * pointer within them.
 */
#include "soap/ViewStreamBuf.h"

ViewStreamBuf::ViewStreamBuf(std::string_view bytes) {
  // The get area is only read from; std::streambuf merely names it without const.
  char* begin = const_cast<char*>(bytes.data());
  setg(begin, begin, begin + bytes.size());
}

ViewStreamBuf::pos_type ViewStreamBuf::seekoff(off_type offset, std::ios_base::seekdir from,
                                               std::ios_base::openmode which) {
  // There is no put area, so a seek that doesn't ask for the input side fails.
  if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
  const off_type size = egptr() - eback();
  const off_type base = from == std::ios_base::beg   ? 0
                        : from == std::ios_base::cur ? gptr() - eback()
                                                     : size;
  const off_type target = base + offset;
  // The end itself is a valid target; beyond it the seek fails and the read position stays put.
  if (target < 0 || target > size) return pos_type(off_type(-1));
  setg(eback(), eback() + target, egptr());
  return pos_type(target);
}

// Needed because the base class's version simply fails.
ViewStreamBuf::pos_type ViewStreamBuf::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}
