#pragma once
// The MIME boundary named by an answer's Content-Type.

#include <string>

// The text after the first "boundary=" up to the first ";" when `contentType`, lower-cased,
// begins with "multipart/related"; empty otherwise. Quotes and blanks are kept.
std::string MimeBoundaryOf(const std::string& contentType);
