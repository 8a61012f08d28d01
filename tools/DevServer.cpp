#include "tools/DevServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/Url.h"
#include "tools/WsEcho.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr const char* kBaseToken = "{{base}}";

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// ".../WebUrl/Web<digits>.txt"
bool IsWebUrlDocument(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || !EndsWith(path.substr(0, slash), "/WebUrl")) return false;
  std::string_view name = path.substr(slash + 1);
  if (!name.starts_with("Web") || !EndsWith(name, ".txt")) return false;
  name = name.substr(3, name.size() - 7);
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsWebServiceQuery(std::string_view path) {
  return EndsWith(path, "/client-api/version/info") || EndsWith(path, "/client-api/maintain_data");
}

// A request path decoded once, segment by segment (RFC 3986 escapes only):
// the joined text, for matching and the log, and the segments, for finding
// the file. None when the path does not begin with "/" or an escape is
// malformed.
struct RequestPath {
  std::string text;
  std::vector<std::string> segments;
};

std::optional<RequestPath> DecodePath(std::string_view raw) {
  if (!raw.starts_with('/')) return std::nullopt;
  RequestPath path;
  size_t start = 1;
  while (start <= raw.size()) {
    size_t end = raw.find('/', start);
    if (end == std::string_view::npos) end = raw.size();
    std::optional<std::string> segment = engine::PercentDecode(raw.substr(start, end - start));
    if (!segment) return std::nullopt;
    path.text += '/';
    path.text += *segment;
    path.segments.push_back(std::move(*segment));
    start = end + 1;
  }
  return path;
}

// The file below the root that the segments name, or nothing when one tries
// to leave the root or is not a plain name (an encoded "/" or "\" included).
std::optional<fs::path> Resolve(const fs::path& root, const std::vector<std::string>& segments) {
  fs::path relative;
  for (const std::string& part : segments) {
    if (part.empty()) continue;
    if (part == "." || part == ".." || part.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
      return std::nullopt;
    }
    relative /= part;
  }
  if (relative.empty()) return std::nullopt;
  return root / relative;
}

std::optional<std::string> ReadText(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string ContentType(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

// A single "bytes=a-b", "bytes=a-" or "bytes=-n" over a body of `size`
// bytes. Anything else is ignored (the whole body goes out), as HTTP allows.
struct Range {
  enum class Kind { None, Part, Unsatisfiable } kind = Kind::None;
  uint64_t first = 0;
  uint64_t length = 0;
};

Range ParseRange(std::string_view header, uint64_t size) {
  Range none;
  if (!header.starts_with("bytes=")) return none;
  const std::string_view byteRange = header.substr(6);
  const size_t dash = byteRange.find('-');
  if (dash == std::string_view::npos || byteRange.find(',') != std::string_view::npos) return none;
  const std::string_view a = byteRange.substr(0, dash);
  const std::string_view b = byteRange.substr(dash + 1);
  Range r;
  if (a.empty()) {
    const auto suffix = ParseNumber<uint64_t>(b);
    if (!suffix) return none;
    if (*suffix == 0 || size == 0) return Range{Range::Kind::Unsatisfiable};
    r.kind = Range::Kind::Part;
    r.length = std::min(*suffix, size);
    r.first = size - r.length;
    return r;
  }
  const auto first = ParseNumber<uint64_t>(a);
  if (!first) return none;
  uint64_t last = size == 0 ? 0 : size - 1;
  if (!b.empty()) {
    const auto parsed = ParseNumber<uint64_t>(b);
    if (!parsed || *parsed < *first) return none;
    last = std::min(last, *parsed);
  }
  if (*first >= size) return Range{Range::Kind::Unsatisfiable};
  r.kind = Range::Kind::Part;
  r.first = *first;
  r.length = last - *first + 1;
  return r;
}

// Where the bytes of an answer come from: a region of a file or a text.
struct Body {
  fs::path file;
  std::shared_ptr<const std::string> text;
  uint64_t first = 0;
  uint64_t length = 0;
};

// The connections' workers. The library's own pool has a fixed number of
// threads, and a kept-alive connection holds one for as long as it stays
// open, idle or not: with more clients than threads the rest waited in the
// queue, each a keep-alive time-out or more. This pool starts a thread
// whenever no worker is free, so every open connection is served at once;
// workers stay for the next connections, up to a bound that only a flood
// reaches (past it connections queue as before).
class ConnectionPool final : public httplib::TaskQueue {
 public:
  static constexpr size_t kMaxWorkers = 1024;

  ~ConnectionPool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(m_mutex);
      m_jobs.push_back(std::move(fn));
      if (m_jobs.size() > m_idle && m_workers.size() < kMaxWorkers) {
        m_workers.emplace_back([this] { Work(); });
      }
    }
    m_wake.notify_one();
  }

  // Runs what is queued, then joins every worker.
  void shutdown() override {
    {
      std::lock_guard lock(m_mutex);
      m_shutdown = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers) {
      if (worker.joinable()) worker.join();
    }
  }

 private:
  void Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      ++m_idle;
      m_wake.wait(lock, [this] { return !m_jobs.empty() || m_shutdown; });
      --m_idle;
      if (m_jobs.empty()) return;
      std::function<void()> job = std::move(m_jobs.front());
      m_jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  std::vector<std::thread> m_workers;  // only grows while the server runs; joined by shutdown
  size_t m_idle = 0;
  bool m_shutdown = false;
};

}  // namespace

