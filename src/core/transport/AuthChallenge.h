#pragma once
// Reading the challenges of a WWW-Authenticate or Proxy-Authenticate header (RFC 7235).

#include <string>
#include <string_view>
#include <vector>

// libcurl's CURLAUTH_ bits of the schemes the values offer (the first word of each value);
// CURLAUTH_ANY when they offer none that libcurl knows.
unsigned long ChallengeSchemes(const std::vector<std::string>& values);

// libcurl's CURLAUTH_ bits of the schemes this libcurl can answer: Basic and Digest, and NTLM
// and Negotiate when it was built with them.
unsigned long SupportedSchemes();

// The bits of the schemes the values offer among `supported`; 0 when it has none of them.
unsigned long AnswerableSchemes(const std::vector<std::string>& values, unsigned long supported);

// The schemes the values offer as written (the first word of each), joined by ", ".
std::string ChallengeSchemeNames(const std::vector<std::string>& values);

// The realm named by the first of `values` that names one, unquoted; empty when none does.
std::string ChallengeRealm(const std::vector<std::string>& values);
