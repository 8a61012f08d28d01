// The dev server's WebSocket echo: on a free port of 127.0.0.1, every
// message goes back as it came (text or binary), a close is answered. One
// thread accepts, one per connection echoes; Stop closes them all.
#pragma once

#include <memory>
#include <string>

namespace devserver {

class WsEcho {
 public:
  WsEcho();
  ~WsEcho();  // stops
  WsEcho(const WsEcho&) = delete;
  WsEcho& operator=(const WsEcho&) = delete;

  // Throws std::runtime_error when no port can be bound.
  void Start();
  void Stop();
  int Port() const;
  // "ws://127.0.0.1:<port>/"
  std::string Url() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace devserver
