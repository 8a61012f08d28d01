#include "common/TestHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace testing_support {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::string TestHttpServer::Request::Header(std::string_view name) const {
  const std::string lower = Lower(name);
  for (const auto& [key, value] : headers) {
    if (Lower(key) == lower) return value;
  }
  return {};
}

struct TestHttpServer::Impl {
  // Route kinds beyond plain handlers, answered inside the httplib callback.
  struct Route {
    Handler handler;          // plain and late answers
    std::string cutBody;      // cut-off answers
    size_t cutAfter = 0;
    bool cut = false;
    std::string rangeBody;    // range answers
    bool ranges = false;
    // Answers streamed by a content provider.
    enum class Stream { None, IgnoreRange, Stall, Throttle };
    Stream stream = Stream::None;
    std::shared_ptr<const std::string> streamBody;
    size_t streamBytes = 0;  // stall: bytes sent before the stall; throttle, ignore-range: chunk size (0: all)
    int delayMs = 0;
  };

  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::map<std::string, Route> routes;
  std::vector<Request> log;
  std::map<std::string, uint64_t> bytesSent;  // body bytes by path
  std::condition_variable stopWake;
  bool stopping = false;
  bool stallsReleased = false;

  void Answer(const httplib::Request& req, httplib::Response& res, Request request = {}) {
    request.path = req.path;
    for (const auto& [key, value] : req.headers) request.headers.emplace_back(key, value);
    if (const size_t q = req.target.find('?'); q != std::string::npos) request.query = req.target.substr(q + 1);
    Route route;
    bool found = false;
    {
      std::lock_guard lock(mutex);
      log.push_back(request);
      if (auto it = routes.find(req.path); it != routes.end()) {
        route = it->second;
        found = true;
      }
    }
    if (!found) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    if (route.cut) {
      auto body = std::make_shared<std::string>(route.cutBody);
      const size_t sent = route.cutAfter;
      res.status = 200;
      res.set_content_provider(body->size(), "application/octet-stream",
                               [this, path = request.path, body, sent](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < sent) {
                                   CountSent(path, sent - offset);
                                   sink.write(body->data() + offset, sent - offset);
                                   return true;
                                 }
                                 return false;  // drops the connection mid-body
                               });
      return;
    }
    if (route.stream != Route::Stream::None) {
      // This route answers no range at all; the library must not cut its body.
      if (route.stream == Route::Stream::IgnoreRange) const_cast<httplib::Request&>(req).ranges.clear();
      StreamAnswer(route, request, res);
      return;
    }
    if (route.ranges) {
      const std::string& body = route.rangeBody;
      const std::string range = request.Header("Range");
      if (range.rfind("bytes=", 0) == 0 && range.back() == '-') {
        const size_t from = std::stoull(range.substr(6, range.size() - 7));
        if (from >= body.size()) {
          res.status = 416;
          res.set_header("Content-Range", "bytes */" + std::to_string(body.size()));
          return;
        }
        // The server itself cuts the body to the range and writes Content-Range.
        res.status = 206;
        res.set_content(body, "application/octet-stream");
        CountSent(request.path, body.size() - from);
        return;
      }
      res.status = 200;
      res.set_content(body, "application/octet-stream");
      CountSent(request.path, body.size());
      return;
    }
    const Response answer = route.handler(request);
    res.status = answer.status;
    for (const auto& [key, value] : answer.headers) res.set_header(key, value);
    res.set_content(answer.body, answer.contentType);
    CountSent(request.path, answer.body.size());
  }

  // Counted as the bytes are handed over, before the client can have them.
  void CountSent(const std::string& path, uint64_t bytes) {
    std::lock_guard lock(mutex);
    bytesSent[path] += bytes;
  }

  // Waits up to `ms`; false once the server stops.
  bool Pause(int ms) {
    std::unique_lock lock(mutex);
    stopWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    return !stopping;
  }

  void StreamAnswer(const Route& route, const Request& request, httplib::Response& res) {
    const auto body = route.streamBody;
    const size_t bytes = route.streamBytes;
    const int delay = route.delayMs;
    switch (route.stream) {
      case Route::Stream::IgnoreRange:
        res.status = 200;
        if (bytes == 0) {
          res.set_chunked_content_provider("application/octet-stream",
                                           [this, path = request.path, body](size_t offset, httplib::DataSink& sink) {
                                             if (offset >= body->size()) {
                                               sink.done();
                                               return true;
                                             }
                                             CountSent(path, body->size() - offset);
                                             return sink.write(body->data() + offset, body->size() - offset);
                                           });
          return;
        }
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [this, path = request.path, body, bytes, delay](size_t offset, size_t length,
                                                                                 httplib::DataSink& sink) {
                                   const size_t count = std::min(bytes, length);
                                   CountSent(path, count);
                                   return sink.write(body->data() + offset, count) && Pause(delay);
                                 });
        return;
      case Route::Stream::Stall:
        res.status = 200;
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [this, path = request.path, body, bytes](size_t offset, size_t,
                                                                          httplib::DataSink& sink) {
                                   if (offset < bytes) {
                                     CountSent(path, bytes - offset);
                                     sink.write(body->data() + offset, bytes - offset);
                                     return true;
                                   }
                                   {
                                     std::unique_lock lock(mutex);
                                     stopWake.wait(lock, [this] { return stopping || stallsReleased; });
                                     if (stopping) return false;
                                   }
                                   CountSent(path, body->size() - offset);
                                   sink.write(body->data() + offset, body->size() - offset);
                                   return true;
                                 });
        return;
      case Route::Stream::Throttle: {
        const std::string range = request.Header("Range");
        const bool ranged = !range.empty();
        if (ranged && range.rfind("bytes=", 0) == 0 && range.back() == '-' &&
            std::stoull(range.substr(6, range.size() - 7)) >= body->size()) {
          res.status = 416;
          res.set_header("Content-Range", "bytes */" + std::to_string(body->size()));
          return;
        }
        // The server cuts the body to the range and writes Content-Range.
        res.status = ranged ? 206 : 200;
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [this, path = request.path, body, bytes, delay](size_t offset, size_t length,
                                                                                 httplib::DataSink& sink) {
                                   CountSent(path, std::min(bytes, length));
                                   sink.write(body->data() + offset, std::min(bytes, length));
                                   return Pause(delay);
                                 });
        return;
      }
      case Route::Stream::None: return;
    }
  }
};

