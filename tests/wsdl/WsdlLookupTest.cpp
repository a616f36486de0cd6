// The lookups of the address, SOAP action and body namespace in WSDL documents read from files.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "ErrorOf.h"
#include "Errors.h"
#include "Fixtures.h"
#include "wsdl/TWSDLItems.h"
#include "wsdl/TWSDLView.h"

namespace {

struct PortCase {
  const char* fixture;
  const char* service;
  const char* port;
  std::optional<std::string> binding;
  std::string address;
};

void PrintTo(const PortCase& c, std::ostream* os) {
  *os << c.fixture << " " << c.service << "/" << c.port;
}

class PortLookup : public testing::TestWithParam<PortCase> {};

TEST_P(PortLookup, FindsBindingAndAddress) {
  const PortCase& c = GetParam();
  TWSDLItems wsdl(Fixture(c.fixture));
  EXPECT_EQ(wsdl.FindPortBinding(c.service, c.port), c.binding);
  EXPECT_EQ(wsdl.FindPortAddress(c.service, c.port), c.address);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortLookup,
    testing::Values(
        // As an ASP.NET service publishes itself: only the SOAP 1.1 port has a SOAP 1.1 address.
        PortCase{"aspnet.wsdl", "Authenticate", "AuthenticateSoap", "tns:AuthenticateSoap",
                 "http://localhost/Authenticate.asmx"},
        PortCase{"aspnet.wsdl", "Authenticate", "AuthenticateSoap12", "tns:AuthenticateSoap12", ""},
        PortCase{"aspnet.wsdl", "Authenticate", "AuthenticateHttpGet", "tns:AuthenticateHttpGet",
                 ""},
        PortCase{"aspnet.wsdl", "Authenticate", "AuthenticateHttpPost", "tns:AuthenticateHttpPost",
                 ""},
        PortCase{"aspnet.wsdl", "authenticate", "AuthenticateSoap", std::nullopt, ""},
        PortCase{"aspnet.wsdl", "Authenticate", "AUTHENTICATESOAP", std::nullopt, ""},
        PortCase{"aspnet.wsdl", "Authenticate", "Authenticate", std::nullopt, ""},
        PortCase{"prefixed.wsdl", "Authenticate", "AuthenticateSoap", "t:AuthenticateSoap",
                 "http://127.0.0.1:8080/prefixed.asmx"},
        PortCase{"default-namespace.wsdl", "Authenticate", "AuthenticateSoap", "AuthenticateSoap",
                 "http://127.0.0.1:8080/default.asmx"},
        // The first matching port gives the binding even without an address; the address comes
        // from the next port of that name that has one. Longer names and other cases never match.
        PortCase{"ports.wsdl", "Authenticate", "AuthenticateSoap", "tns:Childless",
                 "http://127.0.0.1:8080/soap11.asmx"},
        PortCase{"odd-bindings.wsdl", "Authenticate", "InnerPrefix", "inner:AuthenticateSoap",
                 "http://127.0.0.1:8080/inner.asmx"},
        PortCase{"odd-bindings.wsdl", "Authenticate", "NoAction", "tns:NoAction", ""},
        // Ports in the document itself, and in an import of an import found relative to the
        // importing document's folder.
        PortCase{"services-only.wsdl", "Authenticate", "AuthenticateSoap", "tns:AuthenticateSoap",
                 "http://127.0.0.1:8080/main.asmx"},
        PortCase{"services-only.wsdl", "Imported", "ImportedSoap", "Nowhere",
                 "http://127.0.0.1:8080/imported.asmx"},
        PortCase{"services-only.wsdl", "Imported", "Absent", std::nullopt, ""}));

struct OperationCase {
  const char* fixture;
  const char* binding;
  std::string soapAction;
  std::string bodyNamespace;
};

void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.fixture << " " << c.binding; }

class OperationLookup : public testing::TestWithParam<OperationCase> {};

