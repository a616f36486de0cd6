#pragma once
// Answers of the service, in the shape ASP.NET writes them.

#include <string>
#include <string_view>

inline constexpr std::string_view AspNetEnvelopeStart =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";
inline constexpr std::string_view AspNetEnvelopeEnd = "</soap:Envelope>";

// An envelope holding `content` (Header and Body elements) as it stands.
inline std::string Envelope(std::string_view content) {
  return std::string(AspNetEnvelopeStart) + std::string(content) + std::string(AspNetEnvelopeEnd);
}

// An envelope whose Body holds `content`.
inline std::string BodyAnswer(std::string_view content) {
  return Envelope("<soap:Body>" + std::string(content) + "</soap:Body>");
}

// An envelope whose UserAuthResponse holds `content`.
inline std::string ResponseAnswer(std::string_view content) {
  return BodyAnswer("<UserAuthResponse xmlns=\"http://tempuri.org/\">" + std::string(content) +
                    "</UserAuthResponse>");
}

// An envelope whose UserAuthResult holds `fields` (the markup of its field elements).
inline std::string RecordAnswer(std::string_view fields) {
  return ResponseAnswer("<UserAuthResult>" + std::string(fields) + "</UserAuthResult>");
}

// The record of the person `userName`, whose identity number is `userId`.
inline std::string PersonAnswer(std::string_view userName = "Zhang",
                                std::string_view userId = "110") {
  return RecordAnswer("<Code>0</Code><CardType>1</CardType><UserName>" + std::string(userName) +
                      "</UserName><UserID>" + std::string(userId) + "</UserID>");
}

// The typical answer: a record with four texts.
inline const std::string AspNetAnswer = ResponseAnswer(
    "<UserAuthResult><Code>0</Code><CardType>身份证</CardType><UserName>张三</UserName>"
    "<UserID>abc</UserID></UserAuthResult>");
