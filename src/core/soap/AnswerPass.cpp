#include "soap/AnswerPass.h"

#include <algorithm>
#include <utility>

#include "Errors.h"
#include "soap/SoapNamespaces.h"
#include "soap/Utf16Text.h"
#include "text/AsciiText.h"
#include "xml/XmlDocument.h"
#include "xml/XmlText.h"

namespace {

// Levels of elements: the envelope, its Header and Body, the header entries and the response
// element, the response's children, the result's children.
constexpr int EnvelopeLevel = 1;
constexpr int ChildLevel = 2;
constexpr int ResponseLevel = 3;
constexpr int ResultLevel = 4;
constexpr int FieldLevel = 5;

constexpr std::string_view FieldNames[] = {"Code", "CardType", "UserName", "UserID"};
constexpr std::string_view PartNames[] = {"faultcode", "faultstring", "faultactor", "detail"};
enum Part { FaultCode, FaultString, FaultActor, Detail };

// A field this long is given room for the longest text the answer can hold, once, so that a
// large field is never copied while it grows.
constexpr std::size_t LargeField = std::size_t{1} << 20;

int FieldIndex(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (name == FieldNames[i]) return i;
  return -1;
}

int PartIndex(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (EqualsIgnoringAsciiCase(name, PartNames[i])) return i;
  return -1;
}

bool HasReference(const ElementStart& element) {
  const auto href = element.Attribute("href", {});
  return href && !href->empty();
}

}  // namespace

std::optional<std::string_view> ElementStart::Attribute(std::string_view attribute,
                                                        std::string_view namespaceUri) const {
  for (int i = 0; i < attributes; ++i) {
    const xmlChar* const* at = values + 5 * i;
    if (XmlView(at[0]) == attribute && XmlView(at[2]) == namespaceUri)
      return std::string_view(reinterpret_cast<const char*>(at[3]),
                              static_cast<std::size_t>(at[4] - at[3]));
  }
  return std::nullopt;
}

void AnswerPass::Start(const ElementStart& element) {
  const int level = ++depth_;
  if (field_ || part_) return Decline();  // markup inside a text that is taken
  switch (level) {
    case EnvelopeLevel:
      if (element.name != "Envelope" || element.uri != SoapEnvelopeNamespace) Decline();
      return;
    case ChildLevel:
      return StartEnvelopeChild(element.name);
    case ResponseLevel:
      if (inHeader_ && element.Attribute("mustUnderstand", SoapEnvelopeNamespace)) Decline();
      if (inBody_ && !responseSeen_) StartResponse(element.name);
      return;
    case ResultLevel:
      if (!inResponse_) return;
      return fault_ ? StartFaultPart(element) : StartResultCandidate(element);
    case FieldLevel:
      if (candidate_) StartField(element);
      return;
    default:
      return;
  }
}

void AnswerPass::End() {
  const int level = depth_--;
  if (level == FieldLevel && field_) {
    if (!fieldNonBlank_) {
      field_->clear();
      if (range_) *range_ = {};
    }
    field_ = nullptr;
    range_ = nullptr;
  } else if (level == ResultLevel) {
    if (part_) EndFaultPart();
    candidate_ = nullptr;
  } else if (level == ResponseLevel) {
    inResponse_ = false;
  } else if (level == ChildLevel) {
    inHeader_ = inBody_ = false;
  }
}

void AnswerPass::Text(std::string_view text) {
  if (field_) {
    if (!fieldNonBlank_) fieldNonBlank_ = !IsBlankText(text);
    if (range_) {
      if (range_->Extend(text, *parser_, answer_, *field_)) return;
      range_ = nullptr;
    }
    // A piece gives at most one UTF-16 unit per byte.
    const std::size_t room = field_->size() + text.size();
    if (room > field_->capacity())
      field_->reserve(room >= LargeField ? std::max(answer_.bytes.size(), room) : room);
    AppendUtf16(text, *field_);
  } else if (part_) {
    part_->run += text;
    part_->cdataLast = false;
  }
}

// A field's CDATA would be read as its markup, a detail's as part of the detail's markup.
void AnswerPass::CData(std::string_view text) {
  if (field_ || part_ == &parts_[Detail]) return Decline();
  if (!part_) return;
  CloseRun(*part_);
  if (part_->cdataLast) return Decline();  // sections side by side, which the tree may join
  ++part_->nodes;
  part_->value.assign(text);
  part_->cdataLast = true;
}

void AnswerPass::Comment() {
  if (field_ || part_) Decline();
}

