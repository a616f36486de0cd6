#pragma once
// Owning wrappers of the libcurl objects the transport holds: the easy handle, a parsed URL, a
// header list and the error buffer that libcurl fills on a failure.

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

struct CurlEasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;

struct CurlUrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlCleanup>;

// Sets up libcurl's global state once, on first use; false when libcurl could not.
bool CurlGlobalReady();

// Makes an easy handle, empty when libcurl cannot.
CurlEasy MakeCurlEasy();

// A header list built from lines appended in order.
class CurlHeaderList {
 public:
  CurlHeaderList() = default;
  CurlHeaderList(const CurlHeaderList&) = delete;
  CurlHeaderList& operator=(const CurlHeaderList&) = delete;
  ~CurlHeaderList() { curl_slist_free_all(list_); }

  void Append(const std::string& line);
  void Clear();
  curl_slist* Get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// The buffer of CURLOPT_ERRORBUFFER.
class CurlErrorBuffer {
 public:
  char* Data() { return text_.data(); }
  void Clear() { text_[0] = '\0'; }
  // Puts a reason of our own in libcurl's place, cut to the buffer's size.
  void Set(std::string_view text) {
    const std::size_t length = std::min(text.size(), text_.size() - 1);
    text.copy(text_.data(), length);
    text_[length] = '\0';
  }
  std::string_view Text() const { return text_.data(); }

 private:
  std::array<char, CURL_ERROR_SIZE> text_{};
};
