// Loaded assets: engine objects that live outside any scene. The engine owns
// every asset until it is destroyed (Object::Destroy, or the unload of the
// bundle it came from) or the engine stops.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Serializer.h"

namespace engine {

class GameObject;
class Transform;

class Asset : public Object {
 public:
  // Creates an asset of kind T; the engine owns it.
  template <typename T, typename... Args>
  static T* Create(Args&&... args) {
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = owned.get();
    Adopt(std::move(owned));
    return raw;
  }
  // Every live asset (diagnostics, tests).
  static size_t LiveCount();
  // Destroys every asset (the engine does this when it stops).
  static void DestroyAll();

 protected:
  explicit Asset(std::string name) : Object(std::move(name)) {}
  void DestroyNow() override;

 private:
  static void Adopt(std::unique_ptr<Asset> asset);
};

// Text or bytes.
class TextAsset final : public Asset {
 public:
  const std::string& text() const { return m_bytes; }
  const std::string& bytes() const { return m_bytes; }

 private:
  friend class Asset;
  TextAsset(std::string name, std::string bytes) : Asset(std::move(name)), m_bytes(std::move(bytes)) {}
  std::string m_bytes;
};

// A data asset: named fields as JSON, read by the configuration classes.
class DataAsset final : public Asset {
 public:
  const Json& data() const { return m_data; }

 private:
  friend class Asset;
  DataAsset(std::string name, Json data) : Asset(std::move(name)), m_data(std::move(data)) {}
  Json m_data;
};

// A template: an object tree as JSON, instantiated into the scene.
class Template final : public Asset {
 public:
  const Json& data() const { return m_data; }
  // A new tree under parent (or at the root of the active scene).
  GameObject* Instantiate(Transform* parent = nullptr, bool worldPositionStays = false) const;

 private:
  friend class Asset;
  Template(std::string name, Json data) : Asset(std::move(name)), m_data(std::move(data)) {}
  Json m_data;
};

}  // namespace engine
