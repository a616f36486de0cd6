// The converter's costs per call: building one request, reading a typical answer and a large one.

#include <benchmark/benchmark.h>

#include <string>

#include "soap/TOPToSoapDomConvert.h"

namespace {

const std::string TypicalAnswer =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><UserAuthResponse "
    "xmlns=\"http://tempuri.org/\"><UserAuthResult><Code>0</Code><CardType>身份证</CardType>"
    "<UserName>张三</UserName><UserID>110101199001011234</UserID></UserAuthResult>"
    "</UserAuthResponse></soap:Body></soap:Envelope>";

// About 1 MiB: the typical answer whose result also holds many elements no field takes.
std::string LargeAnswer() {
  std::string padding;
  while (padding.size() < 1024 * 1024) padding += "<Note>身份证 张三 110101199001011234</Note>\r\n";
  std::string answer = TypicalAnswer;
  answer.insert(answer.find("<UserID>"), padding);
  return answer;
}

void BM_BuildRequest(benchmark::State& state) {
  TOPToSoapDomConvert converter;
  const std::u16string authId = u"110101199001011234 张三";
  for (auto _ : state) {
    benchmark::DoNotOptimize(converter.BuildRequest(authId, "http://tempuri.org/"));
  }
}
BENCHMARK(BM_BuildRequest);

// `read` on `answer`, over and over.
template <typename Read>
void ReadAnswer(benchmark::State& state, const std::string& answer, Read read) {
  for (auto _ : state) benchmark::DoNotOptimize(read(answer));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}

// The converter's reading.
std::unique_ptr<ResultInfo> Converted(const std::string& answer) {
  return TOPToSoapDomConvert().ReadResponse(answer);
}

const std::string& Large() {
  static const std::string answer = LargeAnswer();
  return answer;
}

void BM_ReadTypicalAnswer(benchmark::State& state) {
  ReadAnswer(state, TypicalAnswer, Converted);
}
BENCHMARK(BM_ReadTypicalAnswer);

void BM_ReadLargeAnswer(benchmark::State& state) { ReadAnswer(state, Large(), Converted); }
BENCHMARK(BM_ReadLargeAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
