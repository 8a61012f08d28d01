// Exported self-drawn UI graphics and effects: UILine, UICanvasMesh,
// Gradient, ImageEffect, UIFlash, UIStaticEffect, Padding, PuzzleImageEx
// and ImageSprite. Enumerations cross as their numbers.
#include <string>
#include <vector>

#include "engine/Mesh.h"
#include "engine/Texture2D.h"
#include "facade/Exports.h"
#include "fx/sprite/ImageSprite.h"
#include "luabind/ClassBuilder.h"
#include "ui/Gradient.h"
#include "ui/ImageEffect.h"
#include "ui/Padding.h"
#include "ui/PuzzleImageEx.h"
#include "ui/UICanvasMesh.h"
#include "ui/UIFlash.h"
#include "ui/UILine.h"
#include "ui/UIStaticEffect.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

void SetLineGroupStateOf(UILine& l, const std::string& name, int state) { l.SetLineGroupState(name, state); }
void InitLineGroupStateOf(UILine& l, std::vector<std::string> hl, std::vector<std::string> g) {
  l.InitLineGroupState(hl, g);
}
engine::Color LineHLOf(const UILine& l) { return l.m_colorHL; }
void SetLineHLOf(UILine& l, engine::Color c) {
  l.m_colorHL = c;
  l.SetVerticesDirty();
}
engine::Color LineGOf(const UILine& l) { return l.m_colorG; }
void SetLineGOf(UILine& l, engine::Color c) {
  l.m_colorG = c;
  l.SetVerticesDirty();
}
float LineWidthOf(const UILine& l) { return l.m_lineWidth; }
void SetLineWidthOf(UILine& l, float w) {
  l.m_lineWidth = w;
  l.SetVerticesDirty();
}
int LineCountOf(const UILine& l) { return static_cast<int>(l.m_lineList.size()); }
int GroupCountOf(const UILine& l) { return static_cast<int>(l.m_groupList.size()); }

int DirectOf(const Gradient& g) { return static_cast<int>(g.Direct); }
void SetDirectOf(Gradient& g, int v) {
  g.Direct = static_cast<Gradient::GradientDirect>(v);
  if (engine::Graphic* graphic = g.graphic()) graphic->SetVerticesDirty();
}
void SetGradientColorOf(Gradient& g, engine::Color a, engine::Color b) { g.SetGradientColor(a, b); }
std::vector<engine::Color> GetColorOf(const Gradient& g) { return {g.colors.begin(), g.colors.end()}; }

int LoadStateOf(const UIStaticEffect& e) { return static_cast<int>(e.loadState); }
int PuzzleModeOf(const PuzzleImageEx& p) { return static_cast<int>(p.puzzleMode); }
void SetPuzzleModeOf(PuzzleImageEx& p, int v) {
  p.puzzleMode = static_cast<PuzzleImageEx::PuzzleMode>(v);
  p.SetVerticesDirty();
}

}  // namespace

