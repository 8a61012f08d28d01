// The chat gate as the loopback WebSocket peer of the engine and RPC tests: keys made once
// per test program in a temporary folder, a gate per test serving ws:// and wss://, and a
// bounded pump of the main-thread dispatch. Header-only; programs that include it link
// cobalt_chatgate.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "common/TempDir.h"
#include "engine/WebSocket.h"
#include "tools/ChatGate.h"
#include "tools/GateKeys.h"

namespace testing_support {

// The keys of this test program, made on first use.
inline const chatgate::GateKeys& TestGateKeys() {
  static TempDir folder;
  static const chatgate::GateKeys keys = chatgate::MakeGateKeys(folder.Path());
  return keys;
}

// A started gate with the loopback certificate.
inline std::unique_ptr<chatgate::ChatGate> StartGate(const chatgate::TlsFiles* tls = nullptr) {
  chatgate::GateOptions options;
  options.tls = tls ? *tls : TestGateKeys().loopback;
  auto gate = std::make_unique<chatgate::ChatGate>(options);
  gate->Start();
  return gate;
}

// Runs the WebSocket dispatch (and `also`, once per round) on this thread until the condition
// holds; false after `within`.
inline bool PumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds within = std::chrono::seconds(10),
                      const std::function<void()>& also = nullptr) {
  const auto until = std::chrono::steady_clock::now() + within;
  for (;;) {
    engine::WebSocket::Dispatch();
    if (also) also();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace testing_support
