/*
 * Takes a view through NONE, LOADING and LOADED. An Open that comes too early is remembered in
 * m_needOpen and carried out by OnPanelLoaded, while a failed load returns to NONE so that a later
 * Open can ask again. Load counts its requests, and Dispose gives back that many.
 */
#include "ui/ViewBase.h"

#include <memory>

#include "assets/LoadModule.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/StringFormat.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIHierarchy.h"
#include "ui/UIModule.h"

namespace Lumora::GameFramework {

std::string ViewBase::PanelPath() const { return engine::StringFormat(kPanelPathFormat, "ui", m_panel); }

void ViewBase::Load() {
  // Set before the request, because a synchronous load runs OnPanelLoaded inside LoadAsset and its
  // LOADED must not be overwritten.
  m_state = LoadState::LOADING;
  LoadModule* loads = LoadModule::Instance();
  if (!loads) {
    m_state = LoadState::NONE;
    return;
  }
  // Counted before the call, so a hook that disposes of the view during a synchronous load already
  // finds this request in the count.
  ++m_loadRequests;
  const bool async = UseAysncLoad();
  // The view may be gone when the answer comes, or after a synchronous one
  // (a hook may close and destroy it).
  engine::Ref<ViewBase> self(this);
  loads->LoadAsset<engine::Template>(
      PanelPath(),
      [self](engine::Template* panel) {
        // An object queued for destruction still exists until the end of the frame, so the
        // reference alone isn't enough.
        if (ViewBase* view = self.Get(); view && !view->IsDestroying()) view->OnPanelLoaded(panel);
      },
      async, LoadPriority::NORMAL, true);
  // A synchronous load that delivered nothing: a later Open tries again.
  if (self && !async && m_state == LoadState::LOADING) m_state = LoadState::NONE;
}

void ViewBase::OnPanelLoaded(engine::Template* panel) {
  engine::GameObject* instance = panel ? panel->Instantiate() : nullptr;
  if (instance) {
    if (auto* hierarchy = instance->GetComponent<UIHierarchy>()) {
      // If two widgets share a name, the later one replaces the earlier.
      for (const auto& info : hierarchy->widgets) m_widgets[info.name] = info.item;
    }
    instance->transform()->SetParent(transform(), true);
    m_instance = instance;
    // LOADED is in place before DoLoaded, so the hook can call Open or Close itself; a Close there
    // also drops the pending open.
    m_state = LoadState::LOADED;
    engine::Ref<ViewBase> self(this);
    DoLoaded();
    if (!self) return;
    if (m_needOpen) {
      m_needOpen = false;
      Open();
    }
  }
  if (m_state == LoadState::LOADING) m_state = LoadState::NONE;
}

void ViewBase::Open() {
  if (m_open) return;
  switch (m_state) {
    case LoadState::LOADED: {
      // Attached first, since the anchors, size and scale set below are relative to the parent.
      AddViewInner();
      // A view made on a plain object still has to fill its parent.
      auto* rect = dynamic_cast<engine::RectTransform*>(transform());
      if (!rect) {
        rect = static_cast<engine::RectTransform*>(
            gameObject()->ReplaceTransform(std::make_unique<engine::RectTransform>()));
      }
      // Anchors at opposite corners with a zero size delta give exactly the parent's size.
      rect->SetAnchorMin({0.0f, 0.0f});
      rect->SetAnchorMax({1.0f, 1.0f});
      rect->SetAnchoredPosition({0.0f, 0.0f});
      rect->SetSizeDelta({0.0f, 0.0f});
      rect->SetLocalPosition({0.0f, 0.0f, 0.0f});
      rect->SetLocalScale({1.0f, 1.0f, 1.0f});
      // Set before the hook, so an Open called from DoOpen returns at once and a Close isn't
      // overwritten afterwards.
      m_open = true;
      DoOpen();
      break;
    }
    case LoadState::LOADING:
      m_needOpen = true;
      break;
    case LoadState::NONE:
      // Marked before Load, because a synchronous load reads the flag before returning.
      m_needOpen = true;
      Load();
      break;
  }
}

void ViewBase::Close() {
  m_needOpen = false;
  if (m_state != LoadState::LOADED) return;
  m_open = false;
  RemoveViewInner();
  DoClose();
}

void ViewBase::AddViewInner() {
  if (UIModule* ui = UIModule::Instance()) ui->AddViewInner(this, nullptr);
}

void ViewBase::RemoveViewInner() {
  if (UIModule* ui = UIModule::Instance()) ui->RemoveViewInner(this);
}

void ViewBase::Dispose(bool immediateDestroy) {
  // Path and count are copied first: immediate destruction ends this component, and the code after
  // it uses only locals.
  const std::string path = PanelPath();
  const int releases = m_loadRequests;
  m_loadRequests = 0;
  if (immediateDestroy) {
    engine::Object::DestroyImmediate(gameObject());
  } else {
    engine::Object::Destroy(gameObject());
  }
  // Giving back a count never taken would release a bundle others still hold.
  LoadModule* loads = LoadModule::Instance();
  for (int i = 0; loads && i < releases; ++i) loads->UnloadAsset(path, false);
}

void ViewBase::SetParent(engine::GameObject* parent) {
  transform()->SetParent(parent ? parent->transform() : nullptr, true);
}

}  // namespace Lumora::GameFramework
