#pragma once
// The cookies that servers set, shared by the transports of one proxy: its calls, the WSDL fetch
// and the imports send back what any of them was given. libcurl's cookie engine keeps them, in
// memory only, and sends each by its own domain, path, expiry and Secure rules.

#include <curl/curl.h>

class TCookieJar {
 public:
  TCookieJar();
  ~TCookieJar();
  TCookieJar(const TCookieJar&) = delete;
  TCookieJar& operator=(const TCookieJar&) = delete;

  // Puts the jar on `handle`, whose cookies are then this jar's. The handle must be cleaned up
  // before the jar.
  void Attach(CURL* handle) const;

 private:
  CURLSH* share_;
};
