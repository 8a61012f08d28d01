// Command buffers: recorded lists of render commands that a camera runs at
// one of its stages (or that run at once through Execute): blits,
// render-target changes, global textures, temporaries by property id and
// draws. Running one records its work like any other call of the frame.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Renderer;

// A texture named directly or by the property id of a temporary the buffer borrowed.
struct RenderTargetIdentifier {
  Ref<RenderTexture> texture;
  int propertyId = -1;
  bool screen = false;

  RenderTargetIdentifier() = default;
  RenderTargetIdentifier(RenderTexture* t) : texture(t) {}
  static RenderTargetIdentifier Property(int id) {
    RenderTargetIdentifier r;
    r.propertyId = id;
    return r;
  }
  static RenderTargetIdentifier Screen() {
    RenderTargetIdentifier r;
    r.screen = true;
    return r;
  }
  // The target of the camera whose stage runs the buffer (the screen outside one).
  bool cameraTarget = false;
  static RenderTargetIdentifier CameraTarget() {
    RenderTargetIdentifier r;
    r.cameraTarget = true;
    return r;
  }
};

class CommandBuffer {
 public:
  struct BlitCommand {
    RenderTargetIdentifier source;
    RenderTargetIdentifier destination;
    Ref<Material> material;
    int pass = -1;
  };
  struct SetRenderTargetCommand {
    RenderTargetIdentifier color;
    RenderTargetIdentifier depth;
  };
  struct SetGlobalTextureCommand {
    std::string name;
    RenderTargetIdentifier texture;
  };
  struct GetTemporaryCommand {
    int propertyId = -1;
    int width = 0;
    int height = 0;
    int depth = 0;
    RenderTextureFormat format = RenderTextureFormat::Default;
  };
  struct ReleaseTemporaryCommand {
    int propertyId = -1;
  };
  struct DrawCommand {
    enum class Kind { Mesh, Renderer, Procedural } kind = Kind::Mesh;
    Ref<Mesh> mesh;
    Ref<Renderer> renderer;
    Matrix4x4 matrix = Matrix4x4::Identity();
    Ref<Material> material;
    int pass = -1;
    int vertexCount = 0;
  };
  struct SetGlobalFloatCommand {
    std::string name;
    float value = 0.0f;
  };
  using Command = std::variant<BlitCommand, SetRenderTargetCommand, SetGlobalTextureCommand, GetTemporaryCommand,
                               ReleaseTemporaryCommand, DrawCommand, SetGlobalFloatCommand>;

  explicit CommandBuffer(std::string name = {}) : m_name(std::move(name)) {}

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::vector<Command>& commands() const { return m_commands; }
  int sizeInBytes() const { return static_cast<int>(m_commands.size()); }

  void Clear() { m_commands.clear(); }
  void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination, Material* material = nullptr,
            int pass = -1);
  void SetRenderTarget(RenderTargetIdentifier color, RenderTargetIdentifier depth = {});
  void SetGlobalTexture(std::string name, RenderTargetIdentifier texture);
  void SetGlobalFloat(std::string name, float value);
  void GetTemporaryRT(int propertyId, int width, int height, int depth = 0,
                      RenderTextureFormat format = RenderTextureFormat::Default);
  void ReleaseTemporaryRT(int propertyId);
  void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int pass = -1);
  void DrawRenderer(Renderer* renderer, Material* material, int pass = -1);
  void DrawProcedural(const Matrix4x4& matrix, Material* material, int pass, int vertexCount);

  // Runs the commands now. A temporary still borrowed at the end is returned.
  void Execute() const { Execute(nullptr); }
  // The same at a camera's stage: cameraTarget is what CameraTarget() names.
  void Execute(RenderTexture* cameraTarget) const;

  // Draws run through command buffers this frame (a snapshot of each material).
  struct DrawRecord {
    DrawCommand::Kind kind;
    MaterialSnapshot material;
    int pass = -1;
  };
  static const std::vector<DrawRecord>& DrawRecords();
  static void BeginFrame();

 private:
  std::string m_name;
  std::vector<Command> m_commands;
};

}  // namespace engine
