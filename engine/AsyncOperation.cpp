#include "engine/AsyncOperation.h"

#include <utility>

#include "engine/AssetBundle.h"
#include "engine/BundleAssets.h"
#include "engine/Engine.h"
#include "engine/Lifetime.h"
#include "engine/Log.h"
#include "engine/ResourceAssets.h"
#include "engine/WebRequest.h"

namespace engine {
namespace {

struct PumpState {
  std::vector<std::shared_ptr<AsyncOperation>> pending;
  // The lifetime of the frame-end hook of the engine that runs the passes:
  // it ends when that engine stops, and the next engine is hooked instead.
  LifetimeWatch hook;
  bool hooked = false;
};

PumpState& State() {
  static PumpState state;
  return state;
}

void HookIntoEngine() {
  PumpState& s = State();
  if (s.hook.Alive()) return;
  Engine* engine = Engine::Current();
  if (!engine) return;
  // Operations left by a stopped engine belong to objects of that engine.
  if (s.hooked) s.pending.clear();
  auto life = std::make_shared<Lifetime>();
  s.hook = life->Watch();
  s.hooked = true;
  engine->AddFrameEndHook([life] { AsyncOperation::Pump(); }, "AsyncOperation.Pump");
}

}  // namespace

void AsyncOperation::Complete() {
  if (!m_done && Step(true)) m_done = true;
}

void AsyncOperation::Start(const std::shared_ptr<AsyncOperation>& operation) {
  HookIntoEngine();
  State().pending.push_back(operation);
}

void AsyncOperation::Pump() {
  PumpState& s = State();
  if (s.pending.empty()) return;
  std::vector<std::shared_ptr<AsyncOperation>> batch;
  batch.swap(s.pending);
  std::vector<std::shared_ptr<AsyncOperation>> running;
  for (size_t i = 0; i < batch.size(); ++i) {
    const std::shared_ptr<AsyncOperation>& op = batch[i];
    if (!op->m_done && op->Step(false)) op->m_done = true;
    if (!op->m_done) {
      running.push_back(op);
      continue;
    }
    auto handler = std::move(op->completed);
    op->completed = nullptr;
    if (!handler) continue;
    // One failing report must not cost the others theirs, nor the running operations their place.
    try {
      handler(*op);
    } catch (const std::exception& e) {
      Logger::Write(LogType::Exception, fmt::format("AsyncOperation completed: {}", e.what()));
    } catch (...) {
      Logger::Write(LogType::Exception, "AsyncOperation completed: unknown exception");
    }
  }
  // Operations started by the reports wait for the next pass, after the running ones.
  running.insert(running.end(), s.pending.begin(), s.pending.end());
  s.pending = std::move(running);
}

size_t AsyncOperation::PendingCount() { return State().pending.size(); }

// --- bundle open -------------------------------------------------------------

std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::LoadFromFileAsync(std::string path,
                                                                                    uint64_t offset) {
  std::shared_ptr<AssetBundleCreateRequest> op(new AssetBundleCreateRequest(std::move(path), offset));
  Start(op);
  return op;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::LoadFromMemoryAsync(std::vector<uint8_t> bytes,
                                                                                        uint64_t offset) {
  std::shared_ptr<AssetBundleCreateRequest> op(new AssetBundleCreateRequest(std::move(bytes), offset));
  Start(op);
  return op;
}

AssetBundleCreateRequest::~AssetBundleCreateRequest() { WipeBytes(m_bytes); }

std::shared_ptr<AssetBundle> AssetBundleCreateRequest::assetBundle() {
  Complete();
  return m_bundle;
}

bool AssetBundleCreateRequest::Step(bool) {
  m_bundle = m_fromMemory ? BundleAssets::LoadFromMemory(std::exchange(m_bytes, {}), m_offset, &m_error)
                          : BundleAssets::LoadFromFile(m_path, m_offset, &m_error);
  return true;
}

// --- asset read --------------------------------------------------------------

std::shared_ptr<AssetBundleRequest> AssetBundleRequest::LoadAssetAsync(std::shared_ptr<AssetBundle> bundle,
                                                                      std::string name, std::type_index type) {
  std::shared_ptr<AssetBundleRequest> op(new AssetBundleRequest(std::move(bundle), std::move(name), type));
  Start(op);
  return op;
}

Object* AssetBundleRequest::asset() {
  Complete();
  return m_asset.Get();
}

bool AssetBundleRequest::Step(bool) {
  m_asset = BundleAssets::LoadAsset(m_bundle, m_name, m_type);
  return true;
}

// --- built-in resource -------------------------------------------------------

std::shared_ptr<ResourceRequest> ResourceRequest::LoadAsync(std::string name) {
  std::shared_ptr<ResourceRequest> op(new ResourceRequest(std::move(name)));
  Start(op);
  return op;
}

Object* ResourceRequest::asset() {
  Complete();
  return m_asset.Get();
}

bool ResourceRequest::Step(bool) {
  m_asset = ResourceAssets::Load(m_name);
  return true;
}

// --- web request -------------------------------------------------------------

WebRequestAsyncOperation::WebRequestAsyncOperation(std::unique_ptr<WebRequest> request)
    : m_request(std::move(request)) {}

WebRequestAsyncOperation::~WebRequestAsyncOperation() = default;

std::shared_ptr<WebRequestAsyncOperation> WebRequestAsyncOperation::Send(std::unique_ptr<WebRequest> request) {
  std::shared_ptr<WebRequestAsyncOperation> op(new WebRequestAsyncOperation(std::move(request)));
  op->m_request->SendWebRequest();
  Start(op);
  return op;
}

bool WebRequestAsyncOperation::Step(bool) { return m_disposed || m_request->IsDone(); }

void WebRequestAsyncOperation::Dispose() {
  m_request->Dispose();
  m_disposed = true;
}

}  // namespace engine
