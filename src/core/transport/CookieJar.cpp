#include "transport/CookieJar.h"

#include <new>

#include "transport/CurlHandles.h"

// One thread uses the transports of a proxy: the share needs no lock.
TCookieJar::TCookieJar() : share_(CurlGlobalReady() ? curl_share_init() : nullptr) {
  if (!share_ || curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
    curl_share_cleanup(share_);
    throw std::bad_alloc();
  }
}

TCookieJar::~TCookieJar() { curl_share_cleanup(share_); }

// The empty file name turns the cookie engine on and reads no file; no jar file is ever written.
void TCookieJar::Attach(CURL* handle) const {
  curl_easy_setopt(handle, CURLOPT_SHARE, share_);
  curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
}