TestHttpServer::TestHttpServer() : m_impl(std::make_unique<Impl>()) {
  Impl& impl = *m_impl;
  auto answer = [&impl](const httplib::Request& req, httplib::Response& res) { impl.Answer(req, res); };
  impl.server.Get(".*", answer);
  // POSTs are read here, so that a form's parts keep the order they came in.
  impl.server.Post(".*", [&impl](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
    Request request;
    request.method = "POST";
    if (req.is_multipart_form_data()) {
      reader(
          [&request](const httplib::MultipartFormData& part) {
            request.parts.push_back(FormPart{part.name, part.filename, part.content_type, {}});
            return true;
          },
          [&request](const char* data, size_t size) {
            if (!request.parts.empty()) request.parts.back().data.append(data, size);
            return true;
          });
    } else {
      reader([&request](const char* data, size_t size) {
        request.body.append(data, size);
        return true;
      });
    }
    impl.Answer(req, res, std::move(request));
  });
  impl.server.set_keep_alive_max_count(1);
  m_port = impl.server.bind_to_any_port("127.0.0.1");
  if (m_port <= 0) throw std::runtime_error("TestHttpServer: cannot bind 127.0.0.1");
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  for (int i = 0; i < 2000 && !impl.server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard lock(m_impl->mutex);
    m_impl->stopping = true;
  }
  m_impl->stopWake.notify_all();
  m_impl->server.stop();
  if (m_impl->thread.joinable()) m_impl->thread.join();
}

