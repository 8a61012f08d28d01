// ImageEx: the image control every screen uses instead of the engine's UI
// image. Index: pictures by sprite name (ISpriteSetter: the atlas module
// hands the sprite back and the control holds one atlas reference at a
// time, released on every later picture and at destruction); the saved
// colour with grey and temporary colours; the cull flag; shape cuts of
// simple images (square, circle or sector, rectangle); polygon meshes that
// follow a tight sprite's outline, the sliced one cut along the slice lines
// (NewLineCut), with an optional hit test against that outline; the fill
// jump of filled images. Also here: ImageExJumpValue, ImageExAnimationController
// and ImagePolygonClick. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/ISpriteSetter.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {
class Mask;
class PolygonCollider2D;
}

namespace Lumora::GameFramework {

// The fill jump shared by ImageEx and ImageExJumpValue: the fill runs to a
// target over a time while the scale pulses.
struct FillJump {
  float m_currVal = 0.0f;
  float m_newNum = 0.0f;
  float m_speed = 0.0f;
  int jumpTweenID = 0;
  int jumpTaskID = 0;
  engine::Lifetime steps;  // renewed by Clear: a stepping routine of an earlier jump ends

  // Filled images only. A time of 0 or less sets the target at once.
  void Jump(engine::Image* image, float newNum, float time, float scale);
  void Clear();
};

class ImageEx : public engine::Image, public ISpriteSetter, public engine::IMaterialModifier {
 public:
  enum class ShapeType { None = 0, Square = 1, Circle = 2, Rectangle = 3 };
  enum class ShapeAnchors {
    Center = 0,
    Top = 1,
    Bottom = 2,
    Left = 3,
    Right = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8
  };
  enum class CutMode { Vertical = 1, Horizontal = 2 };

  static const engine::Color GrayColor;

  ImageEx() = default;
  std::string TypeName() const override { return "ImageEx"; }
  void Transfer(engine::Serializer& s) override;

  // The sprite name shown when the control is created; setting it does not change the picture.
  const std::string& SpriteName() const { return m_SpriteName; }
  void SetSpriteNameProperty(std::string spriteName) { m_SpriteName = std::move(spriteName); }
  const std::string& AtlasName() const { return m_atlasName; }

  // Shows the sprite and gives back the atlas held so far (atlas name "").
  void SetSprite(engine::Sprite* sprite) override;

  bool IsAwake() const override { return m_isAwake; }
  const std::string& SpriteNameForDownload() const override { return m_spriteNameForDownload; }
  void SetSpriteNameForDownload(const std::string& spriteName) override { m_spriteNameForDownload = spriteName; }
  void GetName(std::string& selfName, std::string& parentName) const override;
  // Shows the sprite unless it is shown already, gives back the atlas held so far and holds atlasName.
  void SetSprite(engine::Sprite* sp, const std::string& atlasName) override;
  void SetSpriteName(const std::string& spriteName) override;

  // The colour is saved once, by the first of creation, SetGray and SetColor.
  void SetGray(bool isGray);
  void SetColor(bool change, const engine::Color& changeColor);
  using engine::Graphic::SetColor;
  // With a sprite: the other side follows the sprite's aspect ratio.
  void SetPreferredWidth(float preWidth);
  void SetPreferredHeight(float preHeight);

  void JumpVal(float newNum, float time, float scale) { m_jump.Jump(this, newNum, time, scale); }
  void ClearJump() { m_jump.Clear(); }
  const FillJump& jump() const { return m_jump; }

  // The renderer's cull flag; setting it hides or shows the drawing at once.
  bool cull() const;
  void SetCull(bool value);

  // Equal names (both present) change nothing; else stored without a material rebuild.
  void SetMaterial(engine::Material* material) override;
  // Sprite, material texture, the atlas module's placeholder, else white.
  engine::Texture2D* mainTexture() const override;

  // Shape settings: a new value marks the vertices dirty.
  ShapeType shapeType() const { return m_ShapeType; }
  void SetShapeType(ShapeType v);
  ShapeAnchors shapeAnchorsType() const { return m_ShapeAnchors; }
  void SetShapeAnchorsType(ShapeAnchors v);
  engine::Vector2 shapeAnchorsOffSet() const { return m_ShapeAnchorsOffSet; }
  void SetShapeAnchorsOffSet(const engine::Vector2& v);
  bool shapeAnchorsCalPadding() const { return m_ShapeAnchorsCalPadding; }
  void SetShapeAnchorsCalPadding(bool v);
  float shapeScale() const { return m_ShapeScale; }
  void SetShapeScale(float v);
  int circleShape_Segements() const { return m_CircleShape_Segements; }
  void SetCircleShape_Segements(int v);
  float circleShape_FillPercent() const { return m_CircleShape_FillPercent; }
  void SetCircleShape_FillPercent(float v);
  CutMode cutMode() const { return m_RectangleShape_CutMode; }
  void SetCutMode(CutMode v);
  bool usePolyMesh() const { return m_UsePolyMesh; }
  void SetUsePolyMesh(bool v);
  bool usePolyRaycastTarget() const { return m_UsePolyRaycastTarget; }
  void SetUsePolyRaycastTarget(bool v);

