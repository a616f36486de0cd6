#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ErrorOf.h"
#include "Errors.h"
#include "SoapAnswers.h"
#include "soap/TOPToSoapDomConvert.h"

namespace {

void Read(std::string_view answer) {
  TOPToSoapDomConvert converter;
  converter.ReadResponse(answer);
}

// The error that reading `answer` raises, checked to be of kind E (with `exact`, E itself); an
// empty one after the failure when there is none.
template <typename E>
E ReadError(std::string_view answer, bool exact = false) {
  return ErrorOf<E>([&] { Read(answer); }, exact).value_or(E(""));
}

TEST(ReadResponseFailures, UnusableEnvelopes) {
  struct Case {
    const char* name;
    std::string answer;
    const char* message;
  };
  const Case cases[] = {
      {"not an envelope", "<a xmlns='urn:x'/>",
       "DocumentElement http://schemas.xmlsoap.org/soap/envelope/:Envelope expected, urn:x:a "
       "found"},
      {"envelope in another namespace",
       "<s:Envelope xmlns:s='http://www.w3.org/2003/05/soap-envelope'><s:Body/></s:Envelope>",
       "DocumentElement http://schemas.xmlsoap.org/soap/envelope/:Envelope expected, "
       "http://www.w3.org/2003/05/soap-envelope:Envelope found"},
      {"envelope in no namespace", "<Envelope><Body/></Envelope>",
       "DocumentElement http://schemas.xmlsoap.org/soap/envelope/:Envelope expected, :Envelope "
       "found"},
      {"empty envelope", Envelope(""), "Invalid SOAP request"},
      {"envelope holding blanks only", Envelope(" \r\n\t "), "Invalid SOAP request"},
      {"two Bodies", Envelope("<soap:Body><r><x><Code>1</Code></x></r></soap:Body><soap:Body/>"),
       "Invalid SOAP response"},
      {"two Headers", Envelope("<soap:Header/><soap:Body/><soap:Header/>"),
       "Invalid SOAP response"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadError<ESOAPDomConvertError>(c.answer, true).Message(), c.message);
  }
}

TEST(ReadResponseFailures, BodyThatIsNoXml) {
  for (std::string_view answer : {"", "HTTP error page", "<soap:Envelope xmlns:soap='x'>"}) {
    SCOPED_TRACE(answer);
    const std::string message = ReadError<EDOMParseError>(answer).Message();
    EXPECT_NE(message.find("\r\nLine: 1\r\n"), std::string::npos) << message;
  }
}

TEST(ReadResponseFailures, MandatoryHeaderEntries) {
  const std::string body =
      "<soap:Body><soap:Fault><faultstring>read</faultstring></soap:Fault>"
      "</soap:Body>";
  for (std::string_view value : {"1", "true", "TRUE", "True"}) {
    SCOPED_TRACE(value);
    for (bool headerFirst : {true, false}) {
      const std::string header =
          "<soap:Header><a:Other xmlns:a='urn:a'/><a:Session "
          "xmlns:a='urn:a' soap:mustUnderstand='" +
          std::string(value) + "'/></soap:Header>";
      const std::string answer =
          headerFirst ? Envelope(header + body) : Envelope("<soap:Body/>" + header);
      const auto error = ReadError<ERemotableException>(answer);
      EXPECT_EQ(error.Message(),
                "Soap header Session with attribute 'mustUnderstand' set to true was not handled");
      EXPECT_EQ(error.FaultCode, "MustUnderstand");
      EXPECT_EQ(error.FaultActor, "");
    }
  }
  for (std::string_view value : {"0", "false", "yes", ""}) {
    SCOPED_TRACE(value);
    EXPECT_NO_THROW(Read(Envelope("<soap:Header><h soap:mustUnderstand='" + std::string(value) +
                                  "'/></soap:Header><soap:Body/>")));
  }
}

TEST(ReadResponseFailures, RecordIsNotDeliveredWhenAnErrorFollows) {
  const std::string record = "<soap:Body><r><x><Code>1</Code></x></r></soap:Body>";
  EXPECT_THROW(Read(Envelope(record + "<soap:Body/>")), ESOAPDomConvertError);
  EXPECT_THROW(Read(Envelope(record + "<soap:Header><h soap:mustUnderstand='1'/></soap:Header>")),
               ERemotableException);
}

TEST(SoapFault, AspNetFault) {
  const std::string answer = BodyAnswer(
      "<soap:Fault><faultcode>soap:Client</faultcode><faultstring>System.Web.Services.Protocols."
      "SoapException: Server was unable to read request. ---&gt; System.InvalidOperationException:"
      " There is an error in XML document (1, 2). ---&gt; System.Xml.XmlException: Data at the "
      "root level is invalid. Line 1, position 1.\n   at System.Xml.XmlTextReaderImpl.Throw("
      "Exception e)\n   at A&amp;B.Read() &lt;inner&gt;\n   --- End of inner exception stack "
      "trace ---</faultstring><detail /></soap:Fault>");
  const auto fault = ReadError<ERemotableException>(answer);
  EXPECT_EQ(fault.Message(),
            "System.Web.Services.Protocols.SoapException: Server was unable to read request. "
            "---> System.InvalidOperationException: There is an error in XML document (1, 2). "
            "---> System.Xml.XmlException: Data at the root level is invalid. Line 1, position "
            "1.\n   at System.Xml.XmlTextReaderImpl.Throw(Exception e)\n   at A&B.Read() "
            "<inner>\n   --- End of inner exception stack trace ---");
  EXPECT_EQ(fault.FaultCode, "soap:Client");
  EXPECT_EQ(fault.FaultActor, "");
  EXPECT_EQ(fault.FaultDetail, "<detail/>");
}

TEST(SoapFault, PartsAndTheirTexts) {
  struct Case {
    const char* name;
    std::string fault;
    std::string message, code, actor, detail;
  };
  const Case cases[] = {
      {"all parts in other letter case and namespaces",
       "<x:Fault xmlns:x='urn:x'><x:FAULTCODE>c:Server</x:FAULTCODE><FaultString>s</FaultString>"
       "<faultActor>http://a/</faultActor><Detail><e xmlns='urn:e'>d &amp; <![CDATA[c]]></e>"
       "</Detail></x:Fault>",
       "s", "c:Server", "http://a/",
       "<Detail><e xmlns=\"urn:e\">d &amp; <![CDATA[c]]></e></Detail>"},
      {"no faultstring", "<soap:Fault><faultcode>soap:Server</faultcode></soap:Fault>", "",
       "soap:Server", "", ""},
      {"empty fault", "<soap:Fault/>", "", "", "", ""},
      {"later part replaces earlier",
       "<soap:Fault><faultstring>one</faultstring><faultstring>two</faultstring></soap:Fault>",
       "two", "", "", ""},
      {"CDATA text without its markup and blanks kept",
       "<soap:Fault><faultstring><![CDATA[a<b]]></faultstring><faultcode> c </faultcode>"
       "<faultactor/></soap:Fault>",
       "a<b", " c ", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fault = ReadError<ERemotableException>(BodyAnswer(c.fault));
    EXPECT_EQ(fault.Message(), c.message);
    EXPECT_EQ(fault.FaultCode, c.code);
    EXPECT_EQ(fault.FaultActor, c.actor);
    EXPECT_EQ(fault.FaultDetail, c.detail);
  }
}

TEST(SoapFault, PartWithoutASingleText) {
  for (std::string_view part : {"faultstring", "faultcode", "faultactor"}) {
    for (std::string_view content : {"<b/>", "a<b/>", "a<!--c-->", "<?pi x?>", "<![CDATA[a]]>b"}) {
      SCOPED_TRACE(std::string(part) + " " + std::string(content));
      const std::string p(part);
      const std::string answer = BodyAnswer("<soap:Fault><faultstring>s</faultstring><" + p + ">" +
                                            std::string(content) + "</" + p + "></soap:Fault>");
      EXPECT_EQ(ReadError<EXMLDocError>(answer, true).Message(),
                "Element does not contain a single text node");
    }
  }
}

}  // namespace
