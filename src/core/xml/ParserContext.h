#pragma once
// libxml2 parser contexts: owned by a smart pointer, or kept from one parse to the next.

#include <libxml/parser.h>

#include <memory>

struct ParserCtxtDeleter {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, ParserCtxtDeleter>;

// This thread's context for one parse, reset from the one before: for a small answer, making and
// freeing a context with its dictionary and tables costs about as much as the parse, and names
// met again are found in the kept dictionary instead of copied into a new one. Made afresh when
// its dictionary has gathered many names, so that names from many answers do not pile up. The
// context stays this thread's: it serves until the next call on the same thread. Null when out
// of memory.
xmlParserCtxt* ThreadParserContext();
