// The control centre: its scene objects, the registries, the network type as the device
// reports it, the file-gate sweep, relogin due times and the once-a-second routine.
#include "net/chat/RTMControlCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/CoreFixture.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScriptedWebSocket.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMClient.h"
#include "net/rpc/WebSocketClient.h"
#include "tests/net/RpcTestSupport.h"

namespace com::tdnn::rtm {
namespace {

class RTMControlCenterTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    device = &engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
    clock.emplace();
    sockets.emplace();
  }
  void TearDown() override {
    RTMControlCenter::Clear();
    sockets.reset();
    engine::WebSocket::Dispatch();
    clock.reset();
    CoreTest::TearDown();
    engine::DevicePlatform::Uninstall();
  }

  static bool Listed(engine::GameObject* go) {
    const auto listed = go->scene()->HierarchyListing();
    return std::find(listed.begin(), listed.end(), go) != listed.end();
  }

  engine::ScriptedDevicePlatform* device = nullptr;
  std::optional<testing_support::ScriptedChatClock> clock;
  std::optional<engine::ScriptedWebSockets> sockets;
};

TEST_F(RTMControlCenterTest, InitMakesItsObjectsAndHidesTheQueueObject) {
  device->SetNetworkType(engine::NetworkType::Mobile);
  RTMControlCenter::Init();
  RTMControlCenter* center = RTMControlCenter::Instance();
  ASSERT_TRUE(center);
  EXPECT_EQ(center->gameObject()->Name(), "RTMCONTROLCENTER");
  EXPECT_TRUE(Listed(center->gameObject()));
  engine::GameObject* queue = RTMControlCenter::CallbackQueueObject();
  ASSERT_TRUE(queue);
  EXPECT_EQ(queue->Name(), "RTM_GAMEOBJECT");
  EXPECT_TRUE(queue->GetComponent<RTMCallbackQueue>());
  EXPECT_TRUE(queue->IsHiddenInHierarchy());
  EXPECT_FALSE(Listed(queue));
  EXPECT_TRUE(queue->scene()->IsDontDestroyOnLoad());
  // The device's mobile link is the 4G type; the queue object is made once.
  EXPECT_EQ(RTMControlCenter::NetworkStatus(), NetworkType::NetworkType_4G);
  RTMControlCenter::Init();
  EXPECT_EQ(RTMControlCenter::CallbackQueueObject(), queue);
  // The queue drains every frame.
  bool ran = false;
  RTMCallbackQueue::PostAction([&] { ran = true; });
  Step();
  EXPECT_TRUE(ran);
}

TEST_F(RTMControlCenterTest, TheDevicesReachabilityMappedByMeaning) {
  EXPECT_EQ(RTMControlCenter::NetworkStatus(), NetworkType::NetworkType_Uninited);
  RTMControlCenter::Init();
  EXPECT_EQ(RTMControlCenter::NetworkStatus(), NetworkType::NetworkType_Wifi);
  device->SetNetworkType(engine::NetworkType::NotReachable);
  Engine().SendApplicationFocus(false);  // a focus change reports again
  EXPECT_EQ(RTMControlCenter::NetworkStatus(), NetworkType::NetworkType_Unreachable);
  device->SetNetworkType(engine::NetworkType::Mobile);
  Engine().SendApplicationPause(true);
  EXPECT_EQ(RTMControlCenter::NetworkStatus(), NetworkType::NetworkType_4G);
  EXPECT_TRUE(StatusMonitor::IsBackground());
  Engine().SendApplicationFocus(true);
  EXPECT_FALSE(StatusMonitor::IsBackground());
  RTMControlCenter::NetworkChanged(NetworkType::NetworkType_Unknown);
  EXPECT_EQ(RTMControlCenter::NetworkStatus(), NetworkType::NetworkType_Unreachable);
}