void ExportUIGraphics(BinderTable& b) {
  b.Class<UILine>("UILine", [](auto& c) {
    c.template Property<&LineWidthOf, &SetLineWidthOf>("m_lineWidth")
        .template Property<&LineHLOf, &SetLineHLOf>("m_colorHL")
        .template Property<&LineGOf, &SetLineGOf>("m_colorG")
        .template Property<&UILine::texture, &UILine::SetTexture>("texture")
        .template Getter<&UILine::mainTexture>("mainTexture")
        .template Getter<&LineCountOf>("LineCount")
        .template Getter<&GroupCountOf>("GroupCount")
        .template SelfMethod<&SetLineGroupStateOf>("SetLineGroupState")
        .template SelfMethod<&InitLineGroupStateOf>("InitLineGroupState");
  });
  b.Class<UICanvasMesh>("UICanvasMesh", [](auto& c) {
    c.template Property<&UICanvasMesh::Mesh, &UICanvasMesh::SetMesh>("Mesh")
        .template Method<&UICanvasMesh::TransformVertex>("TransformVertex")
        .template Method<&UICanvasMesh::InverseTransformVertex>("InverseTransformVertex");
  });
  b.Class<Gradient>("engine.UI.Gradient", [](auto& c) {
    c.template Property<&DirectOf, &SetDirectOf>("Direct")
        .template SelfMethod<&SetGradientColorOf>("SetGradientColor")
        .template SelfMethod<&GetColorOf>("GetColor");
  });
  b.Class<ImageEffect>("engine.UI.ImageEffect", [](auto& c) {
    c.template Field<&ImageEffect::m_useUV1>("m_useUV1")
        .template Method<&ImageEffect::SetSpriteName>("SetSpriteName")
        .template Getter<&ImageEffect::IsAwake>("IsAwake")
        .template Property<&ImageEffect::SpriteNameForDownload, &ImageEffect::SetSpriteNameForDownload>(
            "SpriteNameForDownload");
  });
  b.Class<UIFlash>("engine.UI.UIFlash", [](auto& c) {
    c.template Field<&UIFlash::flashDuration>("flashDuration")
        .template Field<&UIFlash::flashSensitivity>("flashSensitivity")
        .template Property<&UIFlash::progress, &UIFlash::SetProgress>("progress")
        .template Method<&UIFlash::Flash>("Flash");
  });
  b.Class<UIStaticEffect>("engine.UI.UIStaticEffect", [](auto& c) {
    c.template Field<&UIStaticEffect::autoLoad>("autoLoad")
        .template Field<&UIStaticEffect::async>("async")
        .template Field<&UIStaticEffect::m_EffectPath>("m_EffectPath")
        .template Field<&UIStaticEffect::animationName>("animationName")
        .template Getter<&LoadStateOf>("loadState")
        .template Method<&UIStaticEffect::Load>("Load")
        .template Method<&UIStaticEffect::UnLoad>("UnLoad")
        .template Method<&UIStaticEffect::PlayAnimation>("PlayAnimation");
  });
  b.Class<Padding>("engine.UI.Padding", [](auto& c) {
    c.template Constructor<float, float, float, float>()
        .template Field<&Padding::Left>("Left")
        .template Field<&Padding::Right>("Right")
        .template Field<&Padding::Top>("Top")
        .template Field<&Padding::Bottom>("Bottom");
  });
  b.Class<PuzzleImageEx>("engine.UI.PuzzleImageEx", [](auto& c) {
    c.template Field<&PuzzleImageEx::uvExpandPixels>("uvExpandPixels")
        .template Property<&PuzzleModeOf, &SetPuzzleModeOf>("puzzleMode")
        .template Field<&PuzzleImageEx::colNum>("colNum")
        .template Field<&PuzzleImageEx::totalCount>("totalCount")
        .template Property<&PuzzleImageEx::colorIndex, &PuzzleImageEx::SetColorIndexProperty>("colorIndex")
        .template Method<&PuzzleImageEx::SetColorIndex>("SetColorIndex")
        .template Method<&PuzzleImageEx::SetEnableShadow>("SetEnableShadow")
        .template Method<&PuzzleImageEx::SetOulineEnable>("SetOulineEnable")
        .template Method<&PuzzleImageEx::SetOulineWidth>("SetOulineWidth")
        .template Method<&PuzzleImageEx::SetFlashProgress>("SetFlashProgress")
        .template Method<&PuzzleImageEx::SetGray>("SetGray");
  });
  b.Class<ImageSprite>("engine.UI.ImageSprite", [](auto& c) {
    c.template Field<&ImageSprite::mIsInit>("mIsInit")
        .template Field<&ImageSprite::animIndex>("animIndex")
        .template Field<&ImageSprite::isMirror>("isMirror")
        .template Property<&ImageSprite::Position, &ImageSprite::SetPosition>("Position")
        .template Property<&ImageSprite::Size, &ImageSprite::SetSize>("Size")
        .template Getter<&ImageSprite::AnimName>("AnimName")
        .template Method<&ImageSprite::Init>("Init")
        .template Method<&ImageSprite::ChangeVisible>("ChangeVisible")
        .template Method<&ImageSprite::ChangeLayer>("ChangeLayer")
        .template Method<&ImageSprite::UpdateColor>("UpdateColor")
        .template Method<&ImageSprite::Play>("Play")
        .template Method<&ImageSprite::SetSpeed>("SetSpeed")
        .template Method<&ImageSprite::SetAngle>("SetAngle")
        .template Method<&ImageSprite::SetDefaultAnimation>("SetDefaultAnimation")
        .template Method<&ImageSprite::Stop>("Stop")
        .template Method<&ImageSprite::Resume>("Resume")
        .template Method<&ImageSprite::GetAnimLength>("GetAnimLength");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
