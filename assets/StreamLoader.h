// StreamLoader: the bytes of a file or of a remote address. Its parameter is
// true for a remote address, which is fetched as given (always
// asynchronously by the loading interface); a local path is read as a file,
// asynchronously through the engine's simple web request ("file:///" URL),
// or directly when it lies in packaged storage. Result: std::vector<uint8_t>.
#pragma once

#include "assets/Loader.h"
#include "engine/RequestOwner.h"

namespace engine {
class WebRequestAsyncOperation;
}

namespace Lumora::GameFramework {

class StreamLoader final : public Loader {
 public:
  StreamLoader() : Loader(LoaderType::STREAM) {}
  ~StreamLoader() override;

  void Load(bool async) override;
  // Aborts and drops the request in flight.
  void CancelLoad() override;
  void Reset() override;

  // The error text of an answered request; an answer outside 2xx is an error too.
  static std::string RequestError(const engine::WebRequestAsyncOperation& request);

 private:
  bool IsRemote() const;
  void ReadFile();
  void OnRequestDone();

  engine::RequestOwner<engine::WebRequestAsyncOperation> m_request;
};

}  // namespace Lumora::GameFramework