TEST_F(RTMControlCenterTest, Registries) {
  auto a = RTMClient::getInstance("127.0.0.1:13321", 1, 10, nullptr, false);
  EXPECT_EQ(RTMControlCenter::FetchClient(1, 10), a);
  EXPECT_FALSE(RTMControlCenter::FetchClient(1, 11));
  EXPECT_FALSE(RTMControlCenter::FetchClient(2, 10));
  try {
    RTMControlCenter::AddClient(1, 10, a);
    ADD_FAILURE() << "accepted";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "duplicated RTMClient pid = 1, uid = 10");
  }
  EXPECT_EQ(RTMControlCenter::ClientCount(), 1u);
  EXPECT_EQ(RTMControlCenter::GetClientStatus(10), RTMClientStatus::Closed);
  RTMControlCenter::RegisterSession(10, a);
  EXPECT_EQ(RTMControlCenter::SessionCount(), 1u);
  RTMControlCenter::UnregisterSession(10);
  EXPECT_EQ(RTMControlCenter::SessionCount(), 0u);
  // A waiting client keeps its earlier due time.
  RTMControlCenter::DelayRelogin(a, clock->Milliseconds() + 5000);
  RTMControlCenter::DelayRelogin(a, clock->Milliseconds() + 1000);
  RTMControlCenter::DelayRelogin(a, clock->Milliseconds() + 9000);
  EXPECT_EQ(RTMControlCenter::ReloginWaitingCount(), 1u);
  clock->Advance(4.999);
  RTMControlCenter::ReloginCheck();
  EXPECT_EQ(RTMCallbackQueue::Count(), 0u);
  clock->Advance(0.001);
  RTMControlCenter::ReloginCheck();
  EXPECT_EQ(RTMCallbackQueue::Count(), 1u);
  EXPECT_EQ(RTMControlCenter::ReloginWaitingCount(), 0u);
  // Not allowed to relogin: looked at again with the same now.
  RTMCallbackQueue::Drain();
  EXPECT_EQ(RTMControlCenter::ReloginWaitingCount(), 1u);
  RTMControlCenter::ReloginCheck();
  EXPECT_EQ(RTMCallbackQueue::Count(), 1u);
  RTMCallbackQueue::Clear();
}

TEST_F(RTMControlCenterTest, NoReloginWhileUnreachable) {
  auto a = RTMClient::getInstance("127.0.0.1:13321", 1, 10, nullptr, true);
  RTMControlCenter::DelayRelogin(a, 0);
  RTMControlCenter::NetworkChanged(NetworkType::NetworkType_Unreachable);
  RTMControlCenter::ReloginCheck();
  EXPECT_EQ(RTMCallbackQueue::Count(), 0u);
  EXPECT_EQ(RTMControlCenter::ReloginWaitingCount(), 1u);
  for (const NetworkType t : {NetworkType::NetworkType_Wifi, NetworkType::NetworkType_4G}) {
    RTMControlCenter::NetworkChanged(t);
    RTMControlCenter::ReloginCheck();
    EXPECT_EQ(RTMCallbackQueue::Count(), 1u);
    RTMCallbackQueue::Drain();  // not allowed: waits again
  }
}

TEST_F(RTMControlCenterTest, FileGatesForgottenAfterTheirHoldingTime) {
  auto a = WebSocketClient::Create("ws://files.invalid:13321/");
  auto b = WebSocketClient::Create("ws://files.invalid:13321/");
  auto c = WebSocketClient::Create("ws://other.invalid:13321/");
  RTMControlCenter::ActiveFileGateClient("f", a);
  RTMControlCenter::ActiveFileGateClient("g", c);
  clock->Advance(1);
  RTMControlCenter::ActiveFileGateClient("f", b);
  EXPECT_TRUE(RTMControlCenter::FecthFileGateClient("f"));
  EXPECT_FALSE(RTMControlCenter::FecthFileGateClient("none"));
  clock->Advance(149);  // a and c: 150 s; b: 149 s
  RTMControlCenter::CheckFileGateClients();
  EXPECT_EQ(RTMControlCenter::FileGateCounts(), (std::map<std::string, size_t>{{"f", 1}}));
  EXPECT_EQ(RTMControlCenter::FecthFileGateClient("f"), b);
  clock->Advance(1);
  RTMControlCenter::CheckFileGateClients();
  EXPECT_TRUE(RTMControlCenter::FileGateCounts().empty());
}

TEST_F(RTMControlCenterTest, TheRoutineRunsAgainAfterCloseAndInit) {
  RTMControlCenter::Init();
  EXPECT_FALSE(RTMControlCenter::RoutineRunning());  // begins on the next frame
  Step();
  EXPECT_TRUE(RTMControlCenter::RoutineRunning());
  auto waiting = RTMClient::getInstance("127.0.0.1:13321", 1, 10, nullptr, true);
  RTMControlCenter::Close();
  EXPECT_FALSE(RTMControlCenter::RoutineRunning());
  EXPECT_EQ(RTMControlCenter::ClientCount(), 0u);
  RTMControlCenter::Init();
  EXPECT_TRUE(RTMControlCenter::RoutineRunning());
  // Once a second of game time it posts what fell due.
  waiting = RTMClient::getInstance("127.0.0.1:13321", 1, 10, nullptr, true);
  RTMControlCenter::DelayRelogin(waiting, 0);
  Step(1, 0.5f);
  EXPECT_EQ(RTMControlCenter::ReloginWaitingCount(), 1u);
  Step(1, 0.6f);  // a second on: posted
  EXPECT_EQ(RTMControlCenter::ReloginWaitingCount(), 0u);
  EXPECT_EQ(RTMCallbackQueue::Count(), 1u);
  Step();  // drained: not allowed, so waiting again
  EXPECT_EQ(RTMControlCenter::ReloginWaitingCount(), 1u);
  RTMControlCenter::Close();
}

}  // namespace
}  // namespace com::tdnn::rtm
