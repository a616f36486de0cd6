/*
 * Turns the values of authentication challenge headers into CURLAUTH_ bits, scheme names and a
 * realm, without keeping any state. Only the first word of a value is read as its scheme, so each
 * value is expected to hold one challenge. The functions that take feature bits say what a libcurl
 * build can do; the sign-on and login sets are both cut from SupportedSchemes, so neither holds a
 * scheme the build lacks.
 */
#include "transport/AuthChallenge.h"

#include <curl/curl.h>

#include <utility>

#include "text/AsciiText.h"

namespace {

bool IsTokenBoundary(std::string_view text, std::size_t at) {
  return at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == ',';
}

unsigned long SchemeOf(std::string_view value) {
  // Without a separator `end` is npos and the whole value is the word, as in a bare "Negotiate".
  const std::size_t end = value.find_first_of(" \t,");
  const std::string_view word = value.substr(0, end);
  const struct {
    std::string_view name;
    unsigned long bit;
  } schemes[] = {{"basic", CURLAUTH_BASIC},
                 {"digest", CURLAUTH_DIGEST},
                 {"ntlm", CURLAUTH_NTLM},
                 {"negotiate", CURLAUTH_NEGOTIATE}};
  // The sizes must match too, or a longer word such as "basicx" would pass the prefix test as
  // Basic.
  for (const auto& scheme : schemes)
    if (word.size() == scheme.name.size() && StartsWithIgnoringAsciiCase(word, scheme.name))
      return scheme.bit;
  return 0;
}

// The quoted-string or token at the start of `text`, with its escapes undone.
std::string ParameterValue(std::string_view text) {
  std::string value;
  if (text.empty() || text.front() != '"') {
    for (char c : text) {
      if (c == ',' || c == ' ' || c == '\t') break;
      value += c;
    }
    return value;
  }
  // An unterminated quote yields everything up to the end of the text.
  for (std::size_t i = 1; i < text.size() && text[i] != '"'; ++i) {
    // The character after a backslash is taken literally, so "a\"b" gives a"b; a backslash that
    // ends the text is kept.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  return value;
}

// The realm parameter of one header value; empty when it has none. Quoted text is skipped, so
// a realm that itself reads "realm=" is not mistaken for the parameter.
std::string RealmOf(std::string_view value) {
  bool quoted = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (quoted) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
      continue;
    }
    if (c == '"') {
      quoted = true;
      continue;
    }
    // The boundary test keeps a longer name such as "xrealm=" from matching at its sixth-last
    // character.
    if (!IsTokenBoundary(value, i) || !StartsWithIgnoringAsciiCase(value.substr(i), "realm"))
      continue;
    std::size_t at = i + 5;
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    // A longer name such as "realmx=" stops here, because `at` is on the "x"; the scan then goes
    // on.
    if (at >= value.size() || value[at] != '=') continue;
    ++at;
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    return ParameterValue(value.substr(at));
  }
  return {};
}

}  // namespace

unsigned long ChallengeSchemes(const std::vector<std::string>& values) {
  unsigned long schemes = 0;
  for (const std::string& value : values) schemes |= SchemeOf(value);
  return schemes != 0 ? schemes : CURLAUTH_ANY;
}

unsigned int CurlFeatures() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info ? static_cast<unsigned int>(info->features) : 0;
}

unsigned long SupportedSchemes() { return SupportedSchemes(CurlFeatures()); }

unsigned long SupportedSchemes(unsigned int features) {
  unsigned long schemes = CURLAUTH_BASIC | CURLAUTH_DIGEST;
  if (features & CURL_VERSION_NTLM) schemes |= CURLAUTH_NTLM;
  if (features & CURL_VERSION_SPNEGO) schemes |= CURLAUTH_NEGOTIATE;
  return schemes;
}

unsigned long SignOnSchemes(unsigned int features) {
  const unsigned long own =
      (features & CURL_VERSION_SSPI) ? CURLAUTH_NEGOTIATE | CURLAUTH_NTLM : CURLAUTH_NEGOTIATE;
  return own & SupportedSchemes(features);
}

unsigned long LoginSchemes(unsigned int features) {
  const unsigned long schemes = SupportedSchemes(features);
  return (features & CURL_VERSION_SSPI) ? schemes : schemes & ~CURLAUTH_NEGOTIATE;
}

std::string SchemeNames(unsigned long schemes) {
  std::string names;
  // The order of this list is the order of the output: Basic and Digest bits give "Digest, Basic".
  for (const auto& [bit, name] :
       {std::pair{CURLAUTH_NEGOTIATE, "Negotiate"}, std::pair{CURLAUTH_NTLM, "NTLM"},
        std::pair{CURLAUTH_DIGEST, "Digest"}, std::pair{CURLAUTH_BASIC, "Basic"}})
    if (schemes & bit) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

unsigned long AnswerableSchemes(const std::vector<std::string>& values, unsigned long supported) {
  unsigned long schemes = 0;
  for (const std::string& value : values) schemes |= SchemeOf(value);
  // Unlike ChallengeSchemes there is no fallback to CURLAUTH_ANY, so callers can take 0 as a
  // challenge that cannot be answered.
  return schemes & supported;
}

std::string ChallengeSchemeNames(const std::vector<std::string>& values) {
  std::string names;
  for (const std::string& value : values) {
    if (!names.empty()) names += ", ";
    names += value.substr(0, value.find_first_of(" \t,"));
  }
  return names;
}

std::string ChallengeRealm(const std::vector<std::string>& values) {
  // An empty realm counts as none, and the search moves on to the next value.
  for (const std::string& value : values)
    if (std::string realm = RealmOf(value); !realm.empty()) return realm;
  return {};
}
