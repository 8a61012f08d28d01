// One camera watched by the overdraw monitor: shows its overdraw through the
// overdraw replacement shader and measures it. A measurement renders the
// camera once with that shader into a texture of the camera's pixel size,
// sums the texture per 8 x 8 tile with the reduction kernel, reads back one
// float per tile and gives the fragment count and the ratio of fragments to
// pixels. Buffers and the texture are kept until the camera's size changes.
#pragma once

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/ComputeBuffer.h"
#include "engine/Object.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"

namespace Lumora::GameFramework {

class OverdrawMonitorItem {
 public:
  static constexpr int GROUP_DIMENSION = 8;
  static constexpr float SCALE = 1.0f;
  static constexpr const char* REPLACEMENT_TAG = "RenderType";
  static int BufferSizeXId();
  static int OverdrawId();
  static int OutputId();

  explicit OverdrawMonitorItem(engine::Camera* camera);
  ~OverdrawMonitorItem();
  OverdrawMonitorItem(const OverdrawMonitorItem&) = delete;
  OverdrawMonitorItem& operator=(const OverdrawMonitorItem&) = delete;

  // The camera's name; empty once it is gone.
  std::string Name() const;
  int FragmentsCount() const { return m_fragmentsCount; }
  float OverdrawRatio() const { return m_overdrawRatio; }

  // Sets or resets the camera's overdraw view (a kept replacement shader).
  void ShowOverdraw(bool show);
  // Measures the camera once; tempCamera renders in its place in copy mode.
  // A camera of no pixels in a dimension is not measured (fragments and
  // ratio 0).
  void CalcOverdraw(engine::Camera* tempCamera);
  // Hides the view, releases the result buffer and drops the result data.
  void Dispose();
  void DestroyTexture();

  engine::Camera* targetCamera() const { return m_targetCamera.Get(); }
  engine::RenderTexture* targetTexture() const { return m_targetTexture.Get(); }
  engine::ComputeBuffer* resultBuffer() const { return m_resultBuffer.Get(); }
  bool copyMode() const { return m_copyMode; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  int xGroups() const { return m_xGroups; }
  int yGroups() const { return m_yGroups; }

 private:
  engine::Ref<engine::Shader> m_shaderOverdraw;
  engine::Ref<engine::ComputeShader> m_shaderReduction;
  bool m_copyMode = false;
  engine::Ref<engine::ComputeBuffer> m_resultBuffer;
  std::vector<float> m_inputData;
  std::vector<float> m_resultData;
  float m_overdrawRatio = 0.0f;
  int m_fragmentsCount = 0;
  int m_width = 0;
  int m_height = 0;
  int m_xGroups = 0;
  int m_yGroups = 0;
  engine::Ref<engine::Camera> m_targetCamera;
  engine::Ref<engine::RenderTexture> m_targetTexture;

  void Resize(int width, int height);
};

}  // namespace Lumora::GameFramework
