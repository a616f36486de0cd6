#pragma once
// Routes the faults that libxml2 raises outside a parser context (those of its character
// decoders) to a handler of our own while it lives, instead of libxml2's default output on stderr.

#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

// The fault a structured error handler is given: libxml2 2.12 made it const.
#if LIBXML_VERSION >= 21200
using XmlFault = const xmlError*;
#else
using XmlFault = xmlError*;
#endif

class ContextFreeFaults {
 public:
  ContextFreeFaults(void* data, xmlStructuredErrorFunc handler)
      : handler_(xmlStructuredError), data_(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(data, handler);
  }
  ~ContextFreeFaults() { xmlSetStructuredErrorFunc(data_, handler_); }
  ContextFreeFaults(const ContextFreeFaults&) = delete;
  ContextFreeFaults& operator=(const ContextFreeFaults&) = delete;

 private:
  xmlStructuredErrorFunc handler_;
  void* data_;
};
