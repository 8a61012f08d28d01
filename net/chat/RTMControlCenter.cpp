/*
 * Keeps the chat library's shared registries in one lock-guarded state object and sweeps them from
 * a coroutine that wakes once a second. Callers on different threads add, look up and remove
 * entries through short locked methods, while the routine closes quiet sessions, drops idle file
 * gates and posts due relogins to the callback queue. Work on clients follows one pattern: copy
 * the shared pointers under the lock, release it, then call. Start must have run once before Init
 * can restart the routine after a Close, and the monitor at the end feeds in the network type that
 * gates the relogins.
 */
#include "net/chat/RTMControlCenter.h"

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMClient.h"
#include "net/rpc/ClientEngine.h"

namespace com::tdnn::rtm {

namespace {

// The times held here differ in unit: relogin due times are in milliseconds, file-gate stamps in
// seconds.
struct CenterState {
  // Not recursive, so a client called while it is held would deadlock as soon as it came back to,
  // say, UnregisterSession.
  std::mutex interLocker;
  std::map<int64_t, std::shared_ptr<RTMClient>> rtmClients;
  // Outer key is the project, inner key the user. Ending a session does not remove an entry here;
  // only Clear does.
  std::map<int64_t, std::map<int64_t, std::shared_ptr<RTMClient>>> pidUidClients;
  std::map<std::shared_ptr<RTMClient>, int64_t> reloginClients;
  // The number beside each connection is the second at which it was last marked active.
  std::map<std::string, std::map<std::shared_ptr<WebSocketClient>, int64_t>> fileClients;
};

// Built on first use, so a call made during static initialisation still finds a constructed state.
CenterState& State() {
  static CenterState state;
  return state;
}

std::atomic<NetworkType> networkType{NetworkType::NetworkType_Uninited};
// Main thread only.
bool routineRunning = false;
engine::Ref<engine::GameObject> rtmGameObject;
engine::Ref<RTMCallbackQueue> callbackQueue;

// Takes a snapshot so that callers can close clients without the lock and without the map changing
// under their loop. The set makes a client registered under two user ids appear once, so it is not
// closed twice.
std::vector<std::shared_ptr<RTMClient>> SessionClients() {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  std::set<std::shared_ptr<RTMClient>> unique;
  for (const auto& [uid, client] : s.rtmClients) unique.insert(client);
  return {unique.begin(), unique.end()};
}

}  // namespace

// ---- life cycle ---------------------------------------------------------------------------------

NetworkType RTMControlCenter::NetworkStatus() { return networkType.load(); }

void RTMControlCenter::Init(const RTMConfig* config) {
  if (RTMControlCenter* center = Instance()) center->InitInstance(config);
}

// May be called repeatedly. On the very first Init m_started is still false, so the routine is
// left for Start to begin; a later call restarts it only if Close has stopped it.
void RTMControlCenter::InitInstance(const RTMConfig* config) {
  if (StatusMonitor* monitor = StatusMonitor::Instance()) monitor->Init();
  InitCallbackQueue();
  if (config) RTMConfig::Config(*config);
  // Started once already and closed since: the routine begins again.
  if (m_started && !routineRunning) StartRoutine();
}

void RTMControlCenter::InitCallbackQueue() {
  // Keeps a second Init from creating another object and queue.
  if (callbackQueue) return;
  engine::GameObject* go = engine::GameObject::Create(RTMConfig::RTMGameObjectName);
  if (!go) return;
  callbackQueue = go->AddComponent<RTMCallbackQueue>();
  rtmGameObject = go;
  engine::SceneManager::DontDestroyOnLoad(go);
  go->SetHiddenInHierarchy(true);
}

void RTMControlCenter::Start() {
  m_started = true;
  StartRoutine();
}

void RTMControlCenter::StartRoutine() {
  // A routine closed while it waited out its second is not resumed beside the new one.
  if (m_routine) StopCoroutine(m_routine);
  // Set before the coroutine starts, because its body tests the flag first and would end at once
  // if it were still false.
  routineRunning = true;
  m_routine = StartCoroutine(RoutineFunction());
}

engine::Routine RTMControlCenter::RoutineFunction() {
  for (;;) {
    // Tested after each wait too, so a Close during the wait ends the routine before another
    // sweep.
    if (!routineRunning) co_return;
    CloseDeadSessions();
    CheckFileGateClients();
    ReloginCheck();
    co_yield engine::WaitForSeconds{1.0f};
  }
}

void RTMControlCenter::Close() {
  if (RTMControlCenter* center = Existing()) center->CloseInstance();
}

// The monitor is closed in either case, but the rest runs only while the routine is marked
// running, so a second Close finds nothing to do. Clients are closed before Clear, which only
// drops references and closes nobody.
void RTMControlCenter::CloseInstance() {
  if (StatusMonitor* monitor = StatusMonitor::Existing()) monitor->Close();
  if (!routineRunning) return;
  routineRunning = false;
  for (const auto& client : SessionClients()) client->Close(true, false);
  Clear();
}

// Swapping into locals empties all four maps in one locked step, so no other thread sees some
// cleared and others still full.
void RTMControlCenter::Clear() {
  CenterState& s = State();
  std::map<int64_t, std::shared_ptr<RTMClient>> sessions;
  std::map<int64_t, std::map<int64_t, std::shared_ptr<RTMClient>>> clients;
  std::map<std::shared_ptr<RTMClient>, int64_t> relogins;
  std::map<std::string, std::map<std::shared_ptr<WebSocketClient>, int64_t>> files;
  {
    std::lock_guard guard(s.interLocker);
    sessions.swap(s.rtmClients);
    clients.swap(s.pidUidClients);
    relogins.swap(s.reloginClients);
    files.swap(s.fileClients);
  }
  // The last references go here, outside the lock.
}

// ---- registries ---------------------------------------------------------------------------------

void RTMControlCenter::AddClient(int64_t projectId, int64_t uid, std::shared_ptr<RTMClient> client) {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  auto& users = s.pidUidClients[projectId];
  // The test comes before the insertion, so a duplicate leaves the client already registered in
  // place.
  if (users.count(uid)) {
    throw std::logic_error("duplicated RTMClient pid = " + std::to_string(projectId) +
                           ", uid = " + std::to_string(uid));
  }
  users.emplace(uid, std::move(client));
}

// Uses find at both levels, so asking about an unknown project adds no empty entry for it.
std::shared_ptr<RTMClient> RTMControlCenter::FetchClient(int64_t projectId, int64_t uid) {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  const auto p = s.pidUidClients.find(projectId);
  if (p == s.pidUidClients.end()) return nullptr;
  const auto u = p->second.find(uid);
  return u == p->second.end() ? nullptr : u->second;
}

// Unlike AddClient, a second registration for the same user id replaces the first.
void RTMControlCenter::RegisterSession(int64_t uid, std::shared_ptr<RTMClient> client) {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  s.rtmClients[uid] = std::move(client);
}

void RTMControlCenter::UnregisterSession(int64_t uid) {
  CenterState& s = State();
  // Declared before the guard and so destroyed after it: if this is the last reference, the client
  // is destroyed with the lock already released.
  std::shared_ptr<RTMClient> removed;
  std::lock_guard guard(s.interLocker);
  if (const auto it = s.rtmClients.find(uid); it != s.rtmClients.end()) {
    removed = std::move(it->second);
    s.rtmClients.erase(it);
  }
}

// Closes the client but does not erase its entry itself; Kickout therefore follows it with
// UnregisterSession.
void RTMControlCenter::CloseSession(int64_t uid) {
  std::shared_ptr<RTMClient> client;
  {
    CenterState& s = State();
    std::lock_guard guard(s.interLocker);
    if (const auto it = s.rtmClients.find(uid); it != s.rtmClients.end()) client = it->second;
  }
  if (client) client->Close(true, false);
}

// A user id without a session reads as Closed, the same as a closed client.
RTMClientStatus RTMControlCenter::GetClientStatus(int64_t uid) {
  std::shared_ptr<RTMClient> client;
  {
    CenterState& s = State();
    std::lock_guard guard(s.interLocker);
    if (const auto it = s.rtmClients.find(uid); it != s.rtmClients.end()) client = it->second;
  }
  return client ? client->Status() : RTMClientStatus::Closed;
}

void RTMControlCenter::DelayRelogin(std::shared_ptr<RTMClient> client, int64_t triggeredMs) {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  s.reloginClients.emplace(std::move(client), triggeredMs);
}

// Unknown is stored as Unreachable, so it holds relogins back, whereas the initial Uninited lets
// them through.
void RTMControlCenter::NetworkChanged(NetworkType type) {
  networkType.store(type == NetworkType::NetworkType_Unknown ? NetworkType::NetworkType_Unreachable : type);
}

void RTMControlCenter::ActiveFileGateClient(const std::string& endpoint, std::shared_ptr<WebSocketClient> client) {
  const int64_t now = ClientEngine::GetCurrentSeconds();
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  // Marking a known connection again only renews its time, which postpones its removal.
  s.fileClients[endpoint][std::move(client)] = now;
}

// Returns the first connection in pointer order, not the newest, and does not renew its time.
std::shared_ptr<WebSocketClient> RTMControlCenter::FecthFileGateClient(const std::string& endpoint) {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  const auto it = s.fileClients.find(endpoint);
  if (it == s.fileClients.end() || it->second.empty()) return nullptr;
  return it->second.begin()->first;
}

// ---- the routine's sweeps -------------------------------------------------------------------------

void RTMControlCenter::CloseDeadSessions() {
  for (const auto& client : SessionClients()) {
    if (!client->ConnectionIsAlive()) client->Close(false, false);
  }
}

void RTMControlCenter::CheckFileGateClients() {
  const int64_t threshold = ClientEngine::GetCurrentSeconds() - RTMConfig::fileGateClientHoldingSeconds;
  // Holds the removed connections until after the guard is gone, so their last references are not
  // released under the lock.
  std::vector<std::shared_ptr<WebSocketClient>> forgotten;
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  std::vector<std::string> emptied;
  for (auto& [endpoint, clients] : s.fileClients) {
    for (auto it = clients.begin(); it != clients.end();) {
      // The limit is inclusive: at second 1000 with 150 seconds of holding the threshold is 850,
      // so a connection marked at 850 goes and one marked at 851 stays.
      if (it->second <= threshold) {
        forgotten.push_back(it->first);
        it = clients.erase(it);
      } else {
        ++it;
      }
    }
    if (clients.empty()) emptied.push_back(endpoint);
  }
  // Endpoints are erased after the loop, since erasing one inside it would invalidate the
  // range-for's iterator.
  for (const auto& endpoint : emptied) s.fileClients.erase(endpoint);
}

void RTMControlCenter::ReloginCheck() {
  const NetworkType type = networkType.load();
  // Without a usable network the waiting clients stay in the map, and those overdue are posted by
  // the first sweep after it returns.
  if (type != NetworkType::NetworkType_Uninited && type != NetworkType::NetworkType_4G &&
      type != NetworkType::NetworkType_Wifi) {
    return;
  }
  const int64_t now = ClientEngine::GetCurrentMilliseconds();
  std::vector<std::shared_ptr<RTMClient>> due;
  {
    CenterState& s = State();
    std::lock_guard guard(s.interLocker);
    for (auto it = s.reloginClients.begin(); it != s.reloginClients.end();) {
      if (it->second <= now) {
        due.push_back(it->first);
        // Removed before posting, so the next sweep cannot post the same wait again.
        it = s.reloginClients.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& client : due) {
    RTMCallbackQueue::PostAction([client, now] {
      if (client->CheckRelogin()) {
        client->StartRelogin();
      } else {
        // The due time is already past, so the client is tried again on the next sweep that finds
        // a network.
        DelayRelogin(client, now);
      }
    });
  }
}

// ---- diagnostics --------------------------------------------------------------------------------

bool RTMControlCenter::RoutineRunning() { return routineRunning; }

// Counts user ids, so a client registered under two of them counts twice here.
size_t RTMControlCenter::SessionCount() {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  return s.rtmClients.size();
}

size_t RTMControlCenter::ClientCount() {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  size_t n = 0;
  for (const auto& [pid, users] : s.pidUidClients) n += users.size();
  return n;
}

size_t RTMControlCenter::ReloginWaitingCount() {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  return s.reloginClients.size();
}

std::map<std::string, size_t> RTMControlCenter::FileGateCounts() {
  CenterState& s = State();
  std::lock_guard guard(s.interLocker);
  std::map<std::string, size_t> counts;
  for (const auto& [endpoint, clients] : s.fileClients) counts[endpoint] = clients.size();
  return counts;
}

engine::GameObject* RTMControlCenter::CallbackQueueObject() { return rtmGameObject.Get(); }

void RTMControlCenter::ResetProcessState() {
  Clear();
  networkType.store(NetworkType::NetworkType_Uninited);
  routineRunning = false;
  // Dropping both references lets the next InitCallbackQueue build a new object and queue.
  rtmGameObject = nullptr;
  callbackQueue = nullptr;
  RTMCallbackQueue::Clear();
}

// ---- StatusMonitor ------------------------------------------------------------------------------

void StatusMonitor::ReportCurrentReachability() {
  // The device bridge numbers its states differently: mapped by meaning.
  NetworkType type = NetworkType::NetworkType_Unreachable;
  switch (engine::DevicePlatform::Current().GetNetworkType()) {
    case engine::NetworkType::NotReachable: type = NetworkType::NetworkType_Unreachable; break;
    case engine::NetworkType::Mobile: type = NetworkType::NetworkType_4G; break;
    case engine::NetworkType::Wifi: type = NetworkType::NetworkType_Wifi; break;
  }
  RTMControlCenter::NetworkChanged(type);
}

// Enabling counts as being in the foreground, whatever the flags held before.
void StatusMonitor::OnEnable() {
  _isPause = false;
  _isFocus = true;
  _isBackground = false;
}

void StatusMonitor::OnApplicationPause(bool paused) {
  _isPause = paused;
  CheckInBackground();
}

void StatusMonitor::OnApplicationFocus(bool focused) {
  _isFocus = focused;
  CheckInBackground();
}

void StatusMonitor::CheckInBackground() {
  // Both signals are needed: a pause that arrives while focus is still held leaves the flag false,
  // and the following loss of focus turns it true.
  _isBackground = _isPause && !_isFocus;
  ReportCurrentReachability();
}

}  // namespace com::tdnn::rtm
