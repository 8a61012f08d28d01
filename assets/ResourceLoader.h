// ResourceLoader: a built-in resource from the packaged folder (see
// engine/ResourceAssets.h). Result: engine::Object*.
#pragma once

#include "assets/Loader.h"
#include "engine/RequestOwner.h"

namespace engine {
class ResourceRequest;
}

namespace Lumora::GameFramework {

class ResourceLoader final : public Loader {
 public:
  ResourceLoader() : Loader(LoaderType::RESOURCE) {}
  ~ResourceLoader() override;

  void Load(bool async) override;
  // Forgets the request; its report is then ignored.
  void CancelLoad() override;
  void Reset() override;

 private:
  engine::RequestOwner<engine::ResourceRequest> m_request;
};

}  // namespace Lumora::GameFramework
