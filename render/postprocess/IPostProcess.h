// IPostProcess: the data-asset base of every post-process effect: its
// switch (`Enable` the wish, `LastEnable` what the handle last acted on),
// its title (the key presets store it under) and the nine operations of the
// effect contract. The handle (PostProcessHandle) calls them; the base
// operations are what an effect gets when it overrides nothing.
#pragma once

#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/Serializer.h"
#include "render/postprocess/PostProcessField.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

class PostProcessHandle;

class IPostProcess : public engine::Asset {
 public:
  explicit IPostProcess(std::string name = "IPostProcess") : engine::Asset(std::move(name)) {}

  std::string Title;
  bool Enable = false;
  bool LastEnable = false;
  bool Display = false;
  int Weight = 0;
  std::vector<std::string> Propertys;

  // The ping-pong step: source and target are the handle's own textures;
  // an effect that wrote target adds one to count. Base: adds one.
  virtual void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target,
                              engine::RenderTexture*& depth, int& count);
  // Once, right after the manager creates the effect: the title and the
  // parameter names.
  virtual void Init() {}
  virtual void OnPreCull() {}
  virtual void OnPostRender() {}
  virtual void Update() {}
  // Title, ":" and "True" or "False".
  virtual std::string GUIMessage();
  virtual void DoEnable(PostProcessHandle* handle);
  virtual void DoDisable();
  virtual void ReSize(const engine::Resolution& resolution);

  // The effect type's table of public parameter fields, for presets; the
  // base has none.
  virtual const std::vector<PostProcessField>& Fields() const;
  // The field of that exact name; null without one.
  const PostProcessField* FindField(const std::string& name) const;

  // Effects as data assets: {"type": the effect type, then its fields by
  // name: "Title", "Enable", "Display", "Weight", "Propertys" and those of
  // the type's field table}. Types are registered by name.
  template <typename T>
  static void RegisterType(const std::string& type) {
    RegisterFactory(type, typeid(T), [] { return engine::Asset::Create<T>(); });
  }
  // A new effect of the data's type, initialised, then its fields read
  // (a field left out keeps what Init gave it); null, logged, for a type
  // nobody registered.
  static IPostProcess* FromJson(const std::string& name, const engine::Json& data);
  // The data form FromJson reads back; "type" is empty for an effect of an
  // unregistered type.
  engine::Json ToJson() const;

 private:
  static void RegisterFactory(const std::string& type, const std::type_info& info, std::function<IPostProcess*()> make);
};

// An action on one effect; the handle walks its list with it.
using IPostProcessAction = std::function<void(IPostProcess* post)>;
// The UI-camera host's provider: writes the target texture the final effect
// composes into and returns the material that composes it; null: straight
// to the screen.
using GetUITargetHandle = std::function<engine::Material*(engine::RenderTexture*& target)>;
// A screen or buffer size; ready is false when no handle exists.
using ScreenChange = std::function<void(bool ready, int width, int height)>;
