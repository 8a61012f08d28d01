#include "assets/ResourceLoader.h"

#include "engine/AsyncOperation.h"
#include "engine/ResourceAssets.h"

namespace Lumora::GameFramework {
namespace {

std::any AsResult(engine::Object* object) { return object ? std::any(object) : std::any(); }

}  // namespace

ResourceLoader::~ResourceLoader() { DropRequest(); }

void ResourceLoader::Load(bool async) {
  const bool inFlight = m_request != nullptr;
  Loader::Load(async);
  if (inFlight) {
    if (async) return;
    std::shared_ptr<engine::ResourceRequest> request = m_request;
    DropRequest();
    OnLoadCompleted(AsResult(request->asset()));  // forces the engine to finish
    return;
  }
  if (!async) {
    OnLoadCompleted(AsResult(engine::ResourceAssets::Load(Path())));
    return;
  }
  m_request = engine::ResourceRequest::LoadAsync(Path());
  engine::AsyncOperation* sent = m_request.get();
  m_request->completed = [this, sent](engine::AsyncOperation&) {
    if (m_request.get() != sent) return;
    std::shared_ptr<engine::ResourceRequest> request = std::move(m_request);
    m_request.reset();
    OnLoadCompleted(AsResult(request->asset()));
  };
}

void ResourceLoader::DropRequest() {
  if (!m_request) return;
  m_request->completed = nullptr;
  m_request.reset();
}

void ResourceLoader::CancelLoad() { DropRequest(); }

void ResourceLoader::Reset() {
  DropRequest();
  Loader::Reset();
}

}  // namespace Lumora::GameFramework
