// ShareImageCreate: renders its camera into an off-screen target of the
// requested size at the end of the frame and writes the picture as a PNG
// file, for the platform's share function. One render target is kept while
// the size stays the same. The callback hears 1 once the file is written,
// 0 when no picture could be made or written.
#pragma once

#include <functional>
#include <string>

#include "engine/Camera.h"

namespace engine {
class RenderTexture;
}

namespace Lumora::GameFramework {

class ShareImageCreate : public engine::Behaviour {
 public:
  using Callback = std::function<void(float)>;

  ShareImageCreate() = default;
  std::string TypeName() const override { return "ShareImageCreate"; }
  void Transfer(engine::Serializer& s) override;

  // The first instance made; null once it is gone.
  static ShareImageCreate* Instance();

  // Starts a capture, replacing any earlier request (whose callback is then
  // never called). Without a camera, or for a side of 0 or less, the
  // callback hears 0 at once and nothing is written.
  void Create(int sizeX, int sizeY, const std::string& path, Callback callback, bool transparent);

  engine::RenderTexture* renderTarget() const { return m_rt.Get(); }

  engine::Ref<engine::Camera> m_camera;
  int m_sizeX = 0;
  int m_sizeY = 0;
  std::string m_path;
  Callback m_callback;
  bool m_transparent = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Waits for the end of the frame (after its cameras rendered), then captures.
  engine::Routine CaptureAtEndOfFrame();
  void Capture();
  void CancelCapture();
  void ReleaseTarget();
  // Takes the callback out of the request and calls it once.
  void Report(float result);

  engine::Ref<engine::RenderTexture> m_rt;
  engine::RoutineHandle m_capture;  // the capture waiting for the end of the frame
};

}  // namespace Lumora::GameFramework
