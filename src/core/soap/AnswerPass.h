#pragma once
// What one SAX2 pass over an answer gathers: the envelope's parts met so far, the candidates for
// the result element with the fields taken from them, and the parts of a fault. Any shape the
// pass does not take makes it decline; the tree reader then reads the answer.

#include <libxml/parser.h>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "soap/AuthenticateSoap.h"
#include "soap/FieldRange.h"

// An element as SAX2 reports its start.
struct ElementStart {
  std::string_view name;  // local name
  std::string_view prefix;
  std::string_view uri;
  int namespaces = 0;  // declarations on the element
  int attributes = 0;
  const xmlChar** values = nullptr;  // five pointers per attribute, as libxml2 hands them over

  // The attribute `name` in the namespace `uri` (empty: in none), as parsed.
  std::optional<std::string_view> Attribute(std::string_view name, std::string_view uri) const;
};

class AnswerPass {
 public:
  // `answer`: the message the parser reads; `large`: whether its fields are kept as ranges.
  AnswerPass(xmlParserCtxt* parser, const AnswerBytes& answer, bool large)
      : parser_(parser), answer_(answer) {
    if (large) ranges_.emplace();
  }

  void Start(const ElementStart& element);
  void End();
  void Text(std::string_view text);
  void CData(std::string_view text);
  void Comment();
  void Instruction();
  // Leaves the answer to the tree reader; no further callback comes.
  void Decline();
  // Parks an exception raised inside a callback; the parse stops and it is raised after it.
  void Park(std::exception_ptr error);

  // After the parse: the record (null for none), a raised fault, or nullopt when declined. Only
  // a record taken gives back the pages under its fields' ranges.
  std::optional<std::unique_ptr<ResultInfo>> Outcome();

 private:
  // A child element of the response that may turn out to be the result element.
  struct Candidate {
    std::array<std::u16string, 4> fields;  // Code, CardType, UserName, UserID
    std::array<bool, 4> taken{};
  };
  // One of faultcode, faultstring, faultactor, detail: its child nodes once blank text is
  // dropped, as far as a single text needs them.
  struct FaultPart {
    int nodes = 0;
    std::string value;  // the text of the one node
    std::string run;    // text since the last other node
    bool cdataLast = false;
  };

  void StartEnvelopeChild(std::string_view name);
  void StartResponse(std::string_view name);
  void StartResultCandidate(const ElementStart& element);
  void StartField(const ElementStart& element);
  void StartFaultPart(const ElementStart& element);
  void EndFaultPart();
  void CloseRun(FaultPart& part);
  [[noreturn]] void RaiseFault();
  std::unique_ptr<ResultInfo> Result();

  xmlParserCtxt* parser_;
  AnswerBytes answer_;
  bool declined_ = false;
  std::exception_ptr parked_;
  int depth_ = 0;  // elements open; the envelope is 1
  bool headerSeen_ = false;
  bool bodySeen_ = false;
  bool inHeader_ = false;
  bool inBody_ = false;
  bool responseSeen_ = false;
  bool inResponse_ = false;
  bool fault_ = false;
  int responseChildren_ = 0;
  std::array<Candidate, 2> candidates_;  // the first child, and the first named Result or Return
  int named_ = -1;                       // the candidate named Result or Return, if any
  Candidate* candidate_ = nullptr;       // the candidate being read
  // In a large answer, the ranges of the candidates' fields, each until it ends.
  std::optional<std::array<std::array<FieldRange, 4>, 2>> ranges_;
  std::u16string* field_ = nullptr;  // the field being read
  FieldRange* range_ = nullptr;      // its range, while it is kept as one
  bool fieldNonBlank_ = false;
  std::array<FaultPart, 4> parts_;  // faultcode, faultstring, faultactor, detail
  FaultPart* part_ = nullptr;       // the part being read
  std::string detailMarkup_;
};
