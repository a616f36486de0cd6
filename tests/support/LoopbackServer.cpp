/*
 * Plays a script of replies to whichever connections send requests, all on one thread that polls
 * the listener and the open connections. Serve collects the bytes of a connection, cuts off
 * complete requests and takes the next reply for each, so the script's order is that of the
 * requests across all connections. The mutex guards the recorded requests, which the test reads
 * from its own thread.
 */
#include "LoopbackServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <list>

namespace {

// HTTP/1.0 requests keep the connection only when they ask for it.
bool KeepsConnection(const std::string& request) {
  // The 2 keeps the line end of the last header, so that a Connection line standing last is still
  // matched with its closing CRLF.
  const std::string head = Lowered(request.substr(0, request.find("\r\n\r\n") + 2));
  const std::size_t lineEnd = head.find("\r\n");
  if (head.compare(lineEnd - 8, 8, "http/1.0") != 0) return true;
  return head.find("\r\nconnection: keep-alive\r\n") != std::string::npos;
}

}  // namespace

std::string HttpAnswer(std::string_view statusLine, const std::vector<std::string>& headerLines,
                       std::string_view body) {
  std::string answer(statusLine);
  answer += "\r\n";
  for (const std::string& line : headerLines) answer += line + "\r\n";
  answer += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  answer += body;
  return answer;
}

std::string XmlAnswer(std::string_view body, std::string_view statusLine) {
  return HttpAnswer(statusLine, {"Content-Type: text/xml; charset=utf-8"}, body);
}

// `buffer` holds what was received but not yet taken as a request: part of one, or several sent in
// a row.
struct LoopbackServer::Connection {
  int fd;
  int number;
  std::string buffer;
  bool holding = false;  // a request was left unanswered: read on, answer nothing
  bool closed = false;
};

LoopbackServer::LoopbackServer(std::vector<ScriptedReply> script, std::chrono::seconds lifetime)
    : script_(std::move(script)), listener_(0, lifetime, [this] { Run(); }) {}

std::vector<ReceivedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::Run() {
  std::list<Connection> open;
  while (listener_.Running()) {
    std::vector<pollfd> watched{{listener_.Fd(), POLLIN, 0}};
    for (const Connection& c : open) watched.push_back({c.fd, POLLIN, 0});
    // The 20 ms limit brings the loop back to Running() even when nothing arrives, so that
    // destruction is not held up.
    if (poll(watched.data(), watched.size(), 20) <= 0) continue;
    if (watched[0].revents & POLLIN) {
      const int fd = listener_.Accept();
      if (fd >= 0) open.push_back({fd, listener_.Accepted(), {}});
    }
    std::size_t index = 1;
    for (Connection& c : open) {
      // A connection accepted in this round has no entry in `watched` yet. With two open before,
      // `watched` has three entries and the new connection would be index 3, so it waits for the
      // next round.
      if (index < watched.size() && watched[index++].revents != 0) Serve(c);
    }
    open.remove_if([](const Connection& c) {
      if (c.closed) close(c.fd);
      return c.closed;
    });
  }
  for (const Connection& c : open) close(c.fd);
}

// Reads what arrived and answers every request that is complete.
void LoopbackServer::Serve(Connection& connection) {
  char chunk[65536];
  const ssize_t got = recv(connection.fd, chunk, sizeof chunk, 0);
  if (got <= 0) {
    connection.closed = true;
    return;
  }
  // Reading goes on while holding, with the bytes dropped, because only recv shows that the client
  // has closed.
  if (connection.holding) return;
  connection.buffer.append(chunk, static_cast<std::size_t>(got));
  while (const std::size_t size = CompleteRequestSize(connection.buffer)) {
    const std::string request = connection.buffer.substr(0, size);
    connection.buffer.erase(0, size);
    ScriptedReply reply;
    {
      // The lock ends before the delay and the write, so Requests() never waits for them. A
      // request beyond the end of the script is still recorded, then its connection is closed
      // without an answer.
      std::lock_guard lock(mutex_);
      requests_.push_back({connection.number, request});
      if (nextReply_ == script_.size()) {
        connection.closed = true;
        return;
      }
      reply = script_[nextReply_++];
    }
    if (reply.neverAnswer) {
      connection.holding = true;
      return;
    }
    std::this_thread::sleep_for(reply.delay);
    WriteAll(connection.fd, reply.bytes);
    if (reply.closeAfter || !KeepsConnection(request)) {
      connection.closed = true;
      return;
    }
  }
}

unsigned short UnusedLoopbackPort() {
  const int fd = BoundLoopbackSocket();
  const unsigned short port = LocalPort(fd);
  close(fd);
  return port;
}
