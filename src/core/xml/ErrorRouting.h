#pragma once
// Faults that libxml2 raises outside a parser context (those of its character decoders).

#include <libxml/xmlerror.h>

// Routes them to `handler` with `data` while it lives, instead of libxml2's default output on
// stderr, and restores the handler before it.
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
