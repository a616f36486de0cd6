#pragma once
// A loopback HTTP server whose replies can misbehave the way networks and servers do: reset the
// connection, close it unanswered, stay silent, drip bytes, or stream a large answer without
// holding it. It serves one connection at a time (the client is sequential), records every
// request and counts connections. It stops when destroyed, or by itself after its lifetime;
// every wait inside it is bounded by that lifetime.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackSocket.h"

class FaultServer {
 public:
  // Handles one request on the connection `fd`; true keeps the connection for the next request.
  using Reply = std::function<bool(FaultServer& server, int fd)>;

  // Port 0 takes a free port.
  explicit FaultServer(std::vector<Reply> script, unsigned short port = 0,
                       std::chrono::seconds lifetime = std::chrono::seconds(60));
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  unsigned short Port() const { return listener_.Port(); }
  std::string Url(const std::string& object) const { return listener_.Url(object); }
  int Connections() const { return listener_.Accepted(); }
  std::vector<std::string> Requests() const;

  // For replies: false once the server is stopping or its lifetime is over.
  bool Running() const { return listener_.Running(); }
  // Waits until the client closes `fd` (true) or the server stops (false), reading what comes.
  bool AwaitClose(int fd) const;

 private:
  void Run();
  bool ReadRequest(int fd, std::string& buffer, std::string& request) const;

  std::vector<Reply> script_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  LoopbackListener listener_;  // last: its thread serves the members above
};

// The scripted replies.
FaultServer::Reply Answer(std::string bytes);      // keeps the connection
FaultServer::Reply ResetAfter(std::string bytes);  // writes, then resets the connection (RST)
FaultServer::Reply CloseUnanswered();              // closes at once
FaultServer::Reply NeverAnswer();                  // holds until the client goes
// Writes `head` at once, then `drip` one byte every `interval` (by the clock), then holds until
// the client goes; `delivered` counts the dripped bytes written while the client was still there.
FaultServer::Reply Drip(std::string head, std::string drip, std::chrono::milliseconds interval,
                        std::atomic<int>& delivered);
// `head` (status line and header lines, each ending in CR LF) with the Content-Length added,
// then a body of `prefix`, `size` bytes of `fill` and `suffix`, written in pieces of 1 MiB.
FaultServer::Reply Streamed(std::string head, std::string prefix, char fill, std::size_t size,
                            std::string suffix);
// `head` (status line and header lines) with chunked transfer coding, then a body of `prefix`
// and chunks of "x" that never ends: until the client goes or the server stops.
FaultServer::Reply Endless(std::string head, std::string prefix);
