/*
 * Records render commands as a list of variants and replays them in order. The recording methods
 * only append; nothing reaches a texture or a shader global until Execute visits each command.
 * Execute turns target identifiers into textures as it goes, so a temporary must be requested
 * earlier in the same buffer than the commands that name it. Draws also leave a record in one list
 * shared by all buffers, which BeginFrame empties.
 */
#include "engine/render/CommandBuffer.h"

#include <map>

#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/render/ShaderPassFunctions.h"

namespace engine {
namespace {

// A function-local static, created on first use, so it doesn't depend on the start-up order of
// other globals.
std::vector<CommandBuffer::DrawRecord>& Draws() {
  static std::vector<CommandBuffer::DrawRecord> draws;
  return draws;
}

// Joins several lambdas into one callable whose overloads std::visit chooses between by command
// type. A new type in Command without a matching lambda in Execute fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Lets Overloaded{...} deduce its base types from the lambdas passed in.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination, Material* material,
                         int pass) {
  m_commands.emplace_back(BlitCommand{std::move(source), std::move(destination), material, pass});
}

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier color, RenderTargetIdentifier depth) {
  m_commands.emplace_back(SetRenderTargetCommand{std::move(color), std::move(depth)});
}

void CommandBuffer::SetGlobalTexture(std::string name, RenderTargetIdentifier texture) {
  m_commands.emplace_back(SetGlobalTextureCommand{std::move(name), std::move(texture)});
}

void CommandBuffer::SetGlobalFloat(std::string name, float value) {
  m_commands.emplace_back(SetGlobalFloatCommand{std::move(name), value});
}

void CommandBuffer::GetTemporaryRT(int propertyId, int width, int height, int depth, RenderTextureFormat format) {
  m_commands.emplace_back(GetTemporaryCommand{propertyId, width, height, depth, format});
}

void CommandBuffer::ReleaseTemporaryRT(int propertyId) { m_commands.emplace_back(ReleaseTemporaryCommand{propertyId}); }

// Fields that belong to other kinds of draw keep their defaults, so read kind before using mesh,
// renderer or vertexCount.
void CommandBuffer::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int pass) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Mesh;
  d.mesh = mesh;
  d.matrix = matrix;
  d.material = material;
  d.pass = pass;
  m_commands.emplace_back(std::move(d));
}

void CommandBuffer::DrawRenderer(Renderer* renderer, Material* material, int pass) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Renderer;
  d.renderer = renderer;
  d.material = material;
  d.pass = pass;
  m_commands.emplace_back(std::move(d));
}

void CommandBuffer::DrawProcedural(const Matrix4x4& matrix, Material* material, int pass, int vertexCount) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Procedural;
  d.matrix = matrix;
  d.material = material;
  d.pass = pass;
  d.vertexCount = vertexCount;
  m_commands.emplace_back(std::move(d));
}

void CommandBuffer::Execute(RenderTexture* cameraTarget) const {
  // Lives for this run only: an id borrowed in one Execute means nothing in the next.
  std::map<int, Ref<RenderTexture>> temporaries;
  // The flags are tested in order: screen, camera target, property id, then the direct texture.
  // Null stands for the screen, and an id not currently borrowed also resolves to null.
  auto resolve = [&](const RenderTargetIdentifier& id) -> RenderTexture* {
    if (id.screen) return nullptr;
    if (id.cameraTarget) return cameraTarget;
    if (id.propertyId >= 0) {
      auto it = temporaries.find(id.propertyId);
      return it == temporaries.end() ? nullptr : it->second.Get();
    }
    return id.texture.Get();
  };
  for (const Command& command : m_commands) {
    std::visit(Overloaded{
                   [&](const BlitCommand& c) {
                     Blits::Blit(resolve(c.source), resolve(c.destination), c.material.Get(), c.pass);
                   },
                   [&](const SetRenderTargetCommand& c) { RenderTexture::SetActive(resolve(c.color)); },
                   [&](const SetGlobalTextureCommand& c) { Shader::SetGlobalTexture(c.name, resolve(c.texture)); },
                   [&](const SetGlobalFloatCommand& c) { Shader::SetGlobalFloat(c.name, c.value); },
                   [&](const GetTemporaryCommand& c) {
                     // Asking again for a borrowed id returns the old texture first; otherwise the
                     // assignment below would drop the map's only record of it and the final loop
                     // couldn't return it.
                     if (auto it = temporaries.find(c.propertyId); it != temporaries.end()) {
                       RenderTexture::ReleaseTemporary(it->second.Get());
                     }
                     temporaries[c.propertyId] = RenderTexture::GetTemporary(c.width, c.height, c.depth, c.format);
                   },
                   [&](const ReleaseTemporaryCommand& c) {
                     if (auto it = temporaries.find(c.propertyId); it != temporaries.end()) {
                       RenderTexture::ReleaseTemporary(it->second.Get());
                       // Erased so that the final loop doesn't return the same texture a second
                       // time.
                       temporaries.erase(it);
                     }
                   },
                   [&](const DrawCommand& c) {
                     DrawRecord r{c.kind, {}, c.pass};
                     // The snapshot is taken when the command runs, so material changes made after
                     // recording are included. Without a material the record keeps an empty
                     // snapshot.
                     if (Material* m = c.material.Get()) r.material = m->Snapshot();
                     Draws().push_back(std::move(r));
                     // Mesh and renderer draws end as records; only procedural draws run a shader
                     // pass here, on the render texture active at this moment, such as one set by
                     // an earlier SetRenderTarget command.
                     if (c.kind == DrawCommand::Kind::Procedural) {
                       ShaderPassFunctions::Run(c.material.Get(), c.pass, nullptr, RenderTexture::active());
                     }
                   },
               },
               command);
  }
  // Returns what the buffer borrowed but never released, so each GetTemporary above is matched by
  // one ReleaseTemporary.
  for (auto& [id, texture] : temporaries) RenderTexture::ReleaseTemporary(texture.Get());
}

// Hands out the live list: later Executes add to it and BeginFrame empties it, so copy what must
// outlast the frame.
const std::vector<CommandBuffer::DrawRecord>& CommandBuffer::DrawRecords() { return Draws(); }

void CommandBuffer::BeginFrame() { Draws().clear(); }

}  // namespace engine
