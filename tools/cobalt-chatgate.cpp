// The chat gate's command line; see ChatGate.h. Serves ws:// and, with --keys, wss:// on one
// port until SIGINT or SIGTERM. It plays the service's side of a demo session: any token passes
// "auth", "bye" is answered, and each login is followed by one chat push.
#include <signal.h>

#include <charconv>
#include <chrono>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "tools/ChatGate.h"
#include "tools/GateKeys.h"

namespace {

const char* kUsage =
    "usage: cobalt-chatgate [--port N] [--keys DIR] [--quiet]\n"
    "  --port N    port on 127.0.0.1 (default 13321, a free one when that is taken; 0: a free one)\n"
    "  --keys DIR  serve wss:// too, with a CA and a certificate for 127.0.0.1 made in DIR\n"
    "              once (DIR/chatgate-ca.pem is what a client trusts)\n"
    "  --quiet     no line per connection and packet\n"
    "  --help      this text\n";

std::optional<int> ParsePort(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<int> port;
  std::string keysFolder;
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
    if ((arg != "--port" && arg != "--keys") || i + 1 >= args.size()) {
      std::cerr << "cobalt-chatgate: " << (i + 1 >= args.size() && (arg == "--port" || arg == "--keys")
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
  if (!quiet) options.log = &std::cerr;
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
  // The demo session. The push follows once the "auth" answer is on its way.
  std::mutex pushersLock;
  std::vector<std::thread> pushers;
  chatgate::ChatGate* const serving = gate.get();
  gate->OnQuest("auth", [&pushersLock, &pushers, serving](const chatgate::Packet& quest) {
    const int64_t uid = quest.body.value("uid", int64_t{0});
    const int connection = quest.connection;
    std::lock_guard lock(pushersLock);
    pushers.emplace_back([serving, uid, connection] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const chatgate::Json push{{"from", 77},
                                {"to", uid},
                                {"mid", 1},
                                {"mtype", 30},
                                {"msg",
                                 {{"source", "en"},
                                  {"target", ""},
                                  {"sourceText", "hello from the demo gate"},
                                  {"targetText", ""}}},
                                {"attrs", ""},
                                {"mtime", 0}};
      serving->SendQuest("pushmsg", push, true, 0, connection);
    });
    return chatgate::Reply::Map({{"ok", true}});
  });
  gate->OnQuest("bye", [](const chatgate::Packet&) { return chatgate::Reply::Map(chatgate::Json::object()); });
  std::cout << fmt::format("cobalt-chatgate: listening at {} ({})", gate->Address(),
                           caFile.empty() ? "ws" : "ws and wss, CA " + caFile)
            << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  {
    std::lock_guard lock(pushersLock);
    for (std::thread& t : pushers) t.join();
  }
  gate->Stop();
  std::cout << "cobalt-chatgate: stopped" << std::endl;
  return 0;
}
