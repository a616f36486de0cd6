// The floor: what the client's own libraries cost for the same calls. Raw libcurl POSTs on a
// kept connection with the same bytes and header lines, each answer parsed by libxml2 and its
// four texts taken out.
//
//   floor_calls loop URL REQUEST N     N warm POSTs of the bytes in file REQUEST to URL
//   floor_calls first WSDL REQUEST     GET and parse WSDL, take the SOAP address, POST once
//   floor_calls parse FILE             parses FILE with libxml2 alone: wall, CPU

#include <curl/curl.h>
#include <libxml/parser.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "Figures.h"
#include "FloorCurl.h"

namespace {

constexpr int WarmUpCalls = 100;

size_t Append(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The first element in document order under `node` that `wanted` accepts.
template <typename Wanted>
const xmlNode* Find(const xmlNode* node, const Wanted& wanted) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && wanted(child)) return child;
    if (const xmlNode* found = Find(child, wanted)) return found;
  }
  return nullptr;
}

bool Is(const xmlChar* text, std::string_view expected) {
  return text && reinterpret_cast<const char*>(text) == expected;
}

std::string Text(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text(content ? reinterpret_cast<const char*>(content) : "");
  xmlFree(content);
  return text;
}

// The four texts of the answer; false when there is no Code "0".
bool TakeTexts(const std::string& answer) {
  xmlDoc* doc = xmlReadMemory(answer.data(), static_cast<int>(answer.size()), nullptr, nullptr,
                              XML_PARSE_NONET);
  if (!doc) return false;
  const xmlNode* root = reinterpret_cast<const xmlNode*>(doc);
  std::string texts[4];
  const char* names[4] = {"Code", "CardType", "UserName", "UserID"};
  for (int i = 0; i < 4; ++i)
    if (const xmlNode* node = Find(root, [&](const xmlNode* n) { return Is(n->name, names[i]); }))
      texts[i] = Text(node);
  xmlFreeDoc(doc);
  return texts[0] == "0";
}

class Poster {
 public:
  Poster(const std::string& url, const std::string& request)
      : handle_(curl_easy_init()), headers_(FloorHeaders()) {
    SetFloorOptions(handle_, url.c_str(), request, headers_, &Append, &answer_);
  }
  ~Poster() {
    curl_easy_cleanup(handle_);
    curl_slist_free_all(headers_);
  }
  Poster(const Poster&) = delete;
  Poster& operator=(const Poster&) = delete;

  bool Call() {
    answer_.clear();
    return curl_easy_perform(handle_) == CURLE_OK && TakeTexts(answer_);
  }

 private:
  CURL* handle_;
  curl_slist* headers_;
  std::string answer_;
};

bool Calls(Poster& poster, long count) {
  for (long i = 0; i < count; ++i)
    if (!poster.Call()) return false;
  return true;
}

int Loop(const char* url, const char* requestFile, long count) {
  const std::string request = ReadFile(requestFile);
  Poster poster(url, request);
  return bench::TimedLoop(WarmUpCalls, count, [&](long n) { return Calls(poster, n); });
}

// The location of the first SOAP 1.1 address in the document.
std::string SoapAddress(const std::string& wsdl) {
  xmlDoc* doc =
      xmlReadMemory(wsdl.data(), static_cast<int>(wsdl.size()), nullptr, nullptr, XML_PARSE_NONET);
  if (!doc) return {};
  std::string location;
  const xmlNode* address = Find(reinterpret_cast<xmlNode*>(doc), [](const xmlNode* n) {
    return Is(n->name, "address") && n->ns &&
           Is(n->ns->href, "http://schemas.xmlsoap.org/wsdl/soap/");
  });
  if (address) {
    xmlChar* value = xmlGetProp(address, reinterpret_cast<const xmlChar*>("location"));
    if (value) location = reinterpret_cast<const char*>(value);
    xmlFree(value);
  }
  xmlFreeDoc(doc);
  return location;
}

int First(const char* wsdlUrl, const char* requestFile) {
  const std::string request = ReadFile(requestFile);
  std::string wsdl;
  CURL* get = curl_easy_init();
  curl_easy_setopt(get, CURLOPT_URL, wsdlUrl);
  curl_easy_setopt(get, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(get, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(get, CURLOPT_WRITEDATA, &wsdl);
  const CURLcode code = curl_easy_perform(get);
  curl_easy_cleanup(get);
  if (code != CURLE_OK) return 1;
  const std::string address = SoapAddress(wsdl);
  if (address.empty()) return 1;
  Poster poster(address, request);
  return poster.Call() ? 0 : 1;
}

int Parse(const char* file) {
  const std::string bytes = ReadFile(file);
  const bench::Stopwatch watch;
  xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                              XML_PARSE_NONET);
  const double wall = watch.WallMs();
  const double cpu = watch.CpuMs();
  if (!doc) return 1;
  xmlFreeDoc(doc);
  bench::PrintFigures({{"bytes", double(bytes.size())}, {"wall_ms", wall}, {"cpu_ms", cpu}});
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "loop" && argc == 5) return Loop(argv[2], argv[3], std::stol(argv[4]));
  if (mode == "first" && argc == 4) return First(argv[2], argv[3]);
  if (mode == "parse" && argc == 3) return Parse(argv[2]);
  std::fputs("usage: floor_calls loop URL REQUEST N | first WSDL REQUEST | parse FILE\n", stderr);
  return 2;
}
