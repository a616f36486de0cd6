/*
 * Builds a WSDL as one string, section by section: schema, messages, port types, bindings and the
 * service. The helpers each append one operation's share of a section to the same string, and
 * LargeWsdl runs them over all operations once per section, or once per port type or binding. The
 * sections refer to each other only by names pieced together from the operation name and a kind or
 * prefix, so a change to a name in one helper must be matched in the others.
 */
#include "LargeWsdl.h"

#include <functional>

namespace bench {

namespace {

// The last index takes the name UserAuth: 3 operations give Operation0, Operation1, UserAuth, and
// a single one gives UserAuth alone.
std::string OperationName(int index, int operations) {
  return index + 1 == operations ? "UserAuth" : "Operation" + std::to_string(index);
}

// Appends the request element, named after the operation, and its Response element. Both names are
// what the Soap messages point to, and every result shares the one ResultInfo type that LargeWsdl
// writes after these elements.
void Schema(std::string& out, const std::string& op) {
  out += "      <s:element name=\"" + op +
         "\">\n        <s:complexType>\n          <s:sequence>\n"
         "            <s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"AuthID\" type=\"s:string\" "
         "/>\n"
         "          </s:sequence>\n        </s:complexType>\n      </s:element>\n"
         "      <s:element name=\"" +
         op +
         "Response\">\n        <s:complexType>\n          <s:sequence>\n"
         "            <s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"" +
         op +
         "Result\" type=\"tns:ResultInfo\" />\n"
         "          </s:sequence>\n        </s:complexType>\n      </s:element>\n";
}

// Appends six messages for an operation, an In and an Out for each of the three kinds. Soap parts
// refer to the schema elements, while the HTTP ones take AuthID as a plain string and return
// ResultInfo as the body.
void Messages(std::string& out, const std::string& op) {
  for (const char* kind : {"Soap", "HttpGet", "HttpPost"}) {
    const bool soap = std::string_view(kind) == "Soap";
    // Either choice starts inside the open name attribute and stops inside the last value, so the
    // quote that follows closes both: for Soap the part reads name="parameters"
    // element="tns:UserAuth".
    out += "  <wsdl:message name=\"" + op + kind + "In\">\n    <wsdl:part name=\"" +
           (soap ? "parameters\" element=\"tns:" + op : std::string("AuthID\" type=\"s:string")) +
           "\" />\n  </wsdl:message>\n";
    out += "  <wsdl:message name=\"" + op + kind + "Out\">\n    <wsdl:part name=\"" +
           (soap ? "parameters\" element=\"tns:" + op + "Response"
                 : std::string("Body\" element=\"tns:ResultInfo")) +
           "\" />\n  </wsdl:message>\n";
  }
}

// The message names must come out as Messages wrote them: UserAuth with kind HttpGet refers to
// tns:UserAuthHttpGetIn and tns:UserAuthHttpGetOut.
void PortTypeOperation(std::string& out, const std::string& op, const std::string& kind) {
  out += "    <wsdl:operation name=\"" + op + "\">\n      <wsdl:input message=\"tns:" + op + kind +
         "In\" />\n      <wsdl:output message=\"tns:" + op + kind +
         "Out\" />\n    </wsdl:operation>\n";
}

// Serves both SOAP bindings; the prefix alone decides whether the operation and body elements
// belong to the soap or the soap12 namespace declared on the root.
void SoapOperation(std::string& out, const std::string& op, const std::string& prefix) {
  out += "    <wsdl:operation name=\"" + op + "\">\n      <" + prefix +
         ":operation soapAction=\"http://tempuri.org/" + op +
         "\" style=\"document\" />\n      <wsdl:input>\n        <" + prefix +
         ":body use=\"literal\" />\n      </wsdl:input>\n      <wsdl:output>\n        <" + prefix +
         ":body use=\"literal\" />\n      </wsdl:output>\n    </wsdl:operation>\n";
}

// The GET and POST forms differ only in how the input is described; location and output are the
// same.
void HttpOperation(std::string& out, const std::string& op, bool get) {
  out += "    <wsdl:operation name=\"" + op + "\">\n      <http:operation location=\"/" + op +
         "\" />\n      <wsdl:input>\n        " +
         (get ? "<http:urlEncoded />"
              : "<mime:content type=\"application/x-www-form-urlencoded\" />") +
         "\n      </wsdl:input>\n      <wsdl:output>\n        <mime:mimeXml part=\"Body\" "
         "/>\n      </wsdl:output>\n    </wsdl:operation>\n";
}

}  // namespace

std::string LargeWsdl(int operations, const std::string& address) {
  std::string out;
  // Visits the operations in the same order for every section, so UserAuth stands last in each.
  // With a count of zero nothing is written between a section's opening and closing tags.
  const auto each = [&](const std::function<void(const std::string&)>& write) {
    for (int i = 0; i < operations; ++i) write(OperationName(i, operations));
  };
  out +=
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<wsdl:definitions "
      "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
      "xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" "
      "xmlns:http=\"http://schemas.xmlsoap.org/wsdl/http/\" xmlns:tns=\"http://tempuri.org/\" "
      "xmlns:mime=\"http://schemas.xmlsoap.org/wsdl/mime/\" "
      "xmlns:tm=\"http://microsoft.com/wsdl/mime/textMatching/\" "
      "xmlns:s=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
      "targetNamespace=\"http://tempuri.org/\" "
      "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\">\n  <wsdl:types>\n"
      "    <s:schema elementFormDefault=\"qualified\" targetNamespace=\"http://tempuri.org/\">\n";
  each([&](const std::string& op) { Schema(out, op); });
  out +=
      "      <s:complexType name=\"ResultInfo\">\n        <s:sequence>\n"
      "          <s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"Code\" type=\"s:string\" />\n"
      "          <s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"CardType\" type=\"s:string\" "
      "/>\n"
      "          <s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"UserName\" type=\"s:string\" "
      "/>\n"
      "          <s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"UserID\" type=\"s:string\" />\n"
      "        </s:sequence>\n      </s:complexType>\n"
      "      <s:element name=\"ResultInfo\" nillable=\"true\" type=\"tns:ResultInfo\" />\n"
      "    </s:schema>\n  </wsdl:types>\n";
  each([&](const std::string& op) { Messages(out, op); });
  // These kinds must be the ones Messages uses, as they end up in the message names.
  for (const char* kind : {"Soap", "HttpGet", "HttpPost"}) {
    out += std::string("  <wsdl:portType name=\"Authenticate") + kind + "\">\n";
    each([&](const std::string& op) { PortTypeOperation(out, op, kind); });
    out += "  </wsdl:portType>\n";
  }
  for (const char* prefix : {"soap", "soap12"}) {
    // Index 4 is the terminating zero of "soap" but the '1' of "soap12", so only the second name
    // gains the suffix 12. Both bindings share the port type AuthenticateSoap.
    const std::string name = std::string("AuthenticateSoap") + (prefix[4] ? "12" : "");
    out += "  <wsdl:binding name=\"" + name + "\" type=\"tns:AuthenticateSoap\">\n    <" + prefix +
           ":binding transport=\"http://schemas.xmlsoap.org/soap/http\" />\n";
    each([&](const std::string& op) { SoapOperation(out, op, prefix); });
    out += "  </wsdl:binding>\n";
  }
  for (const char* verb : {"Get", "Post"}) {
    const bool get = verb[0] == 'G';
    out += std::string("  <wsdl:binding name=\"AuthenticateHttp") + verb +
           "\" type=\"tns:AuthenticateHttp" + verb + "\">\n    <http:binding verb=\"" +
           (get ? "GET" : "POST") + "\" />\n";
    each([&](const std::string& op) { HttpOperation(out, op, get); });
    out += "  </wsdl:binding>\n";
  }
  out += "  <wsdl:service name=\"Authenticate\">\n";
  // Each port has the same name as its binding, so these four must match the names built in the
  // two loops above. The prefix selects the namespace of the address element.
  for (const auto& [port, prefix] : {std::pair{"AuthenticateSoap", "soap"},
                                     {"AuthenticateSoap12", "soap12"},
                                     {"AuthenticateHttpGet", "http"},
                                     {"AuthenticateHttpPost", "http"}}) {
    out += std::string("    <wsdl:port name=\"") + port + "\" binding=\"tns:" + port +
           "\">\n      <" + prefix + ":address location=\"" + address + "\" />\n    </wsdl:port>\n";
  }
  out += "  </wsdl:service>\n</wsdl:definitions>";
  return out;
}

}  // namespace bench
