/*
 * Works out which proxy the Windows user settings give for one URL. A proxy environment variable
 * ends the search at once; otherwise the automatic script or network detection is asked first, and
 * the manual proxy with its bypass list counts only when that yields no answer. Throughout,
 * nullopt means no answer and an empty text means a direct connection, so the two must stay
 * distinct. The list that results is cut down to the entry for the URL's scheme and returned as
 * UTF-8.
 */
#include <windows.h>
#include <winhttp.h>

#include <cstdlib>
#include <cwctype>
#include <memory>

#include "platform/SystemProxy.h"
#include "platform/Utf8Path.h"

namespace platform {
namespace {

// WinHTTP's texts are freed with GlobalFree.
struct GlobalText {
  wchar_t* text = nullptr;
  ~GlobalText() {
    if (text) GlobalFree(text);
  }
  // A null text reads as empty; code that must tell the two apart tests the pointer itself.
  std::wstring Value() const { return text ? text : L""; }
};

struct SessionClose {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};

std::wstring Wide(const std::string& utf8) { return PathOf(utf8).wstring(); }

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// Whether `text` matches `pattern`, in which "*" stands for any run of characters.
bool Matches(const std::wstring& text, const std::wstring& pattern, size_t t = 0, size_t p = 0) {
  if (p == pattern.size()) return t == text.size();
  // The star first stands for nothing, then takes one character more at each retry: "*.corp"
  // against "db.corp" fails at "d" and at "b", then matches from the dot.
  if (pattern[p] == L'*')
    return Matches(text, pattern, t, p + 1) || (t < text.size() && Matches(text, pattern, t + 1, p));
  return t < text.size() && text[t] == pattern[p] && Matches(text, pattern, t + 1, p + 1);
}

// Whether the bypass list (entries split by ";" or blanks, "*" wildcards, "<local>" for names
// without a dot) sends `host` around the proxy.
bool Bypassed(const std::wstring& host, const std::wstring& list) {
  size_t start = 0;
  while (start < list.size()) {
    const size_t end = list.find_first_of(L"; \t", start);
    // Lowered because the caller passes the host in lower case; for the last entry `end` is npos
    // and substr stops at the end of the list.
    const std::wstring entry = Lower(list.substr(start, end - start));
    if (entry == L"<local>" ? host.find(L'.') == std::wstring::npos : Matches(host, entry))
      return true;
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return false;
}

// The proxy of a list such as "host:port" or "http=a:1;https=b:2" for `scheme`.
std::wstring ProxyOfList(const std::wstring& list, const std::wstring& scheme) {
  std::wstring plain;
  size_t start = 0;
  while (start < list.size()) {
    const size_t end = list.find_first_of(L"; \t", start);
    const std::wstring entry = list.substr(start, end - start);
    const size_t equals = entry.find(L'=');
    // The first entry without a scheme is only a fallback, as a later one may name the scheme:
    // "p:80;https=b:2" gives "b:2" for https and "p:80" for http.
    if (equals == std::wstring::npos && plain.empty()) plain = entry;
    if (equals != std::wstring::npos && Lower(entry.substr(0, equals)) == scheme)
      return entry.substr(equals + 1);
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return plain;
}

bool ProxyVariableSet() {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

// The proxy list an automatic configuration script (or the network's, by WPAD) gives for `url`;
// empty for a direct connection, nullopt when none could be had.
std::optional<std::wstring> ScriptProxy(const std::wstring& url, const std::wstring& script) {
  const std::unique_ptr<void, SessionClose> session(
      WinHttpOpen(L"Desktop SOAP 1.2", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                  WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return std::nullopt;
  WINHTTP_AUTOPROXY_OPTIONS options{};
  options.dwFlags = script.empty() ? WINHTTP_AUTOPROXY_AUTO_DETECT : WINHTTP_AUTOPROXY_CONFIG_URL;
  options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
  options.lpszAutoConfigUrl = script.empty() ? nullptr : script.c_str();
  options.fAutoLogonIfChallenged = TRUE;
  WINHTTP_PROXY_INFO info{};
  if (!WinHttpGetProxyForUrl(session.get(), url.c_str(), &options, &info)) return std::nullopt;
  const GlobalText proxy{info.lpszProxy}, bypass{info.lpszProxyBypass};
  // Empty rather than nullopt: the script's answer to connect directly must keep the manual proxy
  // from being used.
  if (info.dwAccessType != WINHTTP_ACCESS_TYPE_NAMED_PROXY) return std::wstring();
  return proxy.Value();
}

}  // namespace

std::optional<std::string> SystemProxyFor(const std::string& url) {
  if (ProxyVariableSet()) return std::nullopt;
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
  if (!WinHttpGetIEProxyConfigForCurrentUser(&config)) return std::nullopt;
  // Owned from here on, so that every return below frees the three texts.
  const GlobalText script{config.lpszAutoConfigUrl}, manual{config.lpszProxy},
      bypass{config.lpszProxyBypass};
  const std::wstring wideUrl = Wide(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 beside a null pointer asks for pointers into `wideUrl` instead of copies; they
  // are not null-terminated, hence the lengths used below.
  parts.dwSchemeLength = parts.dwHostNameLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wideUrl.c_str(), 0, 0, &parts)) return std::nullopt;
  const std::wstring scheme = Lower(std::wstring(parts.lpszScheme, parts.dwSchemeLength));
  const std::wstring host = Lower(std::wstring(parts.lpszHostName, parts.dwHostNameLength));
  std::optional<std::wstring> list;
  if (config.fAutoDetect || script.text) list = ScriptProxy(wideUrl, script.Value());
  // Reached with a script configured only if it gave no answer; a bypassed host gets an empty
  // list, which ends as a direct connection.
  if (!list && manual.text) list = Bypassed(host, bypass.Value()) ? L"" : manual.Value();
  if (!list) return std::nullopt;
  const std::wstring proxy = ProxyOfList(*list, scheme);
  return proxy.empty() ? std::string() : "http://" + Utf8Of(std::filesystem::path(proxy));
}

}  // namespace platform
