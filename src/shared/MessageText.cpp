/*
 * Adds the closing period after comparing the last byte, as unsigned so that UTF-8 bytes above 127
 * sort after it.
 */
#include "MessageText.h"

std::string MessageText(std::string_view message) {
  std::string shown(message);
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown.push_back('.');
  return shown;
}
