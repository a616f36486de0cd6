// What each libcurl option and callback of the transport costs per call, counted with callgrind:
// keep-alive POSTs of a request file, set up as the floor does, plus the one option named. After
// 100 untimed calls, N timed ones, whose figures it prints: with OPTION none, the cost of
// libcurl's exchange alone, answers dropped unread.
//
//   curl_option_cost OPTION URL REQUEST N
//
// OPTION: none, progress (an idle-watch callback that does nothing), header (a header callback
// that does nothing), errorbuffer, protocols, suppressconnect, connecttimeout, uploadbuffer,
// readseek (the body through read and seek callbacks instead of one buffer).

#include <curl/curl.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "Figures.h"
#include "FloorCurl.h"

namespace {

size_t Drop(char*, size_t size, size_t count, void*) { return size * count; }
int Progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return 0; }

struct Body {
  const std::string* bytes;
  size_t at = 0;
};

size_t Read(char* buffer, size_t size, size_t count, void* data) {
  auto* body = static_cast<Body*>(data);
  const size_t length = std::min(size * count, body->bytes->size() - body->at);
  std::memcpy(buffer, body->bytes->data() + body->at, length);
  body->at += length;
  return length;
}

int Seek(void* data, curl_off_t offset, int) {
  static_cast<Body*>(data)->at = static_cast<size_t>(offset);
  return CURL_SEEKFUNC_OK;
}

bool Apply(CURL* handle, const std::string& option, Body& body, char* errors) {
  if (option == "none") return true;
  if (option == "progress") {
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
  } else if (option == "header") {
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Drop);
  } else if (option == "errorbuffer") {
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errors);
  } else if (option == "protocols") {
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  } else if (option == "suppressconnect") {
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  } else if (option == "connecttimeout") {
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, 60000L);
  } else if (option == "uploadbuffer") {
    curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, 32768L);
  } else if (option == "readseek") {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &Read);
    curl_easy_setopt(handle, CURLOPT_READDATA, &body);
    curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, &Seek);
    curl_easy_setopt(handle, CURLOPT_SEEKDATA, &body);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) {
    std::fputs("usage: curl_option_cost OPTION URL REQUEST N\n", stderr);
    return 2;
  }
  const std::string request = ReadFile(argv[3]);
  const long count = std::stol(argv[4]);
  CURL* handle = curl_easy_init();
  curl_slist* headers = FloorHeaders();
  SetFloorOptions(handle, argv[2], request, headers, &Drop, nullptr);
  Body body{&request};
  std::array<char, CURL_ERROR_SIZE> errors{};
  if (!Apply(handle, argv[1], body, errors.data())) {
    std::fprintf(stderr, "unknown option %s\n", argv[1]);
    return 2;
  }
  const int status = bench::TimedLoop(100, count, [&](long calls) {
    for (long i = 0; i < calls; ++i) {
      body.at = 0;
      if (curl_easy_perform(handle) != CURLE_OK) return false;
    }
    return true;
  });
  curl_easy_cleanup(handle);
  curl_slist_free_all(headers);
  return status;
}