  bool m_IsUrl = false;
  bool IsGradualMat = false;
  // A mask set here stands for the one above (set counts, active or not): no stencil variant is made.
  engine::Ref<engine::Mask> m_Mask;
  engine::Mask* CachedMask() const;
  void SetCachedMask(engine::Mask* mask);
  bool maskable = true;

  // Under masks (stencil depth 1 or more, to the nearest sorting canvas) and
  // without a cached mask: the cached stencil variant of the base material,
  // replacing (and releasing) the one made before; else the base material.
  engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) override;
  // Positions of the last polygon mesh, for the polygon hit test; cleared by every other mesh.
  const std::vector<engine::Vector3>& polyMeshVertices() const { return m_PolyMeshVertices; }

  // With usePolyMesh and usePolyRaycastTarget and kept positions: inside one
  // of the sprite's triangles; otherwise the image's own (alpha) test.
  bool IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;

  // Cuts every triangle present along the line through linePoint at angle
  // (radians); crossing points are appended to uvs, one set per triangle.
  static void NewLineCut(std::vector<engine::Vector2>& uvs, std::vector<std::uint16_t>& triangles,
                         const engine::Vector2& linePoint, float angle);
  static float Cross(const engine::Vector2& axis, const engine::Vector2& point) {
    return axis.x * point.y - axis.y * point.x;
  }
  static float Cross(const engine::Vector2& axis, const engine::Vector2& point, const engine::Vector2& offset) {
    return Cross(axis, point - offset);
  }
  // A degenerate triangle (a side shorter than 1e-5 or an area too small) contains nothing; edges count as inside.
  static bool IsPointInTriangle(const engine::Vector2& a, const engine::Vector2& b, const engine::Vector2& c,
                                const engine::Vector2& p);
  // The UV rectangle (uMin, vMin, uMax, vMax) the shape cuts show.
  engine::Vector4 ShapeUV() const;
  // Capacity of the shared scratch lists of the sliced polygon cut.
  static size_t ScratchCapacity();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  void SaveColor();
  void BuildQuad(engine::VertexHelper& vh, const engine::Vector4& uv) const;
  void BuildCircle(engine::VertexHelper& vh, const engine::Vector4& uv) const;
  void BuildSimplePolygon(engine::VertexHelper& vh, bool preserveAspect);
  void BuildSlicedPolygon(engine::VertexHelper& vh);

  bool m_initColor = false;
  engine::Color m_color;
  std::string m_atlasName;
  std::string m_SpriteName;
  ShapeType m_ShapeType = ShapeType::None;
  ShapeAnchors m_ShapeAnchors = ShapeAnchors::Center;
  engine::Vector2 m_ShapeAnchorsOffSet;
  bool m_ShapeAnchorsCalPadding = false;
  float m_ShapeScale = 1.0f;
  int m_CircleShape_Segements = 25;
  float m_CircleShape_FillPercent = 1.0f;
  CutMode m_RectangleShape_CutMode = CutMode::Vertical;
  std::vector<engine::Vector3> m_PolyMeshVertices;
  bool m_UsePolyRaycastTarget = false;
  bool m_UsePolyMesh = false;
  bool m_isAwake = false;
  std::string m_spriteNameForDownload;
  FillJump m_jump;
  engine::Ref<engine::Material> m_MaskMaterial;
};

// The fill jump as a component of its own, driving another image.
class ImageExJumpValue : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ImageExJumpValue"; }
  void Transfer(engine::Serializer& s) override;
  engine::Ref<ImageEx> imageEx;
  void JumpVal(float newNum, float time, float scale) { m_jump.Jump(imageEx.Get(), newNum, time, scale); }
  void ClearJump() { m_jump.Clear(); }
  const FillJump& jump() const { return m_jump; }

 protected:
  void OnDestroy() override { m_jump.Clear(); }

 private:
  FillJump m_jump;
};

// Shows one of a list of sprite names, chosen by an index an animation writes.
class ImageExAnimationController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ImageExAnimationController"; }
  void Transfer(engine::Serializer& s) override;
  engine::Ref<ImageEx> img;
  int imgIndex = 0;
  std::vector<std::string> imgList;
  int curIndex = 0;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Show(int index);
};

// An invisible image whose hit area is a 2D polygon collider seen through a camera.
class ImagePolygonClick : public engine::Image {
 public:
  std::string TypeName() const override { return "ImagePolygonClick"; }
  void Transfer(engine::Serializer& s) override;
  engine::Ref<engine::PolygonCollider2D> AreaPolygon;
  engine::Ref<engine::Camera> WorldCamera;
  bool IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace Lumora::GameFramework
