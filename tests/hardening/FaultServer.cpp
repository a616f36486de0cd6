/*
 * Plays a script of replies to a client from one background thread. The accept loop cuts whole
 * requests out of the received bytes, records each and lets the next scripted reply, if one is
 * left, write to the socket. The reply's result decides whether the connection stays open, and the
 * loop, not the reply, closes the descriptor. The position in the script carries over to the next
 * connection, so a reply that ends one leaves its successor for the client's reconnection. Waits
 * are cut into short polls so that a stop is noticed between them.
 */
#include "FaultServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int PollSlice = 50;  // ms

// Waits until `deadline` while the client stays silent; false once it writes or goes, or the
// server stops.
bool QuietUntil(const FaultServer& server, int fd, std::chrono::steady_clock::time_point deadline) {
  for (auto now = std::chrono::steady_clock::now(); now < deadline;
       now = std::chrono::steady_clock::now()) {
    // Rounded up: with 0.4 ms left, rounding down would give poll a timeout of 0 and spin until
    // the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    pollfd watched{fd, POLLIN, 0};
    const int slice = static_cast<int>(std::min<long long>(left, PollSlice));
    // Only 0, a timeout, means silence; data, the end of the stream and a failed poll all end the
    // wait.
    if (!server.Running() || poll(&watched, 1, slice) != 0) return false;
  }
  return true;
}

}  // namespace

FaultServer::FaultServer(std::vector<Reply> script, unsigned short port,
                         std::chrono::seconds lifetime)
    : script_(std::move(script)), listener_(port, lifetime, [this] { Run(); }) {}

std::vector<std::string> FaultServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool FaultServer::AwaitClose(int fd) const {
  char chunk[4096];
  while (Running()) {
    pollfd watched{fd, POLLIN, 0};
    if (poll(&watched, 1, PollSlice) <= 0) continue;
    if (recv(fd, chunk, sizeof chunk, 0) <= 0) return true;
  }
  return false;
}

// Reads until `buffer` starts with a whole request, which moves to `request`.
bool FaultServer::ReadRequest(int fd, std::string& buffer, std::string& request) const {
  char chunk[65536];
  // Looks at the buffer before the socket, because the previous read may already have brought the
  // next request.
  while (CompleteRequestSize(buffer) == 0) {
    if (!Running()) return false;
    pollfd watched{fd, POLLIN, 0};
    if (poll(&watched, 1, PollSlice) <= 0) continue;
    const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
  }
  const std::size_t size = CompleteRequestSize(buffer);
  request = buffer.substr(0, size);
  buffer.erase(0, size);
  return true;
}

void FaultServer::Run() {
  std::size_t next = 0;
  while (Running()) {
    pollfd watched{listener_.Fd(), POLLIN, 0};
    if (poll(&watched, 1, PollSlice) <= 0) continue;
    const int fd = listener_.Accept();
    if (fd < 0) continue;
    std::string buffer;
    std::string request;
    bool open = true;
    while (open && ReadRequest(fd, buffer, request)) {
      Reply reply;
      {
        // Released before the reply runs: a reply can block for long, and Requests() would wait
        // with it.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (next < script_.size()) reply = script_[next++];
      }
      // Once the script is used up, `reply` is empty and the connection closes.
      open = reply && reply(*this, fd);
    }
    if (fd >= 0) close(fd);
  }
}

FaultServer::Reply Answer(std::string bytes) {
  return [bytes](FaultServer&, int fd) { return WriteAll(fd, bytes); };
}

FaultServer::Reply ResetAfter(std::string bytes) {
  return [bytes](FaultServer&, int fd) {
    WriteAll(fd, bytes);
    const linger abort{1, 0};  // closing now sends RST instead of FIN
    // Takes effect when Run closes the descriptor, after this reply returns false.
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    return false;
  };
}

FaultServer::Reply CloseUnanswered() {
  return [](FaultServer&, int) { return false; };
}

FaultServer::Reply NeverAnswer() {
  return [](FaultServer& server, int fd) {
    server.AwaitClose(fd);
    return false;
  };
}

FaultServer::Reply Drip(std::string head, std::string drip, std::chrono::milliseconds interval,
                        std::atomic<int>& delivered) {
  // `delivered` is held by reference and counted on the server's thread, so it must outlive the
  // server.
  return [head, drip, interval, &delivered](FaultServer& server, int fd) {
    WriteAll(fd, head);
    // Paced by the clock, not by counting polls: a late wake-up under load shortens the next gap
    // instead of stretching every one.
    auto next = std::chrono::steady_clock::now();
    for (char c : drip) {
      next += interval;
      if (!QuietUntil(server, fd, next)) return false;  // the client went
      if (!WriteAll(fd, std::string_view(&c, 1))) return false;
      ++delivered;
    }
    server.AwaitClose(fd);
    return false;
  };
}

FaultServer::Reply Endless(std::string head, std::string prefix) {
  return [=](FaultServer& server, int fd) {
    const auto chunk = [](std::string_view data) {
      char size[32];
      // The size is in hexadecimal: 65536 bytes are announced as "10000". An empty `prefix` would
      // give "0" and a blank line, which ends a chunked body, so it must not be empty.
      std::snprintf(size, sizeof size, "%zx\r\n", data.size());
      return size + std::string(data) + "\r\n";
    };
    if (!WriteAll(fd, head + "Transfer-Encoding: chunked\r\n\r\n" + chunk(prefix))) return false;
    const std::string piece = chunk(std::string(std::size_t{64} << 10, 'x'));
    while (server.Running() && WriteAll(fd, piece)) {
    }
    return false;
  };
}

FaultServer::Reply Streamed(std::string head, std::string prefix, char fill, std::size_t size,
                            std::string suffix) {
  return [=](FaultServer&, int fd) {
    const std::size_t length = prefix.size() + size + suffix.size();
    if (!WriteAll(fd, head + "Content-Length: " + std::to_string(length) + "\r\n\r\n" + prefix))
      return false;
    // One piece is reused, so memory stays at 1 MiB whatever `size` is; 2.5 MiB goes out as 1, 1
    // and 0.5.
    const std::string piece(std::size_t{1} << 20, fill);
    for (std::size_t left = size; left > 0;) {
      const std::size_t now = std::min(left, piece.size());
      if (!WriteAll(fd, std::string_view(piece).substr(0, now))) return false;
      left -= now;
    }
    // The announced length is now fulfilled, so the connection can serve another request.
    return WriteAll(fd, suffix);
  };
}
