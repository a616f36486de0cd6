// The realm and the schemes read from WWW-Authenticate and Proxy-Authenticate values.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "transport/AuthChallenge.h"

// Runs lists of header values, one string per header, through ChallengeRealm and ChallengeSchemes
// and compares the results; no server or transport takes part.
TEST(ChallengeRealm, ReadsTheFirstRealmOfTheValues) {
  // The word realm counts only as a whole parameter name outside quotes, so neither
  // nonce="realm=x" nor xrealm gives one.
  const struct {
    std::vector<std::string> values;
    std::string realm;
  } cases[] = {
      {{"Basic realm=\"Intranet\""}, "Intranet"},
      {{"Digest qop=\"auth\", REALM = \"a, \\\"b\\\"\", nonce=\"n\""}, "a, \"b\""},
      {{"Basic realm=plain, charset=\"UTF-8\""}, "plain"},
      {{"Negotiate", "NTLM", "Basic realm=\"later\""}, "later"},
      {{"Digest nonce=\"realm=x\", realm=\"y\""}, "y"},
      {{"Bearer xrealm=\"no\""}, ""},
      {{"NTLM"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ChallengeRealm(c.values), c.realm) << c.values.size();
}

TEST(ChallengeSchemes, NamesTheSchemesLibcurlKnows) {
  // When no value names a known scheme the result is CURLAUTH_ANY, not 0; Basicx is not taken for
  // Basic.
  const struct {
    std::vector<std::string> values;
    unsigned long schemes;
  } cases[] = {
      {{"Basic realm=\"r\""}, CURLAUTH_BASIC},
      {{"NTLM", "negotiate", "DIGEST realm=\"r\", nonce=\"n\""},
       CURLAUTH_NTLM | CURLAUTH_NEGOTIATE | CURLAUTH_DIGEST},
      {{"Basicx realm=\"r\"", "Bearer"}, CURLAUTH_ANY},
  };
  // The failure text reads values[0], so a row here needs at least one value.
  for (const auto& c : cases) EXPECT_EQ(ChallengeSchemes(c.values), c.schemes) << c.values[0];
}
