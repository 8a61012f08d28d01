#include "tools/WsEcho.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <sys/socket.h>

#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

namespace devserver {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

struct WsEcho::Impl {
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  bool stopping = false;
  std::list<std::pair<std::shared_ptr<tcp::socket>, std::thread>> connections;

  void Accept() {
    for (;;) {
      auto socket = std::make_shared<tcp::socket>(io);
      boost::system::error_code ec;
      acceptor.accept(*socket, ec);
      std::lock_guard lock(mutex);
      if (stopping) return;
      if (ec) continue;
      connections.emplace_back(socket, std::thread([socket] { Echo(socket); }));
    }
  }

  static void Echo(const std::shared_ptr<tcp::socket>& socket) {
    boost::system::error_code ec;
    websocket::stream<tcp::socket&> ws(*socket);
    ws.accept(ec);
    if (ec) return;
    boost::beast::flat_buffer buffer;
    for (;;) {
      ws.read(buffer, ec);
      if (ec) return;  // closed (answered by the stream) or broken
      ws.binary(ws.got_binary());
      ws.write(buffer.data(), ec);
      if (ec) return;
      buffer.consume(buffer.size());
    }
  }
};

WsEcho::WsEcho() : m_impl(std::make_unique<Impl>()) {}

WsEcho::~WsEcho() { Stop(); }

void WsEcho::Start() {
  Impl& impl = *m_impl;
  if (impl.thread.joinable()) return;
  boost::system::error_code ec;
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl.acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl.acceptor.bind(endpoint, ec);
  if (!ec) impl.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error(fmt::format("WebSocket echo: cannot listen on 127.0.0.1 ({})", ec.message()));
  impl.port = impl.acceptor.local_endpoint().port();
  impl.thread = std::thread([&impl] { impl.Accept(); });
}

void WsEcho::Stop() {
  Impl& impl = *m_impl;
  if (!impl.thread.joinable()) return;
  std::list<std::pair<std::shared_ptr<tcp::socket>, std::thread>> connections;
  {
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
    boost::system::error_code ec;
    // A blocked accept returns once the listener is shut down.
    ::shutdown(impl.acceptor.native_handle(), SHUT_RDWR);
    for (auto& [socket, thread] : impl.connections) socket->shutdown(tcp::socket::shutdown_both, ec);
    connections.swap(impl.connections);
  }
  impl.thread.join();
  for (auto& [socket, thread] : connections) thread.join();
  boost::system::error_code ec;
  impl.acceptor.close(ec);
}

int WsEcho::Port() const { return m_impl->port; }

std::string WsEcho::Url() const { return fmt::format("ws://127.0.0.1:{}/", m_impl->port); }

}  // namespace devserver
