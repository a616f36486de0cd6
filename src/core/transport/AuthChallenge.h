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

// The same for a libcurl of the given CURL_VERSION_ feature bits, and those of its schemes that
// sign on as the user who runs the program with no login typed: Negotiate from a Kerberos ticket
// (GSS-API), or Negotiate and NTLM as the logged-on Windows user (SSPI, which takes them with an
// empty user name and password). A typed login goes in the other schemes: GSS-API's Negotiate
// signs on with the ticket whatever login it is given, SSPI's takes a typed DOMAIN\user.
unsigned long SupportedSchemes(unsigned int features);
unsigned long SignOnSchemes(unsigned int features);
unsigned long LoginSchemes(unsigned int features);

// The feature bits of the libcurl in use.
unsigned int CurlFeatures();

// The names of the schemes of `schemes`, strongest first, joined by ", ".
std::string SchemeNames(unsigned long schemes);

// The bits of the schemes the values offer among `supported`; 0 when it has none of them.
unsigned long AnswerableSchemes(const std::vector<std::string>& values, unsigned long supported);

// The schemes the values offer as written (the first word of each), joined by ", ".
std::string ChallengeSchemeNames(const std::vector<std::string>& values);

// The realm named by the first of `values` that names one, unquoted; empty when none does.
std::string ChallengeRealm(const std::vector<std::string>& values);
