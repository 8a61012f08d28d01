// Asynchronous engine operations. An operation is started now and finished
// by the engine at the end of a later frame pass (after end-of-frame
// destruction), where it reports once through `completed`. Reading the
// result of an operation that has not finished forces its work to finish at
// once; the report still comes at the end of the frame, so an owner that
// took the result early must empty `completed` (or ignore the report).
// Without a running engine operations finish only when forced or pumped.
//
// Index: AsyncOperation (base and the frame pass), AssetBundleCreateRequest,
// AssetBundleRequest, ResourceRequest, WebRequestAsyncOperation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Object.h"

namespace engine {

class AssetBundle;
class WebRequest;

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  bool isDone() const { return m_done; }
  float progress() const { return m_done ? 1.0f : 0.0f; }
  // Runs once, at the frame pass that sees the operation done.
  std::function<void(AsyncOperation&)> completed;

  // Finishes the work now where the kind can (bundle opens, asset and
  // resource reads); a web request finishes only when its answer is in.
  void Complete();

  // The frame pass: every operation started before it is stepped, and the
  // done ones report. The engine runs it at the end of every frame.
  static void Pump();
  // Operations that have not reported yet.
  static size_t PendingCount();

 protected:
  AsyncOperation() = default;
  // Does or checks the work; true once finished. force: finish now if possible.
  virtual bool Step(bool force) = 0;
  // Queues the operation for the frame passes (and hooks the passes into the running engine).
  static void Start(const std::shared_ptr<AsyncOperation>& operation);

 private:
  bool m_done = false;
};

// Opens a bundle file at an offset (see BundleAssets::LoadFromFile), or a
// bundle from bytes in memory (BundleAssets::LoadFromMemory: the bundle
// takes them; bytes never opened are zeroed with the request).
class AssetBundleCreateRequest final : public AsyncOperation {
 public:
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string path, uint64_t offset);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes, uint64_t offset = 0);
  ~AssetBundleCreateRequest() override;
  // Forces the open. Null when the file is missing or malformed.
  std::shared_ptr<AssetBundle> assetBundle();
  const std::string& error() const { return m_error; }

 protected:
  bool Step(bool force) override;

 private:
  AssetBundleCreateRequest(std::string path, uint64_t offset) : m_path(std::move(path)), m_offset(offset) {}
  AssetBundleCreateRequest(std::vector<uint8_t> bytes, uint64_t offset)
      : m_bytes(std::move(bytes)), m_fromMemory(true), m_offset(offset) {}
  std::string m_path;
  std::vector<uint8_t> m_bytes;
  bool m_fromMemory = false;
  uint64_t m_offset = 0;
  std::shared_ptr<AssetBundle> m_bundle;
  std::string m_error;
};

// Reads one asset out of an open bundle (see BundleAssets::LoadAsset).
class AssetBundleRequest final : public AsyncOperation {
 public:
  static std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::shared_ptr<AssetBundle> bundle, std::string name,
                                                            std::type_index type);
  // Forces the read. Null when the bundle holds no such asset.
  Object* asset();

 protected:
  bool Step(bool force) override;

 private:
  AssetBundleRequest(std::shared_ptr<AssetBundle> bundle, std::string name, std::type_index type)
      : m_bundle(std::move(bundle)), m_name(std::move(name)), m_type(type) {}
  std::shared_ptr<AssetBundle> m_bundle;
  std::string m_name;
  std::type_index m_type;
  Ref<Object> m_asset;
};

// Loads one built-in resource (see ResourceAssets::Load).
class ResourceRequest final : public AsyncOperation {
 public:
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string name);
  // Forces the load. Null when there is no such resource.
  Object* asset();

 protected:
  bool Step(bool force) override;

 private:
  explicit ResourceRequest(std::string name) : m_name(std::move(name)) {}
  std::string m_name;
  Ref<Object> m_asset;
};

// A sent web request, done when its answer (or its failure) is in.
class WebRequestAsyncOperation final : public AsyncOperation {
 public:
  // Sends the request.
  static std::shared_ptr<WebRequestAsyncOperation> Send(std::unique_ptr<WebRequest> request);
  ~WebRequestAsyncOperation() override;
  WebRequest& webRequest() { return *m_request; }
  const WebRequest& webRequest() const { return *m_request; }
  // Aborts (when not done) and drops the request; the operation counts as done.
  void Dispose();

 protected:
  bool Step(bool force) override;

 private:
  explicit WebRequestAsyncOperation(std::unique_ptr<WebRequest> request);
  std::unique_ptr<WebRequest> m_request;
  bool m_disposed = false;
};

}  // namespace engine
