// The ASP.NET peer itself, spoken to with plain libcurl: what the client's tests rely on.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "AspNetPeer.h"

namespace {

// Set during the initialisation of globals, before main, so test bodies can rely on the pointer.
AspNetPeer* const peer = AspNetPeer::Register();

// What one exchange gave. `new_connections` counts the connections opened for that transfer alone,
// so 0 means it reused an open one.
struct Answer {
  long status = 0;
  std::string content_type;
  std::string body;
  long new_connections = 0;
};

// libcurl may call this several times for one body, so each piece is appended. Returning any
// number other than the bytes offered would make libcurl abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(data, size * count);
  return size * count;
}

// One HTTP exchange on `curl`, which keeps its connection between calls.
Answer Exchange(CURL* curl, const std::string& url, const std::string* post_body) {
  Answer answer;
  // Drops the options of the previous exchange, such as its POST body and header list, which would
  // otherwise point at freed memory or turn a GET into a POST. Open connections survive a reset,
  // which the connection test depends on.
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_slist* headers = nullptr;
  // A null `post_body` leaves the request a GET; setting CURLOPT_POSTFIELDS below makes it a POST.
  if (post_body != nullptr) {
    headers = curl_slist_append(headers, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, "SOAPAction: \"http://tempuri.org/UserAuth\"");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying the bytes, so `post_body` must stay alive and
    // unchanged until the transfer has ended.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post_body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(post_body->size()));
  }
  const CURLcode done = curl_easy_perform(curl);
  // The header list must outlive the transfer, so it is freed only now; for a GET it is null,
  // which the call accepts.
  curl_slist_free_all(headers);
  EXPECT_EQ(done, CURLE_OK) << curl_easy_strerror(done);
  const char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &answer.new_connections);
  // `type` is null when the answer has no Content-Type. Otherwise it points into memory of the
  // handle, so it is copied before the next exchange.
  if (type != nullptr) answer.content_type = type;
  return answer;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
CurlHandle NewCurl() { return CurlHandle(curl_easy_init(), curl_easy_cleanup); }

// `auth_id` is XML text, already escaped.
std::string UserAuthRequest(const std::string& auth_id) {
  // `auth_id` goes in verbatim, and the result has to equal the captured request files byte for
  // byte, so even a changed space or quote here fails the captured-answer tests.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "<UserAuth xmlns=\"http://tempuri.org/\"><AuthID>" +
         auth_id + "</AuthID></UserAuth></soap:Body></soap:Envelope>";
}

std::string Captured(const std::string& name) {
  // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string,
  // which then fails the comparison.
  std::ifstream file(std::string(AUTH_TEST_DATA_DIR) + "/captured/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The port names of the WSDL, each with its address's location.
std::map<std::string, std::string> PortAddresses(const std::string& wsdl) {
  std::map<std::string, std::string> ports;
  // `doc`, `xpath` and `found` are destroyed in reverse order, so the result and the context go
  // before the document whose nodes they refer to. XML_PARSE_NONET keeps the parser off the
  // network.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(wsdl.data(), static_cast<int>(wsdl.size()), nullptr, nullptr, XML_PARSE_NONET),
      xmlFreeDoc);
  if (!doc) return ports;
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> xpath(
      xmlXPathNewContext(doc.get()), xmlXPathFreeContext);
  // In XPath 1.0 an unprefixed name matches only elements in no namespace, so the WSDL namespace
  // needs a prefix even where the document declares it as the default.
  xmlXPathRegisterNs(xpath.get(), BAD_CAST "w", BAD_CAST "http://schemas.xmlsoap.org/wsdl/");
  std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(
      xmlXPathEvalExpression(BAD_CAST "/w:definitions/w:service/w:port", xpath.get()),
      xmlXPathFreeObject);
  if (!found || found->nodesetval == nullptr) return ports;
  for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
    xmlNode* port = found->nodesetval->nodeTab[i];
    xmlChar* name = xmlGetProp(port, BAD_CAST "name");
    xmlChar* location = nullptr;
    for (xmlNode* child = port->children; child != nullptr; child = child->next) {
      // Only the local name is compared, so the address elements of SOAP 1.1, SOAP 1.2 and HTTP
      // ports all match, though their namespaces differ.
      if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST "address")) {
        location = xmlGetProp(child, BAD_CAST "location");
      }
    }
    // A port without an address stays in the map with an empty location, so it shows up in a
    // comparison. The text is copied into the map before libxml2's strings are freed.
    ports[reinterpret_cast<char*>(name)] = location ? reinterpret_cast<char*>(location) : "";
    xmlFree(name);
    xmlFree(location);
  }
  return ports;
}

