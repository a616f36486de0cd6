/*
 * Finds the phrase for a status code in a fixed table, for error texts when the server's status
 * line carries no reason.
 */
#include "transport/StatusReason.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The size must grow with each added row, or the table does not compile. The order of rows is
// free, as the search is linear.
constexpr std::array<std::pair<long, std::string_view>, 40> Reasons{{
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Content"},
    {425, "Too Early"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {511, "Network Authentication Required"},
}};

}  // namespace

std::string_view StandardReason(long status) {
  // Compares only the code of each pair. 404 gives "Not Found"; 306 has no row and gives an empty
  // view, so the error text shows just "(306)". The views point at string literals and stay valid
  // after the return.
  const auto found = std::ranges::find(Reasons, status, &std::pair<long, std::string_view>::first);
  return found == Reasons.end() ? std::string_view() : found->second;
}