TEST_P(OperationLookup, FindsSoapActionAndBodyNamespace) {
  const OperationCase& c = GetParam();
  TWSDLItems wsdl(Fixture(c.fixture));
  EXPECT_EQ(wsdl.FindSoapAction(c.binding, "UserAuth"), c.soapAction);
  EXPECT_EQ(wsdl.FindBodyNamespace(c.binding, "UserAuth"), c.bodyNamespace);
  EXPECT_EQ(wsdl.FindSoapAction(c.binding, "userauth"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Operations, OperationLookup,
    testing::Values(
        OperationCase{"aspnet.wsdl", "tns:AuthenticateSoap", "http://tempuri.org/UserAuth", ""},
        // The SOAP 1.2 elements are never read.
        OperationCase{"aspnet.wsdl", "tns:AuthenticateSoap12", "", ""},
        OperationCase{"aspnet.wsdl", "AuthenticateSoap", "http://tempuri.org/UserAuth", ""},
        OperationCase{"aspnet.wsdl", "tns:authenticateSoap", "", ""},
        OperationCase{"prefixed.wsdl", "t:AuthenticateSoap", "urn:document-action",
                      "urn:body-namespace"},
        // A prefix bound to the target namespace in other letter case still names it.
        OperationCase{"prefixed.wsdl", "other:AuthenticateSoap", "urn:document-action",
                      "urn:body-namespace"},
        OperationCase{"default-namespace.wsdl", "AuthenticateSoap", "urn:default-action",
                      "urn:default-body"},
        // A prefix declared only on an inner element resolves to nothing.
        OperationCase{"odd-bindings.wsdl", "inner:AuthenticateSoap", "", ""},
        OperationCase{"odd-bindings.wsdl", "tns:AuthenticateSoap", "urn:reached-through-tns",
                      "urn:reached-through-tns"},
        OperationCase{"odd-bindings.wsdl", "tns:EmptyAction", "", ""},
        OperationCase{"odd-bindings.wsdl", "tns:NoAction", "", ""},
        // Found only in the imports, the last first: its operation has no body, and the older
        // import's body namespace is not reached.
        OperationCase{"services-only.wsdl", "tns:AuthenticateSoap", "urn:imported-action", ""}));

TEST(InputElementNamespace, FollowsTheBindingThroughItsPortTypeAndMessage) {
  struct Case {
    const char* fixture;
    const char* binding;
    std::string ns;
  };
  const Case cases[] = {
      {.fixture = "aspnet.wsdl", .binding = "tns:AuthenticateSoap", .ns = "http://tempuri.org/"},
      // Unlike a binding reference, the part's prefix resolves where it is declared.
      {.fixture = "element-namespaces.wsdl",
       .binding = "tns:AuthenticateSoap",
       .ns = "http://auth.example.org/elements/"},
      {.fixture = "element-namespaces.wsdl", .binding = "tns:SecondSoap", .ns = "urn:service"},
      {.fixture = "element-namespaces.wsdl", .binding = "tns:MissingSoap", .ns = ""},
      {.fixture = "element-namespaces.wsdl", .binding = "tns:ForeignSoap", .ns = ""},
      {.fixture = "element-namespaces.wsdl", .binding = "tns:NoSuchBinding", .ns = ""},
      // No port type at all: what a hand-written document may leave out.
      {.fixture = "odd-bindings.wsdl", .binding = "tns:AuthenticateSoap", .ns = ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.binding);
    TWSDLItems wsdl(Fixture(c.fixture));
    EXPECT_EQ(wsdl.FindInputElementNamespace(c.binding, "UserAuth"), c.ns);
  }
}

TEST(SameQualifiedName, ResolvesPrefixesThroughTheRootOnly) {
  TWSDLItems wsdl(Fixture("prefixed.wsdl"));
  wsdl.ActivateDocument();
  struct Case {
    const char* written;
    const char* wanted;
    bool same;
  };
  for (const Case& c : {
           Case{.written = "AuthenticateSoap", .wanted = "AuthenticateSoap", .same = true},
           Case{.written = "t:AuthenticateSoap", .wanted = "AuthenticateSoap", .same = true},
           Case{.written = "AuthenticateSoap", .wanted = "other:AuthenticateSoap", .same = true},
           Case{.written = "w:AuthenticateSoap", .wanted = "AuthenticateSoap", .same = false},
           // Both prefixes undeclared: both stand for the empty namespace.
           Case{.written = "x:AuthenticateSoap", .wanted = "y:AuthenticateSoap", .same = true},
           Case{.written = "x:AuthenticateSoap", .wanted = "AuthenticateSoap", .same = false},
           Case{.written = "t:AuthenticateSoap", .wanted = "t:authenticateSoap", .same = false},
           Case{.written = "t:a:b", .wanted = "t:a:b", .same = true},
           Case{.written = "", .wanted = "", .same = true},
       })
    EXPECT_EQ(wsdl.SameQualifiedName(c.written, c.wanted), c.same) << c.written << " " << c.wanted;
}

TEST(WsdlRoot, OtherThanDefinitionsFailsToLoadOnEveryLookup) {
  const std::string location = Fixture("xhtml.xml");
  TWSDLItems wsdl(location);
  const std::string page = "Unable to load WSDL File/Location: " + location +
                           ".  Error [The document at " + location +
                           " is an HTML page, not a WSDL document]";
  for (int call = 0; call < 2; ++call) {
    const auto error =
        ErrorOf<Exception>([&] { wsdl.FindPortBinding("Authenticate", "AuthenticateSoap"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), page);
    EXPECT_THROW(wsdl.FindPortAddress("Authenticate", "AuthenticateSoap"), Exception);
    EXPECT_THROW(wsdl.FindSoapAction("AuthenticateSoap", "UserAuth"), Exception);
    EXPECT_THROW(wsdl.FindBodyNamespace("AuthenticateSoap", "UserAuth"), Exception);
    EXPECT_FALSE(wsdl.IsLoaded());
  }
}

TEST(WsdlImports, FailureNamesTheImportAndKeepsTheMainDocument) {
  TWSDLItems wsdl(Fixture("missing-import.wsdl"));
  EXPECT_EQ(wsdl.FindPortAddress("Authenticate", "AuthenticateSoap"),
            "http://127.0.0.1:8080/missing-import.asmx");
  const std::string absent = Fixture("imported/absent.wsdl");
  for (const std::string& message :
       {MessageOf([&] { wsdl.FindSoapAction("AuthenticateSoap", "UserAuth"); }),
        MessageOf([&] { wsdl.FindBodyNamespace("AuthenticateSoap", "UserAuth"); })})
    ExpectCannotOpen(message, absent, absent, std::strerror(ENOENT));
  EXPECT_TRUE(wsdl.IsLoaded());
}

TEST(WsdlImports, CycleIsAnError) {
  TWSDLItems wsdl(Fixture("cycle.wsdl"));
  EXPECT_EQ(MessageOf([&] { wsdl.FindPortBinding("Authenticate", "AuthenticateSoap"); }),
            "Unable to load WSDL File/Location: " + Fixture("cycle.wsdl") +
                ".  Error [Import cycle: the document is imported again by '" +
                Fixture("cycle-back.wsdl") + "']");
}

// A view of the fixture `name`, with no service or port set.
TWSDLView ViewOf(const std::string& name) {
  TWSDLView view;
  view.WSDL = std::make_unique<TWSDLItems>(Fixture(name));
  return view;
}

TEST(WsdlView, FillsAnEmptyServiceAndPortOnlyWhenTheDocumentNamesOne) {
  TWSDLView aspnet = ViewOf("aspnet.wsdl");
  EXPECT_EQ(aspnet.CurrentService(), "Authenticate");
  // Two ports remain once the HTTP GET and POST ports are left out: SOAP 1.1 and SOAP 1.2.
  EXPECT_EQ(aspnet.CurrentPort(), "");

  TWSDLView prefixed = ViewOf("prefixed.wsdl");
  EXPECT_EQ(prefixed.CurrentPort(), "AuthenticateSoap");
  EXPECT_EQ(prefixed.Service, "Authenticate");
  EXPECT_EQ(prefixed.Port, "AuthenticateSoap");

  // Two services, one of them in an import of an import.
  TWSDLView imports = ViewOf("services-only.wsdl");
  EXPECT_EQ(imports.CurrentService(), "");
  EXPECT_EQ(imports.CurrentPort(), "");

  TWSDLView named = ViewOf("absent.wsdl");
  named.Service = "Authenticate";
  named.Port = "AuthenticateSoap";
  EXPECT_EQ(named.CurrentPort(), "AuthenticateSoap");
  EXPECT_FALSE(named.WSDL->IsLoaded());
}

}  // namespace
