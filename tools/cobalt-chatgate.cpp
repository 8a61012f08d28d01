// The chat gate's command line; see ChatGate.h and ChatService.h. Serves ws:// and, with --keys,
// wss:// on one port until SIGINT or SIGTERM. It plays the service's side of a demo session: any
// token passes "auth", each login is followed by one chat push, messages sent through it are
// relayed and the queries answered from them. It keeps no records of what clients send.
#include <signal.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tools/ChatGate.h"
#include "tools/ChatService.h"
#include "tools/GateKeys.h"

namespace {

const char* kUsage =
    "usage: cobalt-chatgate [--port N] [--keys DIR] [--history N] [--quiet]\n"
    "  --port N     port on 127.0.0.1 (default 13321, a free one when that is taken; 0: a free one)\n"
    "  --keys DIR   serve wss:// too, with a CA and a certificate for 127.0.0.1 made in DIR\n"
    "               once (DIR/chatgate-ca.pem is what a client trusts)\n"
    "  --history N  the newest messages kept for the queries (default 10000)\n"
    "  --quiet      no line per connection and packet (refused packets are still told)\n"
    "  --help       this text\n"
    "\n"
    "Serves, as the chat service would for a development client:\n"
    "  auth (any token; a chat push from user 77 follows each login), bye\n"
    "  sendmsg {to}, sendgroupmsg {gid}, sendroommsg {rid}, each with mid, mtype, msg, attrs:\n"
    "    relayed as pushmsg to the peer's connections, pushgroupmsg to the group's members\n"
    "    (the users who have sent to it), pushroommsg to the connections in the room\n"
    "  the history, count and unread queries, the conversation lists, the rooms' last\n"
    "  messages, removesession, enterroom(s), leaveroom, dataget and dataset, all from what\n"
    "  was sent through this gate since it started\n"
    "  translate: no translator here; the text comes back unchanged, in its own language\n"
    "Does not serve: file gates, voice, kickouts, pings, groups' or friends' lists, anything\n"
    "kept across runs. Another method gets the error 20004. A packet the client could not\n"
    "read closes its connection (1002), with a line saying why.\n";

std::optional<int> ParseCount(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<int> ParsePort(const std::string& text) {
  const std::optional<int> value = ParseCount(text);
  return value && *value <= 65535 ? value : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<int> port;
  std::string keysFolder;
  chatgate::ServiceOptions service;
  service.welcomePush = true;
  bool quiet = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--quiet") {
      quiet = true;
      continue;
    }
    const bool valued = arg == "--port" || arg == "--keys" || arg == "--history";
    if (!valued || i + 1 >= args.size()) {
      std::cerr << "cobalt-chatgate: " << (i + 1 >= args.size() && valued
                                               ? "option '" + arg + "' needs a value"
                                               : "unknown option '" + arg + "'")
                << "\n"
                << kUsage;
      return 2;
    }
    const std::string& value = args[++i];
    if (arg == "--port") {
      port = ParsePort(value);
      if (!port) {
        std::cerr << "cobalt-chatgate: --port: '" << value << "' is not 0 to 65535\n";
        return 2;
      }
    } else if (arg == "--history") {
      const std::optional<int> limit = ParseCount(value);
      if (!limit || *limit < 1) {
        std::cerr << "cobalt-chatgate: --history: '" << value << "' is not a count of messages\n";
        return 2;
      }
      service.historyLimit = static_cast<size_t>(*limit);
    } else {
      keysFolder = value;
    }
  }

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  chatgate::GateOptions options;
  options.records = false;
  if (!quiet) options.log = &std::cerr;
  options.refusalLog = &std::cerr;
  std::string caFile;
  try {
    if (!keysFolder.empty()) {
      const chatgate::GateKeys keys = chatgate::MakeGateKeys(keysFolder, true);
      options.tls = keys.loopback;
      caFile = keys.caCertificate.string();
    }
  } catch (const std::exception& e) {
    std::cerr << "cobalt-chatgate: " << e.what() << "\n";
    return 1;
  }
  // The gate port the chat client knows, unless it is taken or another was asked for.
  options.port = port.value_or(chatgate::kProgramPort);
  auto gate = std::make_unique<chatgate::ChatGate>(options);
  try {
    gate->Start();
  } catch (const std::exception& e) {
    if (port) {
      std::cerr << "cobalt-chatgate: " << e.what() << "\n";
      return 1;
    }
    options.port = 0;
    gate = std::make_unique<chatgate::ChatGate>(options);
    try {
      gate->Start();
    } catch (const std::exception& again) {
      std::cerr << "cobalt-chatgate: " << again.what() << "\n";
      return 1;
    }
  }
  // The demo session.
  chatgate::ChatService chat(*gate, service);
  std::cout << fmt::format("cobalt-chatgate: listening at {} ({})", gate->Address(),
                           caFile.empty() ? "ws" : "ws and wss, CA " + caFile)
            << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  gate->Stop();
  std::cout << "cobalt-chatgate: stopped" << std::endl;
  return 0;
}
