#pragma once
// Reading the answer of UserAuth in one pass of libxml2's SAX2 parser, without a tree, for the
// shapes services send: an envelope whose Body holds the response element with its result and
// the four fields as texts, or a fault whose parts are texts.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "soap/AuthenticateSoap.h"

// Above this size an answer is large: read as ReadCommonAnswer says.
inline constexpr std::size_t CopiedAnswerLimit = std::size_t{1} << 20;

// The record the SOAP message carries (null when it carries no result element); a fault is
// raised as ERemotableException. Nullopt when the message is of another shape: not well-formed,
// a DOCTYPE, a header entry with mustUnderstand, a second Header or Body, no Body, a reference
// (href), a field that holds more than text, a fault part that is not one text or an empty
// detail. ReadUserAuthResponse reads those, and gives the same outcome for every message read
// here.
//
// A message up to `copiedLimit` bytes is parsed from a copy; a larger one is handed to the parser
// in pieces, and its fields are kept as ranges of its bytes until the pass has taken it (tests
// lower the limit to read small messages so).
std::optional<std::unique_ptr<ResultInfo>> ReadCommonAnswer(
    std::string_view soapMessage, std::size_t copiedLimit = CopiedAnswerLimit);

// The same for a message the caller gives up: the pages under the fields' ranges are given back
// to the system while the fields are converted, so that the message and the record are never
// whole at once. Once a result comes back (or memory runs out while the fields are converted),
// the bytes of `soapMessage` are not to be read again; after nullopt or the answer's fault the
// message is unchanged.
std::optional<std::unique_ptr<ResultInfo>> ReadCommonAnswerGivingBack(
    std::string& soapMessage, std::size_t copiedLimit = CopiedAnswerLimit);
