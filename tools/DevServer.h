// cobalt-devserver: the development content server. Serves one content folder
// on 127.0.0.1 as content network and web service at once: files with range
// requests, the web-service queries ".../client-api/version/info" and
// ".../client-api/maintain_data" from "client-api/version/info.json" and
// "client-api/maintain_data.json" below the same path, and the web-base
// documents ".../WebUrl/Web<n>.txt" (the file when there is one, else the
// server's own address). In those three kinds of documents "{{base}}" stands
// for the server's address, whose port is only known once it runs, and
// "{{NAME}}" for each variable given (--var NAME=VALUE: the chat gate's
// address); content files go out byte for byte. Request paths are percent-decoded once, segment
// by segment ("%XX" only; a malformed escape is answered 400), and a decoded
// segment that is "." or ".." or holds "/", "\" or NUL serves nothing, so no
// path leaves the root; faults and the log see the decoded path. Faults
// (drop, stall, wrong bytes, 404) can be set per path pattern for tests. A
// WebSocket echo runs beside it on a free port of 127.0.0.1, and any path
// ending in "/demo/ws_echo" is answered with its address (the demo's peer). The
// command line (ParseCommandLine) and the server as a class, so tests start
// it in-process. A POST to any path ending in "/upload" (the snapshot
// service's upload) is answered 200, its form's part names logged in order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

enum class FaultKind {
  Drop,        // sends `afterBytes` of the body, then closes the connection
  Stall,       // sends `afterBytes`, pauses `stallMs` (0: until the server stops), sends the rest
  WrongBytes,  // sends `afterBytes` as they are, then every further byte inverted
  NotFound,    // answers 404 whatever the folder holds
};

struct Fault {
  FaultKind kind = FaultKind::NotFound;
  // Matched against the whole decoded request path (no query): "*" stands
  // for any run of characters, "?" for one.
  std::string pattern;
  uint64_t afterBytes = 0;
  int stallMs = 0;
  // The first `times` matching requests get the fault; 0: every one.
  int times = 0;
};

const char* FaultKindName(FaultKind kind);
// "KIND:PATTERN[:key=value,...]" with KIND drop, stall, wrong or 404 and the
// keys bytes, ms and times; the pattern cannot hold ":".
std::optional<Fault> ParseFault(std::string_view text, std::string* error);
bool PathMatches(std::string_view pattern, std::string_view path);

struct Options {
  std::filesystem::path root;
  int port = 0;  // 0: a free port
  std::vector<Fault> faults;
  std::ostream* log = nullptr;  // one line per request when set
  // "{{name}}" becomes value wherever "{{base}}" is filled in.
  std::vector<std::pair<std::string, std::string>> vars;
};

// What the server saw and answered, in arrival order.
struct RequestRecord {
  std::string path;   // decoded; as sent when it could not be decoded
  std::string query;  // without "?"
  std::string range;  // the Range header, empty when absent
  int status = 0;
  std::string fault;  // FaultKindName of the fault applied, empty when none
  std::string method = "GET";
  std::vector<std::string> parts;  // a POSTed form's part names, in order
};

class DevServer {
 public:
  explicit DevServer(Options options);
  ~DevServer();  // stops
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Binds 127.0.0.1 and serves on a thread of its own, each open connection
  // on one more, so a crowd of kept-alive clients never queues. Throws
  // std::runtime_error when the folder is missing or the port cannot be bound.
  void Start();
  // Ends stalls, closes the listener and waits for the worker threads; bounded
  // by the socket time-outs (a few seconds) even with clients still connected.
  void Stop();
  bool Running() const;

  int Port() const;
  // "http://127.0.0.1:<port>"
  std::string Base() const;
  const std::filesystem::path& Root() const;
  // The WebSocket echo's "ws://127.0.0.1:<port>/".
  std::string EchoUrl() const;

  void AddFault(Fault fault);
  void ClearFaults();

  std::vector<RequestRecord> Requests() const;
  // Requests whose path matches the pattern.
  int Hits(std::string_view pattern) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

struct CommandLine {
  std::optional<Options> options;  // empty on --help or an error
  bool quiet = false;
  bool help = false;
  std::string error;
};
// The arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace devserver