// The tree reader takes a processing instruction inside the fault for a part of that name.
void AnswerPass::Instruction() {
  if (field_ || part_ || (inResponse_ && fault_ && depth_ == ResponseLevel)) Decline();
}

// The parse goes on without callbacks, as after a fatal fault: stopping the parser from inside a
// callback frees the input the parser is still reading.
void AnswerPass::Decline() {
  declined_ = true;
  parser_->disableSAX = 1;
}

void AnswerPass::Park(std::exception_ptr error) {
  parked_ = std::move(error);
  Decline();
}

void AnswerPass::StartEnvelopeChild(std::string_view name) {
  if (name == "Header") {
    if (std::exchange(headerSeen_, true)) return Decline();
    inHeader_ = true;
  } else if (name == "Body") {
    if (std::exchange(bodySeen_, true)) return Decline();
    inBody_ = true;
  }
}

void AnswerPass::StartResponse(std::string_view name) {
  responseSeen_ = inResponse_ = true;
  fault_ = name == "Fault";
}

// The result is the only child, else the first named Result or Return: both are read until the
// response element's end tells which it is.
void AnswerPass::StartResultCandidate(const ElementStart& element) {
  const bool named =
      EqualsIgnoringAsciiCase(element.name, "Result") || EqualsIgnoringAsciiCase(element.name, "Return");
  candidate_ = nullptr;
  if (++responseChildren_ == 1) {
    candidate_ = &candidates_[0];
    if (named) named_ = 0;
  } else if (named && named_ < 0) {
    named_ = 1;
    candidate_ = &candidates_[1];
  }
  if (candidate_ && HasReference(element)) Decline();
}

void AnswerPass::StartField(const ElementStart& element) {
  const int index = FieldIndex(element.name);
  if (index < 0 || std::exchange(candidate_->taken[index], true)) return;
  if (HasReference(element)) return Decline();
  field_ = &candidate_->fields[index];
  if (ranges_) range_ = &(*ranges_)[candidate_ - candidates_.data()][index];
  fieldNonBlank_ = false;
}

// A later part replaces an earlier one of the same name.
void AnswerPass::StartFaultPart(const ElementStart& element) {
  const int index = PartIndex(element.name);
  if (index < 0) return;
  part_ = &parts_[index];
  *part_ = {};
  if (index != Detail) return;
  if (element.namespaces > 0 || element.attributes > 0) return Decline();
  std::string qualified(element.prefix);
  if (!qualified.empty()) qualified += ':';
  qualified += element.name;
  detailMarkup_ = '<' + qualified + "/>";
}

// A part holds one text at most; a detail, being written as markup, nothing but blank text.
void AnswerPass::EndFaultPart() {
  CloseRun(*part_);
  if (part_->nodes > (part_ == &parts_[Detail] ? 0 : 1)) Decline();
  part_ = nullptr;
}

// Ends the text since the last other node: a node of its own unless it is blank.
void AnswerPass::CloseRun(FaultPart& part) {
  if (!IsBlankText(part.run)) {
    ++part.nodes;
    part.value = std::move(part.run);
  }
  part.run.clear();
}

std::optional<std::unique_ptr<ResultInfo>> AnswerPass::Outcome() {
  if (parked_) std::rethrow_exception(parked_);
  if (declined_ || !parser_->wellFormed || !parser_->nsWellFormed || !bodySeen_)
    return std::nullopt;
  if (responseSeen_ && fault_) RaiseFault();
  return Result();
}

// A part that never came is empty, as is the detail's markup.
void AnswerPass::RaiseFault() {
  throw ERemotableException(parts_[FaultString].value, parts_[FaultCode].value,
                            parts_[FaultActor].value, detailMarkup_);
}

std::unique_ptr<ResultInfo> AnswerPass::Result() {
  const int chosen = responseChildren_ == 1 ? 0 : named_;
  if (chosen < 0) return nullptr;
  Candidate& candidate = candidates_[chosen];
  if (ranges_) {
    for (int i = 0; i < 4; ++i) {
      const FieldRange& range = (*ranges_)[chosen][i];
      if (!range.ended) range.Convert(answer_, candidate.fields[i]);
    }
  }
  auto record = std::make_unique<ResultInfo>();
  record->Code = std::move(candidate.fields[0]);
  record->CardType = std::move(candidate.fields[1]);
  record->UserName = std::move(candidate.fields[2]);
  record->UserID = std::move(candidate.fields[3]);
  return record;
}
