// The scripts' WebSocket proxy against the chat gate on loopback, driven by
// tests/facade/scripts/LuaHelperWeb.lua: sends before open, the connected state,
// handlers replaced while connected, dropped binaries, Dispose, a second
// Open, the peer's close, refused and untrusted connects, the size limit and
// a proxy collected while its connection runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/GateFixture.h"
#include "core/CoreFixture.h"
#include "engine/WebSocket.h"
#include "facade/LuaHelperFixture.h"

namespace {

using namespace std::chrono_literals;

class WebSocketProxyTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    gate = testing_support::StartGate();
    OpenScript("LuaHelperWeb");
    state->SetGlobal("WS", gate->Url());
  }
  void TearDown() override {
    engine::WebSocket::Shutdown();
    engine::WebSocket::Dispatch();
    engine::WebSocket::SetCaFile("");
    gate->Stop();
    ScriptHost::TearDown();
  }
  bool Heard(const std::string& line) const {
    return std::find(recorded.begin(), recorded.end(), line) != recorded.end();
  }
  bool HeardStart(const std::string& prefix) const {
    return std::any_of(recorded.begin(), recorded.end(), [&](const std::string& r) { return r.starts_with(prefix); });
  }
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds within = 10s) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      Step();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Frames for a while, so that anything on its way would have arrived.
  void Settle() {
    const auto until = std::chrono::steady_clock::now() + 150ms;
    while (std::chrono::steady_clock::now() < until) {
      Step();
      std::this_thread::sleep_for(2ms);
    }
  }

  std::unique_ptr<chatgate::ChatGate> gate;
};

TEST_F(WebSocketProxyTest, SendsHandlersAndDisposeFollowTheConnection) {
  gate->Echo(true);
  Run("ProxyBeforeOpen");  // sends before Open do nothing; "early" waits for the open
  Run("ProxyIsConnect");
  EXPECT_EQ(recorded, std::vector<std::string>{"connected false"});
  ASSERT_TRUE(Pump([&] { return Heard("p text early"); }));
  EXPECT_EQ(recorded[1], "p open");
  Run("ProxyIsConnect");
  EXPECT_EQ(recorded.back(), "connected true");

  // No binary handler: the binary is dropped though a text handler is set.
  Run("ProxySendBoth");
  ASSERT_TRUE(Pump([&] { return Heard("p text second"); }));
  EXPECT_FALSE(HeardStart("p binary"));

  // Handlers replaced while connected take the next messages.
  Run("ProxyBinaryHandler");
  Run("ProxySendBoth");
  ASSERT_TRUE(Pump([&] { return Heard("p new text second"); }));
  EXPECT_TRUE(Heard("p binary 5"));

  Run("ProxyDispose");
  EXPECT_EQ(recorded.back(), "connected false");
  const size_t heard = recorded.size();
  gate->SendText("after dispose");
  Settle();
  EXPECT_EQ(recorded.size(), heard) << testing::PrintToString(recorded);
}

TEST_F(WebSocketProxyTest, ASecondOpenClosesTheFirstConnectionQuietly) {
  Run("ProxyBeforeOpen");
  ASSERT_TRUE(Pump([&] { return Heard("p open"); }));
  Run("ProxyReopen");
  gate->SendText("to the first", 1);
  ASSERT_TRUE(Pump([&] {
    const auto closes = gate->ClientCloses();
    return std::count(recorded.begin(), recorded.end(), "p open") == 2 && !closes.empty();
  }));
  EXPECT_EQ(gate->ClientCloses().front().first, 1000);
  gate->SendText("to the second");
  ASSERT_TRUE(Pump([&] { return Heard("p text to the second"); }));
  Settle();
  EXPECT_FALSE(HeardStart("p closed")) << "the first connection's close is not the proxy's";
  EXPECT_FALSE(Heard("p text to the first"));
}

TEST_F(WebSocketProxyTest, ThePeersCloseCodeAndReasonReachTheClosedHandler) {
  Run("ProxyBeforeOpen");
  ASSERT_TRUE(Pump([&] { return Heard("p open"); }));
  gate->Close(4000, "server says bye");
  ASSERT_TRUE(Pump([&] { return Heard("p closed 4000 server says bye"); })) << testing::PrintToString(recorded);
  Run("ProxyIsConnect");
  EXPECT_EQ(recorded.back(), "connected false");
}

TEST_F(WebSocketProxyTest, ARefusedConnectAndAnUntrustedCertificateReachTheErrorHandler) {
  gate->Refuse(true);
  Run("ProxyBeforeOpen");
  ASSERT_TRUE(Pump([&] { return Heard("p error") && HeardStart("p closed"); }));
  EXPECT_FALSE(Heard("p open"));

  recorded.clear();
  gate->Refuse(false);
  state->SetGlobal("WS", gate->Url(true));  // no CA file: the loopback certificate is unknown
  Run("ProxyBeforeOpen");
  ASSERT_TRUE(Pump([&] { return Heard("p error") && HeardStart("p closed"); }));
  EXPECT_FALSE(Heard("p open"));

  recorded.clear();
  state->SetGlobal("WS", std::string("not an address"));
  Run("ProxyBeforeOpen");
  ASSERT_TRUE(Pump([&] { return Heard("p error"); }));
}

TEST_F(WebSocketProxyTest, AMessageAboveTheMaximumClosesWith1009) {
  Run("ProxyBeforeOpen");
  Run("ProxyBinaryHandler");
  ASSERT_TRUE(Pump([&] { return Heard("p open"); }));
  gate->SendRaw(std::vector<uint8_t>((16u << 20) + 1, 7));
  ASSERT_TRUE(Pump([&] { return HeardStart("p closed 1009"); }, 20s));
  EXPECT_FALSE(HeardStart("p binary"));
  ASSERT_FALSE(gate->ClientCloses().empty());
  EXPECT_EQ(gate->ClientCloses().front().first, 1009);
}

TEST_F(WebSocketProxyTest, ACollectedProxyLeavesNoSubscriber) {
  Run("ProxyBeforeOpen");
  ASSERT_TRUE(Pump([&] { return Heard("p open"); }));
  Run("ProxyDrop");
  const size_t heard = recorded.size();
  gate->SendText("nobody listens");
  gate->Close(1000, "end");
  Settle();
  EXPECT_EQ(recorded.size(), heard);
}

}  // namespace