TEST(AspNetPeer, PublishesFourPortsAtItsLoopbackAddress) {
  auto curl = NewCurl();
  const Answer wsdl = Exchange(curl.get(), peer->WsdlUrl(), nullptr);
  EXPECT_EQ(wsdl.status, 200);
  EXPECT_EQ(wsdl.content_type, "text/xml; charset=utf-8");
  const std::string address = peer->ServiceUrl();
  const std::map<std::string, std::string> expected = {{"AuthenticateSoap", address},
                                                       {"AuthenticateSoap12", address},
                                                       {"AuthenticateHttpGet", address},
                                                       {"AuthenticateHttpPost", address}};
  // Comparing whole maps fails on a missing port, an extra one or a different address alike.
  EXPECT_EQ(PortAddresses(wsdl.body), expected);
  EXPECT_NE(wsdl.body.find("soapAction=\"http://tempuri.org/UserAuth\""), std::string::npos);
}

struct Call {
  const char* name;     // also the name of the captured answer
  std::string auth_id;  // as XML text
  long status;
  const char* contains;  // a telling piece of the answer
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name instead of
// dumping the struct's bytes.
void PrintTo(const Call& call, std::ostream* out) { *out << call.name; }

class UserAuthAnswer : public ::testing::TestWithParam<Call> {};

// The live answer must be byte for byte the captured one, so the fixtures stay true.
TEST_P(UserAuthAnswer, IsTheCapturedOne) {
  const Call& call = GetParam();
  auto curl = NewCurl();
  const std::string request = UserAuthRequest(call.auth_id);
  // Checked first and fatally: the captured answer is a fair measure only if the request is the
  // one it was captured for.
  ASSERT_EQ(request, Captured(std::string(call.name) + ".request.xml"));
  const Answer answer = Exchange(curl.get(), peer->ServiceUrl(), &request);
  EXPECT_EQ(answer.status, call.status);
  EXPECT_EQ(answer.content_type, "text/xml; charset=utf-8");
  EXPECT_NE(answer.body.find(call.contains), std::string::npos) << answer.body;
  EXPECT_EQ(answer.body, Captured(std::string(call.name) + ".xml"));
}

// Each case's name serves twice: "person" selects person.request.xml and person.xml, and becomes
// the end of the test's name. Names must therefore be unique and hold only characters GoogleTest
// allows there.
INSTANTIATE_TEST_SUITE_P(
    Peer, UserAuthAnswer,
    ::testing::Values(
        Call{"person", "10001", 200,
             "<UserAuthResult><Code>0</Code><CardType>身份证</CardType><UserName>张三</UserName>"
             "<UserID>110101199003070011</UserID></UserAuthResult>"},
        Call{"echo", " 王小明 &amp; &lt;a&gt; \"' ]]&gt; \U00020000\t", 200,
             "<Code>1</Code><CardType>未知</CardType><UserName>未登记</UserName>"
             "<UserID> 王小明 &amp; &lt;a&gt; \"' ]]&gt; \U00020000\t</UserID>"},
        Call{"fault", "fault", 500,
             "<faultcode>soap:Client</faultcode><faultstring>认证服务暂时不可用。\n"
             "请稍后再试。\n(AuthID: fault)</faultstring>"},
        Call{"null", "null", 200, "<soap:Body><UserAuthResponse xmlns=\"http://tempuri.org/\" />"},
        Call{"empty", "empty", 200,
             "<UserAuthResponse xmlns=\"http://tempuri.org/\"><UserAuthResult />"}),
    [](const ::testing::TestParamInfo<Call>& param) { return std::string(param.param.name); });

TEST(AspNetPeer, KeepsOneConnectionAcrossCallsAndFaults) {
  auto curl = NewCurl();
  const std::string fault = UserAuthRequest("fault");
  const std::string person = UserAuthRequest("10002");
  // All three exchanges share one handle, since the open connection belongs to it; the first has
  // none to reuse and must open one.
  EXPECT_EQ(Exchange(curl.get(), peer->WsdlUrl(), nullptr).new_connections, 1);
  EXPECT_EQ(Exchange(curl.get(), peer->ServiceUrl(), &fault).status, 500);
  const Answer after_fault = Exchange(curl.get(), peer->ServiceUrl(), &person);
  EXPECT_EQ(after_fault.status, 200);
  // Zero shows that a connection was still open after the 500 answer and that this call travelled
  // on it.
  EXPECT_EQ(after_fault.new_connections, 0);
  EXPECT_NE(after_fault.body.find("<UserName>李梅</UserName>"), std::string::npos);
}

}  // namespace
