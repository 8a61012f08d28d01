// Assets read out of open bundles as engine objects, by entry name and the
// type asked for:
//   Text, Bytes entries      -> TextAsset; a Bytes entry asked for as a
//                               VideoClip is an encoded clip (opened by the
//                               installed video decoder)
//   DataAsset entries        -> DataAsset (JSON), or a Shader, ComputeShader
//                               or ShaderVariantCollection when the JSON
//                               describes one (engine/Shader.h), a Material,
//                               a Mesh, or a VideoClip (engine/video/VideoClip.h)
//   Template entries         -> Template (engine/ObjectTree.h describes the JSON)
//   Texture entries          -> Texture2D (PNG decoded), or a Sprite over the
//                               whole texture with pivot (0.5, 0.5)
//   Scene entries            -> none: opening a bundle makes its scenes
//                               loadable by entry name through SceneManager
// A DataAsset entry also reads as any registered data type (RegisterDataType):
// the type's factory makes the typed asset from the entry's JSON.
// Asking for Object (or Asset) takes the entry's own kind. Each object is
// made once per bundle and kept with it: asking again gives the same object
// while it lives. Unloading the bundle with unloadAllLoadedObjects destroys
// every object made from it. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Object.h"
#include "engine/Serializer.h"

namespace engine {

class AssetBundle;

class BundleAssets {
 public:
  // AssetBundle::LoadFromFile, and the bundle's scene entries registered as
  // scenes of the same name (while an engine runs).
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, uint64_t offset,
                                                   std::string* error = nullptr);
  // The same for AssetBundle::LoadFromMemory (which takes and later zeroes the bytes).
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, uint64_t offset = 0,
                                                     std::string* error = nullptr);

  // Null when the bundle is closed, has no entry of that name that reads as
  // the type, or the entry's bytes do not decode (logged).
  static Object* LoadAsset(const std::shared_ptr<AssetBundle>& bundle, std::string_view name, std::type_index type);
  template <typename T>
  static T* LoadAsset(const std::shared_ptr<AssetBundle>& bundle, std::string_view name) {
    return static_cast<T*>(LoadAsset(bundle, name, typeid(T)));
  }
  // Every entry (by name, in index order) that reads as the type.
  static std::vector<Object*> LoadAllAssets(const std::shared_ptr<AssetBundle>& bundle, std::type_index type);

  // Closes the bundle; with unloadAllLoadedObjects the objects made from it are destroyed now.
  static void Unload(const std::shared_ptr<AssetBundle>& bundle, bool unloadAllLoadedObjects);
  // Live objects made from the bundle.
  static size_t LoadedObjectCount(const std::shared_ptr<AssetBundle>& bundle);

  // The type a name stands for in data ("TextAsset", "DataAsset", "Template",
  // "Texture2D", "Sprite", "Shader", "ComputeShader", "ShaderVariantCollection",
  // "Material", "Mesh", "VideoClip";
  // "", "Object" and "Asset" for any). None for other names.
  static std::optional<std::type_index> TypeByName(std::string_view name);

  // A typed data asset: `name` stands for `type` in data and in TypeByName,
  // and a DataAsset entry asked for as `type` is made by `make` from its JSON
  // (null when the data does not fit, which the factory logs). The made
  // object belongs to the bundle like the others. Registering a name again
  // replaces its factory. Main thread, at start-up.
  using DataTypeFactory = std::function<Object*(const std::string& entryName, const Json& data)>;
  static void RegisterDataType(std::string name, std::type_index type, DataTypeFactory make);

  // Forgets the records of bundles that no longer exist; returns how many.
  static size_t Prune();
};

}  // namespace engine
