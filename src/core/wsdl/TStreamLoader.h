#pragma once
// Reads a document's bytes from an http(s) location or from a file.

#include <string>

#include "transport/THTTPReqResp.h"

class TStreamLoader {
 public:
  std::string UserName;
  std::string Password;
  std::string Proxy;
  // The most bytes a document may have, a file's or a fetched one's; read at each load.
  ByteLimit MaxDocumentSize = DefaultDocumentLimit;

  // The bytes at `location` (already trimmed): fetched with GET for http:// and https://
  // (any letter case), read as a file otherwise.
  std::string Load(const std::string& location);

  THTTPReqResp& Transport() { return transport_; }

 private:
  THTTPReqResp transport_;
};