const char* FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::Drop: return "drop";
    case FaultKind::Stall: return "stall";
    case FaultKind::WrongBytes: return "wrong";
    case FaultKind::NotFound: return "404";
  }
  return "?";
}

bool PathMatches(std::string_view pattern, std::string_view path) {
  // Greedy matching with one back-track point per "*".
  size_t p = 0, s = 0, star = std::string_view::npos, resume = 0;
  while (s < path.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == path[s])) {
      ++p;
      ++s;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = s;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<Fault> ParseFault(std::string_view text, std::string* error) {
  const auto fail = [error](std::string message) -> std::optional<Fault> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return fail(fmt::format("fault '{}': expected KIND:PATTERN", text));
  const std::string_view kind = text.substr(0, colon);
  std::string_view rest = text.substr(colon + 1);
  Fault fault;
  if (kind == "drop") {
    fault.kind = FaultKind::Drop;
  } else if (kind == "stall") {
    fault.kind = FaultKind::Stall;
  } else if (kind == "wrong") {
    fault.kind = FaultKind::WrongBytes;
  } else if (kind == "404") {
    fault.kind = FaultKind::NotFound;
  } else {
    return fail(fmt::format("fault '{}': the kind is one of drop, stall, wrong, 404", text));
  }
  const size_t next = rest.find(':');
  fault.pattern = std::string(rest.substr(0, next));
  if (fault.pattern.empty()) return fail(fmt::format("fault '{}': the path pattern is empty", text));
  if (next == std::string_view::npos) return fault;
  std::string_view settings = rest.substr(next + 1);
  while (!settings.empty()) {
    const size_t comma = settings.find(',');
    const std::string_view item = settings.substr(0, comma);
    settings = comma == std::string_view::npos ? std::string_view() : settings.substr(comma + 1);
    const size_t eq = item.find('=');
    const std::string_view key = item.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
    if (key == "bytes") {
      const auto n = ParseNumber<uint64_t>(value);
      if (!n) return fail(fmt::format("fault '{}': bytes takes a whole number", text));
      fault.afterBytes = *n;
    } else if (key == "ms" || key == "times") {
      const auto n = ParseNumber<int>(value);
      if (!n || *n < 0) return fail(fmt::format("fault '{}': {} takes a whole number", text, key));
      (key == "ms" ? fault.stallMs : fault.times) = *n;
    } else {
      return fail(fmt::format("fault '{}': unknown setting '{}' (bytes, ms, times)", text, key));
    }
  }
  return fault;
}

struct DevServer::Impl {
  Options options;
  httplib::Server server;
  WsEcho echo;
  std::thread thread;
  int port = 0;
  socket_t listener = INVALID_SOCKET;  // the listening socket, as the library made it
  std::atomic<bool> running{false};

  mutable std::mutex mutex;
  std::condition_variable wake;  // stalls wait on it
  bool stopping = false;
  std::vector<Fault> faults;
  std::vector<RequestRecord> requests;

  std::string Base() const { return fmt::format("http://127.0.0.1:{}", port); }

  // The first fault whose pattern matches and whose count is not used up.
  std::optional<Fault> TakeFault(const std::string& path) {
    std::lock_guard lock(mutex);
    for (auto it = faults.begin(); it != faults.end(); ++it) {
      if (!PathMatches(it->pattern, path)) continue;
      Fault taken = *it;
      if (it->times > 0 && --it->times == 0) faults.erase(it);
      return taken;
    }
    return std::nullopt;
  }

  // Waits up to `ms` (0: without end); false once the server stops.
  bool Pause(int ms) {
    std::unique_lock lock(mutex);
    if (ms <= 0) {
      wake.wait(lock, [this] { return stopping; });
    } else {
      wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }
    return !stopping;
  }

  bool Stopping() const {
    std::lock_guard lock(mutex);
    return stopping;
  }

  void Record(RequestRecord record) {
    std::lock_guard lock(mutex);
    if (options.log) {
      *options.log << fmt::format("cobalt-devserver: {} {}{}{}{} -> {}{}{}\n", record.method, record.path,
                                  record.query.empty() ? "" : "?", record.query,
                                  record.parts.empty() ? "" : " parts " + fmt::format("{}", fmt::join(record.parts, ",")),
                                  record.status, record.range.empty() ? "" : " (" + record.range + ")",
                                  record.fault.empty() ? "" : " [fault " + record.fault + "]");
      options.log->flush();
    }
    requests.push_back(std::move(record));
  }

  // The answer's bytes through a content provider, so faults can cut, pause
  // or spoil the body wherever they say.
  void Send(httplib::Response& res, Body body, const std::string& contentType, const std::optional<Fault>& fault) {
    auto stream = std::make_shared<std::ifstream>();
    if (!body.text) {
      stream->open(body.file, std::ios::binary);
      if (!*stream) {
        res.status = 500;
        res.set_content("cannot read the file", "text/plain");
        return;
      }
    }
    auto state = std::make_shared<Body>(std::move(body));
    res.set_content_provider(
        state->length, contentType,
        [this, state, stream, fault](size_t offset, size_t length, httplib::DataSink& sink) {
          if (Stopping()) return false;
          size_t count = std::min({length, kChunk});
          if (fault && fault->kind != FaultKind::NotFound) {
            if (offset >= fault->afterBytes) {
              if (fault->kind == FaultKind::Drop) return false;
              if (fault->kind == FaultKind::Stall && offset == fault->afterBytes && !Pause(fault->stallMs)) {
                return false;
              }
            } else {
              count = static_cast<size_t>(std::min<uint64_t>(count, fault->afterBytes - offset));
            }
          }
          std::string chunk(count, '\0');
          if (state->text) {
            chunk.assign(*state->text, static_cast<size_t>(state->first + offset), count);
          } else {
            stream->clear();
            stream->seekg(static_cast<std::streamoff>(state->first + offset));
            stream->read(chunk.data(), static_cast<std::streamsize>(count));
            if (stream->gcount() != static_cast<std::streamsize>(count)) return false;
          }
          if (fault && fault->kind == FaultKind::WrongBytes && offset >= fault->afterBytes) {
            for (char& c : chunk) c = static_cast<char>(~static_cast<unsigned char>(c));
          }
          return sink.write(chunk.data(), chunk.size());
        });
  }

  void Answer(const httplib::Request& req, httplib::Response& res) {
    RequestRecord record;
    const size_t q = req.target.find('?');
    if (q != std::string::npos) record.query = req.target.substr(q + 1);
    record.range = req.get_header_value("Range");
    // Ranges are answered here, not by the library: it would cut the body a
    // second time and has no answer for a range past the end.
    const_cast<httplib::Request&>(req).ranges.clear();
    const auto finish = [&] {
      record.status = res.status;
      Record(std::move(record));
    };

    // Decoded here from the raw target, not by the library, which also takes
    // "%uXXXX" and decodes the whole path before it is split.
    const std::string_view rawPath = std::string_view(req.target).substr(0, q);
    const std::optional<RequestPath> path = DecodePath(rawPath);
    if (!path) {
      record.path = std::string(rawPath);
      res.status = 400;
      res.set_content("malformed request path\n", "text/plain");
      return finish();
    }
    record.path = path->text;

    // The demo's WebSocket peer: its address, wherever the web service lives.
    if (record.path.ends_with("/demo/ws_echo")) {
      res.status = 200;
      res.set_content(echo.Url(), "text/plain");
      return finish();
    }

    const std::optional<Fault> fault = TakeFault(record.path);
    if (fault) record.fault = FaultKindName(fault->kind);
    if (fault && fault->kind == FaultKind::NotFound) {
      res.status = 404;
      res.set_content("not found (injected)\n", "text/plain");
      return finish();
    }

    Body body;
    std::string contentType;
    const std::optional<fs::path> file = Resolve(options.root, path->segments);
    if (IsWebServiceQuery(record.path) || IsWebUrlDocument(record.path)) {
      std::optional<std::string> text;
      if (file) {
        fs::path document = *file;
        if (IsWebServiceQuery(record.path)) document += ".json";
        text = ReadText(document);
        contentType = ContentType(document);
      }
      if (!text && IsWebUrlDocument(record.path)) {
        text = Base();
        contentType = "text/plain; charset=utf-8";
      }
      if (!text) {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
        return finish();
      }
      std::string filled = ReplaceAll(std::move(*text), kBaseToken, Base());
      for (const auto& [name, value] : options.vars) filled = ReplaceAll(std::move(filled), "{{" + name + "}}", value);
      body.text = std::make_shared<const std::string>(std::move(filled));
      body.length = body.text->size();
    } else {
      std::error_code ec;
      if (!file || !fs::is_regular_file(*file, ec)) {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
        return finish();
      }
      body.file = *file;
      body.length = fs::file_size(*file, ec);
      if (ec) {
        res.status = 500;
        res.set_content("cannot read the file\n", "text/plain");
        return finish();
      }
      contentType = ContentType(*file);
    }

    const uint64_t size = body.length;
    const Range range = ParseRange(record.range, size);
    res.set_header("Accept-Ranges", "bytes");
    if (range.kind == Range::Kind::Unsatisfiable) {
      res.status = 416;
      res.set_header("Content-Range", fmt::format("bytes */{}", size));
      return finish();
    }
    if (range.kind == Range::Kind::Part) {
      res.status = 206;
      res.set_header("Content-Range", fmt::format("bytes {}-{}/{}", range.first, range.first + range.length - 1, size));
      body.first = range.first;
      body.length = range.length;
    } else {
      res.status = 200;
    }
    if (body.length == 0) {
      res.set_content("", contentType);
    } else {
      Send(res, std::move(body), contentType, fault);
    }
    finish();
  }
};

DevServer::DevServer(Options options) : m_impl(std::make_unique<Impl>()) {
  m_impl->options = std::move(options);
  m_impl->faults = m_impl->options.faults;
}

DevServer::~DevServer() { Stop(); }

void DevServer::Start() {
  Impl& impl = *m_impl;
  if (impl.running) return;
  std::error_code ec;
  if (!fs::is_directory(impl.options.root, ec)) {
    throw std::runtime_error(fmt::format("{} is not a folder", impl.options.root.string()));
  }
  impl.server.Get(".*", [&impl](const httplib::Request& req, httplib::Response& res) { impl.Answer(req, res); });
  // The snapshot service's upload: the form is read part by part (its names
  // in the order sent) and answered 200; nothing is stored.
  impl.server.Post(".*/upload", [&impl](const httplib::Request& req, httplib::Response& res,
                                        const httplib::ContentReader& reader) {
    RequestRecord record;
    record.method = "POST";
    record.path = req.path;
    if (req.is_multipart_form_data()) {
      reader([&](const httplib::MultipartFormData& head) {
        record.parts.push_back(head.name);
        return true;
      }, [](const char*, size_t) { return true; });
    } else {
      reader([](const char*, size_t) { return true; });
    }
    record.status = 200;
    res.set_content("ok", "text/plain");
    impl.Record(std::move(record));
  });
  // Address reuse for quick restarts, but no port sharing: a second server
  // on a busy port must fail, not split the requests with the first.
  impl.listener = INVALID_SOCKET;
  impl.server.set_socket_options([&impl](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof(yes));
    impl.listener = sock;
  });
  // An answer is written in pieces (headers, then the body); held back for
  // the client's delayed acknowledgement, each request after the first on a
  // kept-alive connection would wait about 40 ms.
  impl.server.set_tcp_nodelay(true);
  impl.server.new_task_queue = [] { return new ConnectionPool(); };
  // Short socket time-outs keep Stop bounded with idle or stuck clients.
  impl.server.set_keep_alive_timeout(1);
  impl.server.set_read_timeout(2, 0);
  impl.server.set_write_timeout(5, 0);
  if (impl.options.port == 0) {
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
  } else {
    impl.port = impl.server.bind_to_port("127.0.0.1", impl.options.port) ? impl.options.port : -1;
  }
  // The library listens with a backlog of 5: when a crowd of clients connects
  // at once the rest of their handshakes are dropped and each is retried a
  // second or more later. Listening again only lengthens the queue.
  if (impl.port <= 0 || impl.listener == INVALID_SOCKET || ::listen(impl.listener, SOMAXCONN) != 0) {
    throw std::runtime_error(fmt::format("cannot listen on 127.0.0.1:{}", impl.options.port));
  }
  impl.echo.Start();
  impl.running = true;
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  for (int i = 0; i < 2000 && !impl.server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void DevServer::Stop() {
  Impl& impl = *m_impl;
  if (!impl.running) return;
  {
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
  }
  impl.wake.notify_all();
  impl.server.stop();
  if (impl.thread.joinable()) impl.thread.join();
  impl.echo.Stop();
  impl.running = false;
}

bool DevServer::Running() const { return m_impl->running; }
int DevServer::Port() const { return m_impl->port; }
std::string DevServer::Base() const { return m_impl->Base(); }
const fs::path& DevServer::Root() const { return m_impl->options.root; }
std::string DevServer::EchoUrl() const { return m_impl->echo.Url(); }

void DevServer::AddFault(Fault fault) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->faults.push_back(std::move(fault));
}

void DevServer::ClearFaults() {
  std::lock_guard lock(m_impl->mutex);
  m_impl->faults.clear();
}

std::vector<RequestRecord> DevServer::Requests() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->requests;
}

