/*
 * Applies stored layouts to a set of controlled objects. The direction picks an entry of collects,
 * the state picks a layout within it, and the layout's child entries match objects by index.
 * SetState and SetDirect both record their value and apply the pair, with SetDirect doing the
 * work. UpdateChild keeps the child entries in step with objects.
 */
#include "render/scene/SpriteDirect.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Serializer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/RecordTransfer.h"
#include "render/scene/SceneObjectHelper.h"

namespace {

// Folds only the ASCII letters A to Z; other bytes must match exactly.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void SpriteDirect::DirectObject::Transfer(engine::Serializer& s) {
  s.Field("obj", obj);
  s.Field("type", type);
}

void SpriteDirect::ChildDirectData::Transfer(engine::Serializer& s) {
  s.Field("activeType", activeType);
  s.Field("type", type);
  s.Field("mPos", mPos);
  s.Field("mAngle", mAngle);
  s.Field("mScale", mScale);
  s.Field("mMesh", mMesh);
  s.Field("mSprite", mSprite);
  s.Field("mTemplate", mTemplate);
}

void SpriteDirect::DirectData::Transfer(engine::Serializer& s) {
  s.Field("state", state);
  engine::TransferRecords(s, "childs", childs);
}

void SpriteDirect::DirectCollect::Transfer(engine::Serializer& s) { engine::TransferRecords(s, "directs", directs); }

SpriteDirect::DirectData* SpriteDirect::DirectCollect::GetDirectData(int state) {
  for (DirectData& d : directs) {
    if (d.state == state) return &d;
  }
  // With layouts for states 0 and 2, asking for 1 returns whichever is stored first.
  return directs.empty() ? nullptr : &directs.front();
}

void SpriteDirect::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_state", m_state);
  s.Field("m_dir", m_dir);
  engine::TransferRecords(s, "objects", objects);
  engine::TransferRecords(s, "collects", collects);
}

void SpriteDirect::SetState(int state) {
  if (state == m_state) return;
  // Must be set before SetDirect, which reads m_state to choose the layout.
  m_state = state;
  SetDirect(m_dir);
}

// Unlike SetState it has no check for an unchanged value, so repeating a direction applies its
// layout again. SetState relies on that.
void SpriteDirect::SetDirect(int dir) {
  m_dir = dir;
  if (dir < 0 || dir >= GetCount()) return;
  DirectData* layout = collects[static_cast<size_t>(dir)].GetDirectData(m_state);
  if (!layout) return;
  for (size_t i = 0; i < objects.size(); ++i) {
    engine::GameObject* child = objects[i].obj.Get();
    // Objects beyond the end of a shorter layout are left as they are.
    if (!child || i >= layout->childs.size()) continue;
    // A copy: instantiating a template may run code that edits the layouts.
    const ChildDirectData data = layout->childs[i];
    // None matches neither branch and leaves the active state alone.
    if (data.activeType == ActiveType::Hide) {
      child->SetActive(false);
    } else if (data.activeType == ActiveType::Show) {
      child->SetActive(true);
    }
    engine::Transform* t = child->transform();
    t->SetLocalPosition(data.mPos);
    t->SetLocalEulerAngles(data.mAngle);
    t->SetLocalScale(data.mScale);
    // The object's own type decides here; the copy of it in the layout entry is not consulted.
    switch (objects[i].type) {
      case ObjectType::Template:
        ApplyTemplate(*child, data);
        break;
      case ObjectType::Mesh:
        // A layout entry without a mesh assigns null, so the previous mesh does not linger;
        // sprites below work the same way.
        if (auto* filter = child->GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(data.mMesh.Get());
        break;
      case ObjectType::Sprite:
        if (auto* renderer = child->GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(data.mSprite.Get());
        break;
      case ObjectType::Normal:
        break;
    }
  }
}

// Only the first child is treated as the template's slot; further children are untouched.
void SpriteDirect::ApplyTemplate(engine::GameObject& child, const ChildDirectData& data) {
  engine::Transform* t = child.transform();
  engine::Template* tmpl = data.mTemplate.Get();
  if (t->ChildCount() > 0) {
    engine::GameObject* first = t->GetChild(0)->gameObject();
    // Only a grandchild placed under the template's own name stays; an
    // instance made here carries the instance name and is replaced.
    if (tmpl && EqualsIgnoreCase(tmpl->Name(), first->Name())) return;
    // Also reached when the layout has no template, which leaves the slot empty. Destroying at
    // once frees the slot before the new instance is attached.
    engine::Object::DestroyImmediate(first);
  }
  if (!tmpl) return;
  engine::GameObject* instance = tmpl->Instantiate(t);
  if (!instance) return;
  // The suffix makes this name differ from the template's, so the next apply replaces the
  // instance: "Tree(Clone)" does not equal "Tree".
  instance->SetName(tmpl->Name() + "(Clone)");
  // The instance's renderers take on the layer of the controlled object.
  Lumora::GameFramework::SceneObjectHelper::SetRendererLayers(instance, child.layer());
}

void SpriteDirect::SetAcitve(bool isActive) {
  gameObject()->SetActive(isActive);
  for (DirectObject& o : objects) {
    // Sets every object alike, overriding the Show or Hide of the layout until one is applied
    // again.
    if (engine::GameObject* go = o.obj.Get()) go->SetActive(isActive);
  }
}

void SpriteDirect::UpdateChild() {
  const int n = static_cast<int>(objects.size());
  for (DirectCollect& c : collects) {
    for (DirectData& d : c.directs) SynchDirects(d.childs, n);
  }
}

void SpriteDirect::SynchDirects(std::vector<ChildDirectData>& datas, int _size) {
  const size_t size = _size < 0 ? 0 : static_cast<size_t>(_size);
  // Going from 5 entries to 3 discards the last two with their data; growing adds default entries.
  // Entries that remain keep their position, scale and assets.
  datas.resize(size);
  // The second bound matters when a caller passes a size larger than objects.
  for (size_t i = 0; i < size && i < objects.size(); ++i) datas[i].type = objects[i].type;
}
