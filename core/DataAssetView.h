// DataAssetView<T>: one typed asset made from each loaded JSON data asset, so
// that every reader of the same loaded asset shares one T (and its built
// tables). T is an engine asset with a static FromJson(name, data). The view
// forgets a T once its data asset is gone (its bundle unloaded) and destroys
// it; a reader that still needs what it took keeps that part itself.
// Main thread.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "engine/Asset.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {

template <typename T>
class DataAssetView {
 public:
  // Null for null.
  static T* Of(engine::DataAsset* asset) {
    if (!asset) return nullptr;
    Prune();
    auto& views = Views();
    auto it = views.find(asset->InstanceId());
    if (it != views.end() && it->second.source.Get() == asset) {
      if (T* made = it->second.made.Get()) return made;
    }
    T* made = T::FromJson(asset->Name(), asset->data());
    views[asset->InstanceId()] = Entry{engine::Ref<engine::DataAsset>(asset), engine::Ref<T>(made)};
    return made;
  }
  // The data asset a view was made from; null when none or gone.
  static engine::DataAsset* SourceOf(const T* made) {
    for (const auto& [id, entry] : Views()) {
      if (entry.made.Get() == made) return entry.source.Get();
    }
    return nullptr;
  }
  // Forgets every view (the process reset; the engine owns the objects).
  static void Reset() { Views().clear(); }

 private:
  struct Entry {
    engine::Ref<engine::DataAsset> source;
    engine::Ref<T> made;
  };
  static std::unordered_map<int64_t, Entry>& Views() {
    static std::unordered_map<int64_t, Entry> views;
    return views;
  }
  static void Prune() {
    auto& views = Views();
    for (auto it = views.begin(); it != views.end();) {
      if (it->second.source.Get()) {
        ++it;
        continue;
      }
      if (T* made = it->second.made.Get()) engine::Object::DestroyImmediate(made);
      it = views.erase(it);
    }
  }
};

}  // namespace Lumora::GameFramework
