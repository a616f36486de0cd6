#include "xml/ParserContext.h"

#include <libxml/dict.h>

namespace {

// Far above the few dozen names of an answer, far below what would matter in memory.
constexpr int KeptNames = 512;

}  // namespace

xmlParserCtxt* ThreadParserContext() {
  thread_local ParserCtxtPtr kept;
  if (kept && xmlDictSize(kept->dict) <= KeptNames) {
    xmlCtxtReset(kept.get());
    return kept.get();
  }
  kept.reset(xmlNewParserCtxt());
  return kept.get();
}
