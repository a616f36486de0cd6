// The registrations of AuthenticateSoap and what handing out the interface does.

#include <gtest/gtest.h>

#include "Authenticate.h"
#include "ErrorOf.h"
#include "Errors.h"
#include "soap/InvokeRegistry.h"
#include "soap/THTTPRIO.h"

TEST(Registration, DerivesTheDefaultActionAndTheTypeFromTheTargetNamespace) {
  // Only the namespace is passed in; the action checked below is that string with "UserAuth"
  // appended directly, which is why its closing slash matters.
  RegisterAuthenticateSoap("http://example.com/auth/");
  const auto soap = InvRegistry().Find(IID_AuthenticateSoap);
  ASSERT_TRUE(soap);
  EXPECT_EQ(soap->Guid, "{242C1E7F-335D-39F8-ACF4-5C926E9AB5BC}");
  EXPECT_EQ(soap->Namespace, "http://example.com/auth/");
  EXPECT_EQ(soap->SoapAction, "http://example.com/auth/UserAuth");
  EXPECT_EQ(soap->Encoding, "utf-8");
  EXPECT_TRUE(soap->DocumentStyle);
  EXPECT_FALSE(soap->LiteralParams);
  // The joined text is empty only if both fields are, so one check covers the two.
  EXPECT_EQ(soap->Documentation + soap->ExternalName, "");
  const auto type = RemTypeRegistry().Find("ResultInfo");
  ASSERT_TRUE(type);
  EXPECT_EQ(type->XmlName, "ResultInfo");
  EXPECT_EQ(type->Namespace, "http://example.com/auth/");
  EXPECT_FALSE(type->Scalar);
}

TEST(Registration, TargetNamespaceMustBeAnAbsoluteHttpUriEndingInASlash) {
  // The scheme may be in capitals, and a port or a deeper path is allowed.
  for (const char* good : {"http://tempuri.org/", "HTTP://h/", "http://h:8080/a/b/"})
    EXPECT_TRUE(IsValidTargetNamespace(good)) << good;
  // Covers a missing host, a missing final slash, other schemes, no scheme at all, and a space or
  // line feed inside the address.
  for (const char* bad : {"", "http://", "http:///", "http://h", "https://h/", "urn:x/", "h/",
                          "http://a b/", "http://h/\n/"})
    EXPECT_FALSE(IsValidTargetNamespace(bad)) << bad;
}

TEST(HandOut, SetsTheRegisteredActionAndDocumentStyleEveryTime) {
  RegisterAuthenticateSoap("http://tempuri.org/");
  THTTPRIO rio;
  TSOAPConvertOptions& options = rio.Converter().Options();
  // Each round first spoils the action and both options, so the second one proves that every
  // hand-out sets them again, not just the first.
  for (int round = 0; round < 2; ++round) {
    options.Exclude(soDocument);
    options.Include(soLiteralParams);
    rio.HTTPWebNode().SetSoapAction("urn:changed");
    rio.QueryInterface(IID_AuthenticateSoap);
    EXPECT_EQ(rio.HTTPWebNode().SoapAction(), "http://tempuri.org/UserAuth");
    EXPECT_TRUE(options.Contains(soDocument));
    EXPECT_FALSE(options.Contains(soLiteralParams));
    // Options that this test never touches must still be on, so a hand-out may change single
    // options but not replace the whole set.
    for (auto kept : {soSendMultiRefObj, soTryAllSchema, soRootRefNodesToBody, soCacheMimeResponse,
                      soUTF8EncodeXML})
      EXPECT_TRUE(options.Contains(kept));
  }
}

TEST(HandOut, RefusesAnotherInterface) {
  THTTPRIO rio;
  const auto error =
      ErrorOf<Exception>([&] { rio.QueryInterface("{00000000-0000-0000-0000-000000000000}"); });
  // Stops here if nothing was thrown, as the next line reads through the result.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "Interface not supported");
}
