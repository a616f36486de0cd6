#include "transport/THTTPReqResp.h"

#include "Errors.h"

struct THTTPReqResp::State {
  std::string url;
  std::string soapAction;
  std::string contentType;
};

THTTPReqResp::THTTPReqResp() : state_(std::make_unique<State>()) {}
THTTPReqResp::~THTTPReqResp() = default;

void THTTPReqResp::SetURL(const std::string& url) { state_->url = url; }
const std::string& THTTPReqResp::URL() const { return state_->url; }
void THTTPReqResp::SetSoapAction(const std::string& action) { state_->soapAction = action; }
const std::string& THTTPReqResp::SoapAction() const { return state_->soapAction; }

void THTTPReqResp::PrepareCall(const std::string& soapAction, const std::string& address) {
  state_->soapAction = soapAction;
  state_->url = address;
}

void THTTPReqResp::ExchangeRequest(std::istream&, std::string&) {
  throw ESOAPHTTPException("The HTTP transport is not available yet");
}

std::string THTTPReqResp::MimeBoundary() const { return {}; }
const std::string& THTTPReqResp::ContentType() const { return state_->contentType; }

void THTTPReqResp::FetchDocument(std::string&) {
  throw ESOAPHTTPException("The HTTP transport is not available yet");
}