std::string TestHttpServer::Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

std::string TestHttpServer::Url(std::string_view path) const { return Base() + std::string(path); }

void TestHttpServer::Serve(const std::string& path, int status, std::string body, std::string contentType) {
  Handle(path, [status, body = std::move(body), contentType = std::move(contentType)](const Request&) {
    Response r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
  });
}

void TestHttpServer::ServeLate(const std::string& path, int delayMs, int status, std::string body) {
  Impl* impl = m_impl.get();
  Handle(path, [impl, delayMs, status, body = std::move(body)](const Request&) {
    {
      std::unique_lock lock(impl->mutex);
      impl->stopWake.wait_for(lock, std::chrono::milliseconds(delayMs), [impl] { return impl->stopping; });
    }
    Response r;
    r.status = status;
    r.body = body;
    return r;
  });
}

void TestHttpServer::ServeCutOff(const std::string& path, std::string body, size_t sentBytes) {
  std::lock_guard lock(m_impl->mutex);
  Impl::Route route;
  route.cut = true;
  route.cutBody = std::move(body);
  route.cutAfter = sentBytes;
  m_impl->routes[path] = std::move(route);
}

void TestHttpServer::ServeRanges(const std::string& path, std::string body) {
  std::lock_guard lock(m_impl->mutex);
  Impl::Route route;
  route.ranges = true;
  route.rangeBody = std::move(body);
  m_impl->routes[path] = std::move(route);
}

void TestHttpServer::ServeIgnoringRange(const std::string& path, std::string body, size_t chunkBytes, int delayMs) {
  std::lock_guard lock(m_impl->mutex);
  Impl::Route route;
  route.stream = Impl::Route::Stream::IgnoreRange;
  route.streamBody = std::make_shared<const std::string>(std::move(body));
  route.streamBytes = chunkBytes;
  route.delayMs = delayMs;
  m_impl->routes[path] = std::move(route);
}

void TestHttpServer::ServeStall(const std::string& path, std::string body, size_t sentBytes) {
  std::lock_guard lock(m_impl->mutex);
  Impl::Route route;
  route.stream = Impl::Route::Stream::Stall;
  route.streamBody = std::make_shared<const std::string>(std::move(body));
  route.streamBytes = sentBytes;
  m_impl->routes[path] = std::move(route);
}

void TestHttpServer::ReleaseStalls() {
  {
    std::lock_guard lock(m_impl->mutex);
    m_impl->stallsReleased = true;
  }
  m_impl->stopWake.notify_all();
}

void TestHttpServer::ServeThrottled(const std::string& path, std::string body, size_t chunkBytes, int delayMs) {
  std::lock_guard lock(m_impl->mutex);
  Impl::Route route;
  route.stream = Impl::Route::Stream::Throttle;
  route.streamBody = std::make_shared<const std::string>(std::move(body));
  route.streamBytes = std::max<size_t>(chunkBytes, 1);
  route.delayMs = delayMs;
  m_impl->routes[path] = std::move(route);
}

void TestHttpServer::Handle(const std::string& path, Handler handler) {
  std::lock_guard lock(m_impl->mutex);
  Impl::Route route;
  route.handler = std::move(handler);
  m_impl->routes[path] = std::move(route);
}

int TestHttpServer::Hits(const std::string& path) const {
  std::lock_guard lock(m_impl->mutex);
  int n = 0;
  for (const auto& r : m_impl->log) n += r.path == path ? 1 : 0;
  return n;
}

uint64_t TestHttpServer::BytesSent(const std::string& path) const {
  std::lock_guard lock(m_impl->mutex);
  const auto it = m_impl->bytesSent.find(path);
  return it == m_impl->bytesSent.end() ? 0 : it->second;
}

std::vector<TestHttpServer::Request> TestHttpServer::Requests() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->log;
}

}  // namespace testing_support
