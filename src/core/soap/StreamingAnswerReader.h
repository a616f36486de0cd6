#pragma once
// Reading the answer of UserAuth in one pass of libxml2's SAX2 parser, without a tree, for the
// shapes services send: an envelope whose Body holds the response element with its result and
// the four fields as texts, or a fault whose parts are texts.

#include <memory>
#include <optional>
#include <string_view>

#include "soap/AuthenticateSoap.h"

// The record the SOAP message carries (null when it carries no result element); a fault is
// raised as ERemotableException. Nullopt when the message is of another shape: not well-formed,
// a DOCTYPE, a header entry with mustUnderstand, a second Header or Body, no Body, a reference
// (href), a field that holds more than text, a fault part that is not one text or an empty
// detail. ReadUserAuthResponse reads those, and gives the same outcome for every message read
// here.
std::optional<std::unique_ptr<ResultInfo>> ReadCommonAnswer(std::string_view soapMessage);
