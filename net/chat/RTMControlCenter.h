// RTMControlCenter: the chat library's process-wide registry: every client by project and user,
// the live sessions by user id, clients waiting for a relogin and their due times, file-gate
// connections by endpoint, and the last reported network type. Its component (on the kept
// object "RTMCONTROLCENTER") runs a routine once a second of game time that closes sessions
// whose connection went quiet (relogin kept), forgets idle file gates and posts the relogins
// that fell due. Init also makes the hidden "RTM_GAMEOBJECT" carrying the callback queue.
//
// The maps are guarded by one lock and may be touched from the main thread and RPC workers;
// no client is ever called while the lock is held. The routine and its actions run on the main
// thread. An Init after Close starts the routine again, so a restarted game keeps its liveness
// checks and relogins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/ComponentSingleton.h"
#include "engine/Routine.h"
#include "net/chat/RTMConfig.h"
#include "net/chat/RTMQuestProcessor.h"
#include "net/rpc/Singleton.h"

namespace engine {
class GameObject;
}

namespace com::tdnn {
class WebSocketClient;
}

namespace com::tdnn::rtm {

class RTMClient;
class RTMCallbackQueue;

enum class NetworkType : int32_t {
  NetworkType_Uninited = -2,
  NetworkType_Unknown = -1,
  NetworkType_Unreachable = 0,
  NetworkType_4G = 1,
  NetworkType_Wifi = 2,
};

class RTMControlCenter final : public Lumora::GameFramework::ComponentSingleton<RTMControlCenter> {
 public:
  static inline const std::string objectName = "RTMCONTROLCENTER";

  std::string SingletonName() const override { return objectName; }

  static RTMControlCenter* Instance() { return ComponentSingleton::Instance(); }
  static NetworkType NetworkStatus();

  static void Init() { Init(nullptr); }
  static void Init(const RTMConfig* config);
  void InitInstance(const RTMConfig* config);
  static void InitCallbackQueue();
  static void Close();
  void CloseInstance();
  static void Clear();

  // Throws std::logic_error "duplicated RTMClient pid = P, uid = U" for a pair already known.
  static void AddClient(int64_t projectId, int64_t uid, std::shared_ptr<RTMClient> client);
  static std::shared_ptr<RTMClient> FetchClient(int64_t projectId, int64_t uid);
  static void RegisterSession(int64_t uid, std::shared_ptr<RTMClient> client);
  static void UnregisterSession(int64_t uid);
  static void CloseSession(int64_t uid);
  static RTMClientStatus GetClientStatus(int64_t uid);
  // A client already waiting keeps its earlier due time.
  static void DelayRelogin(std::shared_ptr<RTMClient> client, int64_t triggeredMs);
  static void NetworkChanged(NetworkType type);
  static void ActiveFileGateClient(const std::string& endpoint, std::shared_ptr<WebSocketClient> client);
  static std::shared_ptr<WebSocketClient> FecthFileGateClient(const std::string& endpoint);

  // One routine step's sweeps (the routine calls them; tests too).
  static void CheckFileGateClients();
  static void ReloginCheck();
  static void CloseDeadSessions();

  // Diagnostics and tests.
  static bool RoutineRunning();
  static size_t SessionCount();
  static size_t ClientCount();
  static size_t ReloginWaitingCount();
  static std::map<std::string, size_t> FileGateCounts();
  static engine::GameObject* CallbackQueueObject();
  // The process reset: every map emptied, the network type and routine flag as at start.
  static void ResetProcessState();

 protected:
  void Start() override;

 private:
  engine::Routine RoutineFunction();
  void StartRoutine();
  bool m_started = false;
  engine::RoutineHandle m_routine;
};

// Follows the application's pause and focus into a background flag, and reports the device's
// reachability to the control centre whenever either changes.
class StatusMonitor final : public Singleton<StatusMonitor> {
 public:
  static bool IsBackground() { return _isBackground; }
  void Init() { ReportCurrentReachability(); }
  void Close() {}
  static void ReportCurrentReachability();

 protected:
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void CheckInBackground();
  static inline bool _isPause = false;
  static inline bool _isFocus = true;
  static inline bool _isBackground = false;
};

}  // namespace com::tdnn::rtm
