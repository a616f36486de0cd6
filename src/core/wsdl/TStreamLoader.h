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

  struct Loaded {
    std::string bytes;
    std::string location;  // where they came from: the location, or where its redirects ended
  };

  // The bytes at `location` (already trimmed): fetched with GET for http:// and https://
  // (any letter case), redirects followed, read as a file otherwise.
  Loaded LoadFrom(const std::string& location);
  std::string Load(const std::string& location) { return LoadFrom(location).bytes; }

  THTTPReqResp& Transport() { return transport_; }

 private:
  THTTPReqResp transport_;
};
