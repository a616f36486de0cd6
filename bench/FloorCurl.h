#pragma once
// The floor's libcurl set-up, shared by the floor and by the count of what each further option
// costs: keep-alive POSTs of fixed bytes with the client's header lines.

#include <curl/curl.h>

#include <fstream>
#include <iterator>
#include <string>

// The bytes of file `name` (the request file POSTed, or a document to parse); empty when it
// cannot be read.
inline std::string ReadFile(const char* name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The client's own header lines: libcurl's Accept and Expect removed, SOAPAction, Content-Type.
inline curl_slist* FloorHeaders() {
  curl_slist* headers = nullptr;
  for (const char* line : {"Accept:", "Expect:", "SOAPAction: \"http://tempuri.org/UserAuth\"",
                           "Content-Type: text/xml; charset=\"utf-8\""})
    headers = curl_slist_append(headers, line);
  return headers;
}

// POSTs of `request` to `url` with `headers`, the answer handed to `write`; both outlive the
// handle's transfers.
inline void SetFloorOptions(CURL* handle, const char* url, const std::string& request,
                            curl_slist* headers, curl_write_callback write, void* target) {
  curl_easy_setopt(handle, CURLOPT_URL, url);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "Desktop SOAP 1.2");
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, target);
}
