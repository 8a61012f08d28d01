#include "assets/Loader.h"

namespace Lumora::GameFramework {

const char* LoaderTypeName(LoaderType type) {
  switch (type) {
    case LoaderType::STREAM: return "STREAM";
    case LoaderType::ASSET: return "ASSET";
    case LoaderType::RESOURCE: return "RESOURCE";
    case LoaderType::BUNDLE: return "BUNDLE";
    case LoaderType::SCENE: return "SCENE";
    case LoaderType::BUNDLE_ASSET: return "BUNDLE_ASSET";
    case LoaderType::COUNT: break;
  }
  return "COUNT";
}

void Loader::Init(std::string path, std::any param) {
  m_state = LoaderState::NONE;
  m_path = std::move(path);
  m_param = std::move(param);
}

void Loader::SetWaiting() {
  if (m_state == LoaderState::NONE) m_state = LoaderState::WAITING;
}

void Loader::Load(bool async) {
  m_isAsync = async;
  m_state = LoaderState::LOADING;
}

void Loader::Reset() {
  m_state = LoaderState::NONE;
  m_data.reset();
  m_callbacks.clear();
}

void Loader::AddCallback(LoadCallback onLoaded, std::any param) {
  m_callbacks.push_back({std::move(onLoaded), std::move(param)});
}

void Loader::OnLoadCompleted(std::any data) {
  m_state = LoaderState::FINISHED;
  m_data = std::move(data);
  // By index: callbacks may add callbacks (reached in this pass) or reset the loader (ends it).
  for (size_t i = 0; i < m_callbacks.size(); ++i) {
    CallbackInfo info = std::move(m_callbacks[i]);
    if (info.onLoaded) info.onLoaded(this, m_data, info.param);
  }
  m_callbacks.clear();
}

}  // namespace Lumora::GameFramework
