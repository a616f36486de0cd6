/*
 * Sets up libcurl once through a function-local static, whose stored result MakeCurlEasy checks
 * before it creates a handle.
 */
#include "transport/CurlHandles.h"

bool CurlGlobalReady() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  return initialised == CURLE_OK;
}

CurlEasy MakeCurlEasy() { return CurlEasy(CurlGlobalReady() ? curl_easy_init() : nullptr); }

void CurlHeaderList::Append(const std::string& line) {
  curl_slist* grown = curl_slist_append(list_, line.c_str());
  // `list_` still owns the old lines when this throws.
  if (!grown) throw std::bad_alloc();
  list_ = grown;
}

void CurlHeaderList::Clear() {
  curl_slist_free_all(list_);
  list_ = nullptr;
}
