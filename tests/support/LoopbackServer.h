#pragma once
// A scriptable HTTP server on 127.0.0.1 for tests. It runs on a thread of its own, answers each
// request with the next scripted reply, records the exact bytes of every request and counts the
// TCP connections it accepted. It stops when destroyed, or by itself after its lifetime.

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "LoopbackSocket.h"

struct ScriptedReply {
  std::string bytes{};                 // written as they stand
  std::chrono::milliseconds delay{0};  // waited before writing
  bool closeAfter = false;             // the connection is closed once the bytes are written
  bool neverAnswer = false;            // the request is read and left unanswered
};

// An answer with the given status line, header lines and body; Content-Length is added.
std::string HttpAnswer(std::string_view statusLine, const std::vector<std::string>& headerLines,
                       std::string_view body);

// An answer whose body is XML, with the Content-Type that ASP.NET sends.
std::string XmlAnswer(std::string_view body, std::string_view statusLine = "HTTP/1.1 200 OK");

struct ReceivedRequest {
  int connection;     // 1 for the first connection accepted
  std::string bytes;  // the request line, header block and body, exactly as received
};

class LoopbackServer {
 public:
  explicit LoopbackServer(std::vector<ScriptedReply> script,
                          std::chrono::seconds lifetime = std::chrono::seconds(30));
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  unsigned short Port() const { return listener_.Port(); }
  // "http://127.0.0.1:<port>" followed by `object`.
  std::string Url(std::string_view object = "/") const { return listener_.Url(object); }

  int Connections() const { return listener_.Accepted(); }
  std::vector<ReceivedRequest> Requests() const;

 private:
  struct Connection;
  void Run();
  void Serve(Connection& connection);

  std::vector<ScriptedReply> script_;
  mutable std::mutex mutex_;
  std::size_t nextReply_ = 0;
  std::vector<ReceivedRequest> requests_;
  LoopbackListener listener_;  // last: its thread serves the members above
};

// A port on 127.0.0.1 that nothing listens on (it was bound and released).
unsigned short UnusedLoopbackPort();
