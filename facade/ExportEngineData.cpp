// Exported types of the engine module's rendering and data: sprite
// renderers, meshes, textures, cameras, canvases and canvas renderers, rectangles,
// curves, resources and asset bundles.
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/AssetBundle.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Rect.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::Defaults;
using namespace engine;

void ExportEngineData(BinderTable& b) {
  b.Class<SpriteRenderer>("engine.SpriteRenderer", [](auto& c) {
    c.template Property<&SpriteRenderer::sprite, &SpriteRenderer::SetSprite>("sprite")
        .template Property<&SpriteRenderer::color, &SpriteRenderer::SetColor>("color")
        .template Property<&SpriteRenderer::flipX, &SpriteRenderer::SetFlipX>("flipX")
        .template Property<&SpriteRenderer::flipY, &SpriteRenderer::SetFlipY>("flipY")
        .template Property<&SpriteRenderer::sortingOrder, &SpriteRenderer::SetSortingOrder>("sortingOrder")
        .template Property<&SpriteRenderer::enabled, &SpriteRenderer::SetEnabled>("enabled");
  });

  b.Class<Mesh>("engine.Mesh", [](auto& c) {
    c.template Constructor<[] { return new Mesh(); }>()
        .template Property<&Mesh::vertices, [](Mesh& m, std::vector<Vector3> v) { m.SetVertices(std::move(v)); }>(
            "vertices")
        .template Property<&Mesh::normals, [](Mesh& m, std::vector<Vector3> v) { m.SetNormals(std::move(v)); }>(
            "normals")
        .template Property<&Mesh::uv, [](Mesh& m, std::vector<Vector2> v) { m.SetUVs(std::move(v)); }>("uv")
        .template Property<&Mesh::colors, [](Mesh& m, std::vector<Color> v) { m.SetColors(std::move(v)); }>("colors")
        .template Getter<&Mesh::vertexCount>("vertexCount")
        .template Property<&Mesh::subMeshCount, &Mesh::SetSubMeshCount>("subMeshCount")
        .template Getter<&Mesh::triangles>("triangles")
        .template Method<static_cast<bool (Mesh::*)(std::vector<int>, int)>(&Mesh::SetTriangles)>("SetTriangles", Defaults(0))
        .template Method<&Mesh::GetTriangles>("GetTriangles")
        .template Method<&Mesh::RecalculateBounds>("RecalculateBounds")
        .template Method<&Mesh::RecalculateNormals>("RecalculateNormals")
        .template Method<&Mesh::Clear>("Clear");
    BindObjectMembers(c);
  });

  b.Class<Texture2D>("engine.Texture2D", [](auto& c) {
    c.template Constructor<[](int width, int height) { return Texture2D::Create(width, height); }>()
        .template StaticGetter<&Texture2D::whiteTexture>("whiteTexture")
        .template Getter<&Texture2D::width>("width")
        .template Getter<&Texture2D::height>("height")
        .template Method<&Texture2D::GetPixel>("GetPixel")
        .template Method<&Texture2D::SetPixel>("SetPixel")
        .template Method<&Texture2D::Apply>("Apply")
        .template SelfMethod<[](Texture2D& t, const std::vector<uint8_t>& png) { return t.LoadImage(png); }>(
            "LoadImage")
        .template Method<&Texture2D::Reinitialize>("Reinitialize")
        .template Getter<&Texture2D::mipmapCount>("mipmapCount")
        .template Property<&Texture2D::requestedMipmapLevel, &Texture2D::SetRequestedMipmapLevel>(
            "requestedMipmapLevel");
    BindObjectMembers(c);
  });

  b.Class<RenderTexture>("engine.RenderTexture", [](auto& c) {
    c.template Getter<&RenderTexture::width>("width")
        .template Getter<&RenderTexture::height>("height")
        .template Getter<&RenderTexture::depth>("depth")
        .template Method<&RenderTexture::IsCreated>("IsCreated")
        .template Method<&RenderTexture::Create>("Create")
        .template Method<&RenderTexture::Release>("Release");
    BindObjectMembers(c);
  });

  // Materials: property bags on their shader.
  b.Class<Material>("engine.Material", [](auto& c) {
    c.template Property<&Material::renderQueue, &Material::SetRenderQueue>("renderQueue")
        .template Property<&Material::mainTexture, &Material::SetMainTexture>("mainTexture")
        .template SelfMethod<[](Material& m, const std::string& n) { return m.HasProperty(n); }>("HasProperty")
        .template SelfMethod<[](Material& m, const std::string& n) { return m.GetFloat(n); }>("GetFloat")
        .template SelfMethod<[](Material& m, const std::string& n, float v) { m.SetFloat(n, v); }>("SetFloat")
        .template SelfMethod<[](Material& m, const std::string& n) { return m.GetColor(n); }>("GetColor")
        .template SelfMethod<[](Material& m, const std::string& n, const Color& v) { m.SetColor(n, v); }>(
            "SetColor")
        .template SelfMethod<[](Material& m, const std::string& n) { return m.GetTexture(n); }>("GetTexture")
        .template SelfMethod<[](Material& m, const std::string& n, Texture2D* t) { m.SetTexture(n, t); }>(
            "SetTexture");
    BindObjectMembers(c);
  });

  b.Class<Camera>("engine.Camera", [](auto& c) {
    c.template StaticGetter<&Camera::main>("main")
        .template StaticGetter<[] { return static_cast<int>(Camera::allCameras().size()); }>("allCamerasCount")
        .template Property<&Camera::orthographic, &Camera::SetOrthographic>("orthographic")
        .template Property<&Camera::orthographicSize, &Camera::SetOrthographicSize>("orthographicSize")
        .template Property<&Camera::fieldOfView, &Camera::SetFieldOfView>("fieldOfView")
        .template Property<&Camera::nearClipPlane, &Camera::SetNearClipPlane>("nearClipPlane")
        .template Property<&Camera::farClipPlane, &Camera::SetFarClipPlane>("farClipPlane")
        .template Property<&Camera::depth, &Camera::SetDepth>("depth")
        .template Property<&Camera::cullingMask, &Camera::SetCullingMask>("cullingMask")
        .template Property<&Camera::clearFlags, &Camera::SetClearFlags>("clearFlags")
        .template Property<&Camera::targetTexture, &Camera::SetTargetTexture>("targetTexture")
        .template Property<&Camera::rect, &Camera::SetRect>("rect")
        .template Property<&Camera::aspect, &Camera::SetAspect>("aspect")
        .template Getter<&Camera::pixelRect>("pixelRect")
        .template Getter<&Camera::pixelWidth>("pixelWidth")
        .template Getter<&Camera::pixelHeight>("pixelHeight")
        .template Getter<&Camera::worldToCameraMatrix>("worldToCameraMatrix")
        .template Getter<&Camera::cameraToWorldMatrix>("cameraToWorldMatrix")
        .template Getter<&Camera::projectionMatrix>("projectionMatrix")
        .template Method<&Camera::ResetAspect>("ResetAspect")
        .template Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint")
        .template Method<&Camera::WorldToViewportPoint>("WorldToViewportPoint")
        .template Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint")
        .template Method<&Camera::ViewportToWorldPoint>("ViewportToWorldPoint")
        .template Method<&Camera::ScreenToViewportPoint>("ScreenToViewportPoint")
        .template Method<&Camera::ViewportToScreenPoint>("ViewportToScreenPoint")
        .template Method<&Camera::ScreenPointToRay>("ScreenPointToRay")
        .template Method<&Camera::ViewportPointToRay>("ViewportPointToRay");
  });

  b.Class<Canvas>("engine.Canvas", [](auto& c) {
    c.template Property<&Canvas::renderMode, &Canvas::SetRenderMode>("renderMode")
        .template Property<&Canvas::worldCamera, &Canvas::SetWorldCamera>("worldCamera")
        .template Property<&Canvas::planeDistance, &Canvas::SetPlaneDistance>("planeDistance")
        .template Property<&Canvas::sortingOrder, &Canvas::SetSortingOrder>("sortingOrder")
        .template Property<&Canvas::overrideSorting, &Canvas::SetOverrideSorting>("overrideSorting")
        .template Property<&Canvas::pixelPerfect, &Canvas::SetPixelPerfect>("pixelPerfect")
        .template Property<&Canvas::scaleFactor, &Canvas::SetScaleFactor>("scaleFactor")
        .template Property<&Canvas::referencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit>(
            "referencePixelsPerUnit")
        .template Getter<&Canvas::isRootCanvas>("isRootCanvas")
        .template Getter<&Canvas::rootCanvas>("rootCanvas")
        .template Method<&Canvas::ForceUpdateCanvases>("ForceUpdateCanvases");
  });

  b.Class<CanvasRenderer>("engine.CanvasRenderer", [](auto& c) {
    c.template Property<&CanvasRenderer::cull, &CanvasRenderer::SetCull>("cull")
        .template Getter<&CanvasRenderer::vertexCount>("vertexCount")
        .template SelfMethod<[](CanvasRenderer& r, const Mesh* mesh) { r.SetMesh(mesh); }>("SetMesh")
        .template Method<&CanvasRenderer::Clear>("Clear")
        .template Method<&CanvasRenderer::GetMaterial>("GetMaterial")
        .template Method<&CanvasRenderer::SetMaterial>("SetMaterial")
        .template Method<&CanvasRenderer::SetTexture>("SetTexture");
  });

  b.ValueClass<Rect>("engine.Rect", [](auto& c) {
    c.template Constructor<float, float, float, float>()
        .template Constructor<[] { return Rect(); }>()
        .template Field<&Rect::x>("x")
        .template Field<&Rect::y>("y")
        .template Field<&Rect::width>("width")
        .template Field<&Rect::height>("height")
        .template Property<&Rect::XMin, &Rect::SetXMin>("xMin")
        .template Property<&Rect::YMin, &Rect::SetYMin>("yMin")
        .template Property<&Rect::XMax, &Rect::SetXMax>("xMax")
        .template Property<&Rect::YMax, &Rect::SetYMax>("yMax")
        .template Property<&Rect::Position, &Rect::SetPosition>("position")
        .template Property<&Rect::Size, &Rect::SetSize>("size")
        .template Property<&Rect::Center, &Rect::SetCenter>("center")
        .template Property<&Rect::Min, &Rect::SetMin>("min")
        .template Property<&Rect::Max, &Rect::SetMax>("max")
        .template Method<&Rect::Set>("Set")
        .template Method<static_cast<bool (Rect::*)(const Vector2&) const>(&Rect::Contains)>("Contains")
        .template Method<static_cast<bool (Rect::*)(const Vector3&, bool) const>(&Rect::Contains)>("Contains")
        .template Method<&Rect::Overlaps>("Overlaps", Defaults(false))
        .template Method<&Rect::MinMaxRect>("MinMaxRect")
        .template Method<&Rect::NormalizedToPoint>("NormalizedToPoint")
        .template Method<&Rect::PointToNormalized>("PointToNormalized")
        .template StaticGetter<&Rect::Zero>("zero")
        .template SelfMethod<[](const Rect& r) {
          return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", r.x, r.y, r.width, r.height);
        }>("ToString");
  });

  b.Class<AnimationCurve>("engine.AnimationCurve", [](auto& c) {
    c.template Constructor<>()
        .template Getter<&AnimationCurve::length>("length")
        .template Method<static_cast<int (AnimationCurve::*)(float, float)>(&AnimationCurve::AddKey)>("AddKey")
        .template Method<&AnimationCurve::Evaluate>("Evaluate")
        .template Method<&AnimationCurve::Linear>("Linear");
  });

  b.StaticClass<Resources>("engine.Resources", [](auto& c) {
    c.template Method<&Resources::LoadText>("LoadText").template Method<&Resources::Root>("Root");
  });

  b.Class<AssetBundle>("engine.AssetBundle", [](auto& c) {
    c.template Method<[](const cobalt::lua::FilePath& path, uint64_t offset) {
       return AssetBundle::LoadFromFile(path.str(), offset);
     }>("LoadFromFile", Defaults(uint64_t{0}))
        .template Getter<&AssetBundle::Name>("name")
        .template Getter<&AssetBundle::IsLoaded>("isLoaded")
        .template Method<&AssetBundle::GetAllAssetNames>("GetAllAssetNames")
        .template Method<&AssetBundle::Contains>("Contains")
        .template Method<&AssetBundle::Unload>("Unload");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
