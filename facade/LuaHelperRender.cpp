// The facade's materials, camera settings, render textures and texture scaling.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "assets/LoadModule.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "facade/LuaHelper.h"
#include "fx/sprite/RenderAnimModule.h"
#include "render/quality/MarchSimpleMode.h"
#include "ui/ShareImageCreate.h"

namespace Lumora::GameFramework {

using helper_detail::Require;

// The three setters ignore a null material, so a script may call them after the material is gone;
// GetMaterialColor throws instead, as it has no colour to return.
void LuaHelper::SetMaterialFloat(engine::Material* mat, const std::string& propertyName, float value) {
  if (mat) mat->SetFloat(propertyName, value);
}

void LuaHelper::SetMaterialColor(engine::Material* mat, const std::string& propertyName, const engine::Color& value) {
  if (mat) mat->SetColor(propertyName, value);
}

void LuaHelper::SetMaterialTexture(engine::Material* mat, const std::string& propertyName,
                                   engine::Texture2D* texture) {
  // A null texture leaves the present one in place, so this entry cannot be used to clear a slot.
  if (mat && texture) mat->SetTexture(propertyName, texture);
}

engine::Texture2D* LuaHelper::GetMaterialMainTexture(engine::Material* mat) {
  // Asks for the property first, so a shader without a main texture gives null just as a null
  // material does.
  if (!mat || !mat->HasProperty("_MainTex")) return nullptr;
  return mat->mainTexture();
}

engine::Color LuaHelper::GetMaterialColor(engine::Material* mat, const std::string& propertyName) {
  if (!mat) throw engine::NullReferenceError("GetMaterialColor: mat is null or destroyed");
  return mat->GetColor(propertyName);
}

engine::Material* LuaHelper::NewMaterial(const std::string& shaderName) {
  // The shader comes through the load module, which must therefore exist before the first call. A
  // name it cannot resolve throws rather than yielding a material without a shader.
  engine::Shader* shader = Require(LoadModule::Instance(), "LoadModule").GetShader(shaderName);
  if (!shader) throw std::runtime_error(fmt::format("NewMaterial: unknown shader '{}'", shaderName));
  // A new material is created per call, so repeated calls with one shader name do not share an
  // instance.
  return engine::Material::Create(shader);
}

void LuaHelper::SetCameraClearFlags(engine::Camera* cam, int clearFlagsIndex) {
  if (!cam) throw engine::NullReferenceError("SetCameraClearFlags: cam is null or destroyed");
  // The index is the numeric value of the CameraClearFlags enumerator and is cast without a range
  // check, so the script must pass an existing value.
  cam->SetClearFlags(static_cast<engine::CameraClearFlags>(clearFlagsIndex));
}

engine::Material* LuaHelper::SetMaterialTextureMipmap(engine::Material* mat, int mipmapLevel) {
  if (!mat) throw engine::NullReferenceError("SetMaterialTextureMipmap: mat is null or destroyed");
  engine::Texture2D* texture = mat->mainTexture();
  if (!texture) throw std::runtime_error("SetMaterialTextureMipmap: the material has no 2D main texture");
  // The level is set on the texture, not on the material, so other materials that use the same
  // texture are affected too. The material is returned unchanged.
  texture->SetRequestedMipmapLevel(mipmapLevel);
  return mat;
}

engine::RenderTexture* LuaHelper::CreateR8RenderTextureToCamera(engine::Camera* cam, int width, int height,
                                                                 int depth) {
  if (!cam) throw engine::NullReferenceError("CreateR8RenderTextureToCamera: cam is null or destroyed");
  // Checked before a texture is created, so a bad size leaves the camera's present target
  // untouched.
  if (width < 1 || height < 1) {
    throw std::runtime_error(
        fmt::format("CreateR8RenderTextureToCamera: size {} x {} has a side below 1", width, height));
  }
  using engine::RenderTextureFormat;
  // Picks the first supported of R8, then RFloat, both single-channel, and falls back to the
  // default format. A shader that reads the result should thus rely on the red channel alone.
  RenderTextureFormat format = RenderTextureFormat::Default;
  if (engine::RenderTexture::SupportsRenderTextureFormat(RenderTextureFormat::R8)) {
    format = RenderTextureFormat::R8;
  } else if (engine::RenderTexture::SupportsRenderTextureFormat(RenderTextureFormat::RFloat)) {
    format = RenderTextureFormat::RFloat;
  }
  engine::RenderTexture* rt = engine::RenderTexture::New(width, height, depth, format);
  // Created before it becomes the camera's target, so the camera is handed a texture that has had
  // its storage requested. The pointer is returned so that the script can pass it to
  // ReleaseRenderTexture later.
  rt->Create();
  cam->SetTargetRenderTexture(rt);
  return rt;
}

void LuaHelper::ReleaseRenderTexture(engine::RenderTexture* rt) {
  if (rt) rt->Release();
}

engine::Texture2D* LuaHelper::ScaleTexture(engine::Texture2D* source, int targetWidth, int targetHeight) {
  if (!source) throw engine::NullReferenceError("ScaleTexture: source is null or destroyed");
  // The loop below reads the source's pixels on the CPU, which needs a readable texture.
  if (!source->isReadable()) throw std::runtime_error("ScaleTexture: the source texture is not readable");
  if (targetWidth < 1 || targetHeight < 1) {
    throw std::runtime_error(
        fmt::format("ScaleTexture: target size {} x {} has a side below 1", targetWidth, targetHeight));
  }
  // A separate texture in the source's format receives the pixels; the source is only read.
  engine::Texture2D* result = engine::Texture2D::Create(targetWidth, targetHeight, source->format());
  result->SetMipChain(true);
  const float sw = static_cast<float>(source->width());
  const float sh = static_cast<float>(source->height());
  // The step of one target pixel in source texture coordinates, written as
  // the source's own pixel step times the scale: each sample lands on the
  // target pixel's lower-left corner, not its centre.
  const float stepU = 1.0f / sw * (sw / static_cast<float>(targetWidth));
  // The source size cancels out up to rounding, leaving 1 / target size. Source 100 wide, target
  // 50: 0.01 * 2 = 0.02, so the last column samples at 49 * 0.02 = 0.98 and stays below 1.
  const float stepV = 1.0f / sh * (sh / static_cast<float>(targetHeight));
  // Widened before the multiplication, since the product can exceed an int: 50000 x 50000 is
  // 2,500,000,000, above 2,147,483,647.
  const int64_t count = static_cast<int64_t>(targetWidth) * targetHeight;
  for (int64_t i = 0; i < count; ++i) {
    // Unfolds the running index row by row: with a width of 3, index 7 is x = 1, y = 2.
    const int x = static_cast<int>(i % targetWidth);
    const int y = static_cast<int>(i / targetWidth);
    result->SetPixel(x, y, source->GetPixelBilinear(stepU * static_cast<float>(x), stepV * static_cast<float>(y)));
  }
  // SetPixel changes the CPU copy; one Apply after the loop uploads the whole result, which is far
  // cheaper than one per pixel.
  result->Apply();
  return result;
}

bool LuaHelper::ExistSprite(const std::string& key) {
  const RenderAnimModule* module = RenderAnimModule::Instance();
  // Without a running module the answer is false, the same as for an unknown key.
  return module && module->ExistSprite(key);
}

void LuaHelper::ActiveGPUInstance(bool active) {
  // The flag lives in the module, so a call made while there is none is lost and must be repeated
  // later.
  if (RenderAnimModule* module = RenderAnimModule::Instance()) module->enableInstance = active;
}

void LuaHelper::CreateShareImage(int sizeX, int sizeY, const std::string& path, std::function<void(float)> callback,
                                 bool transparent) {
  if (ShareImageCreate* share = ShareImageCreate::Instance()) {
    share->Create(sizeX, sizeY, path, std::move(callback), transparent);
  } else if (callback) {
    // Without a creator the callback still runs, at once and with 0, so a script waiting for it is
    // not left hanging. It therefore has to cope with being called before this function returns.
    callback(0.0f);
  }
}

void LuaHelper::SetMarchSimpleMode(bool enable) { MarchSimpleMode::SetEnable(enable); }

}  // namespace Lumora::GameFramework