int DevServer::Hits(std::string_view pattern) const {
  std::lock_guard lock(m_impl->mutex);
  return static_cast<int>(std::count_if(m_impl->requests.begin(), m_impl->requests.end(),
                                        [pattern](const RequestRecord& r) { return PathMatches(pattern, r.path); }));
}

std::string UsageText() {
  return "usage: cobalt-devserver --root DIR [--port N] [--fault FAULT]... [--var NAME=VALUE]... [--quiet]\n"
         "  --root DIR     the content folder to serve\n"
         "  --port N       port on 127.0.0.1 (default 0: a free port, printed on start)\n"
         "  --fault FAULT   KIND:PATTERN[:bytes=N,ms=N,times=N], KIND drop, stall, wrong or 404;\n"
         "                 PATTERN matches the request path (\"*\" any run, \"?\" one character)\n"
         "  --var NAME=VALUE  \"{{NAME}}\" becomes VALUE wherever \"{{base}}\" is filled in\n"
         "  --quiet        no line per request\n"
         "  --help         this text\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  Options options;
  const auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };
  bool haveRoot = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      result.help = true;
      return result;
    }
    if (arg == "--quiet") {
      result.quiet = true;
      continue;
    }
    if (arg != "--root" && arg != "--port" && arg != "--fault" && arg != "--var") {
      return fail(fmt::format("unknown option '{}'", arg));
    }
    if (i + 1 >= args.size()) return fail(fmt::format("option '{}' needs a value", arg));
    const std::string& value = args[++i];
    if (arg == "--root") {
      if (value.empty()) return fail("--root needs a folder");
      options.root = value;
      haveRoot = true;
    } else if (arg == "--port") {
      const auto port = ParseNumber<int>(value);
      if (!port || *port < 0 || *port > 65535) return fail(fmt::format("--port: '{}' is not 0 to 65535", value));
      options.port = *port;
    } else if (arg == "--var") {
      const size_t eq = value.find('=');
      const std::string name = value.substr(0, eq);
      const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      });
      if (eq == std::string::npos || !plain || name == "base") {
        return fail(fmt::format("--var: '{}' is not NAME=VALUE with a name of letters, digits and '_' (not base)", value));
      }
      options.vars.emplace_back(name, value.substr(eq + 1));
    } else {
      std::string error;
      auto fault = ParseFault(value, &error);
      if (!fault) return fail(error);
      options.faults.push_back(std::move(*fault));
    }
  }
  if (!haveRoot) return fail("--root is required");
  result.options = std::move(options);
  return result;
}

}  // namespace devserver
