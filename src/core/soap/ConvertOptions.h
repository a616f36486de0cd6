/*
 * Names the converter's switches and the set that is on by default; soDocument and soLiteralParams
 * start off, and THTTPRIO::QueryInterface sets them from the registration.
 */
#pragma once
// The options of the converter.

#include "OptionSet.h"

enum class TSOAPConvertOption {
  soSendMultiRefObj,
  soTryAllSchema,
  soRootRefNodesToBody,
  soDocument,
  soCacheMimeResponse,
  soUTF8EncodeXML,
  soLiteralParams,
  soSendUntyped,
};
using TSOAPConvertOptions = OptionSet<TSOAPConvertOption>;

using enum TSOAPConvertOption;

inline constexpr TSOAPConvertOptions DefaultConvertOptions{
    soSendMultiRefObj, soTryAllSchema, soRootRefNodesToBody, soCacheMimeResponse, soUTF8EncodeXML};
