#include "engine/BundleAssets.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/Asset.h"
#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/ObjectTree.h"
#include "engine/Scene.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/video/VideoClip.h"

namespace engine {
namespace {

// What an entry becomes.
enum class Kind {
  Any, Text, Data, Template, Texture, Sprite, Shader, Compute, Variants, Material, Mesh, VideoClip, Typed, Unknown
};

struct DataType {
  std::string name;
  std::type_index type;
  BundleAssets::DataTypeFactory make;
};

std::vector<DataType>& DataTypes() {
  static std::vector<DataType> types;
  return types;
}

const DataType* FindDataType(std::type_index type) {
  for (const DataType& t : DataTypes()) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

Kind RequestedKind(std::type_index type) {
  if (type == typeid(Object) || type == typeid(Asset)) return Kind::Any;
  if (type == typeid(TextAsset)) return Kind::Text;
  if (type == typeid(DataAsset)) return Kind::Data;
  if (type == typeid(Template)) return Kind::Template;
  if (type == typeid(Texture2D)) return Kind::Texture;
  if (type == typeid(Sprite)) return Kind::Sprite;
  if (type == typeid(Shader)) return Kind::Shader;
  if (type == typeid(ComputeShader)) return Kind::Compute;
  if (type == typeid(ShaderVariantCollection)) return Kind::Variants;
  if (type == typeid(Material)) return Kind::Material;
  if (type == typeid(Mesh)) return Kind::Mesh;
  if (type == typeid(VideoClip)) return Kind::VideoClip;
  if (FindDataType(type)) return Kind::Typed;
  return Kind::Unknown;
}

// The objects made from one bundle, by entry name and kind.
struct Record {
  std::weak_ptr<AssetBundle> bundle;
  std::map<std::pair<std::string, Kind>, Ref<Object>, std::less<>> objects;
};

std::unordered_map<const AssetBundle*, Record>& Records() {
  static std::unordered_map<const AssetBundle*, Record> records;
  return records;
}

Record& RecordOf(const std::shared_ptr<AssetBundle>& bundle) {
  Record& r = Records()[bundle.get()];
  // A record left by a bundle that lived at the same address belongs to nobody now.
  if (r.bundle.lock() != bundle) r = Record{bundle, {}};
  return r;
}

std::optional<Json> ParseJson(const AssetBundleEntry& entry, const std::vector<uint8_t>& bytes) {
  Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded()) {
    Debug::LogError(fmt::format("bundle asset '{}' ({}) is not valid JSON", entry.name, AssetTypeName(entry.type)));
    return std::nullopt;
  }
  return doc;
}

// The kind a data asset's JSON describes.
Kind DataKind(const Json& doc) {
  if (Shader::IsDescription(doc)) return Kind::Shader;
  if (ComputeShader::IsDescription(doc)) return Kind::Compute;
  if (ShaderVariantCollection::IsDescription(doc)) return Kind::Variants;
  if (Material::IsDescription(doc)) return Kind::Material;
  if (doc.is_object() && doc.value("kind", std::string()) == "Mesh") return Kind::Mesh;
  if (VideoClip::IsDescription(doc)) return Kind::VideoClip;
  return Kind::Data;
}

// {"kind": "Mesh", "vertices": [[x, y, z], ...], "uv": [[u, v], ...], "triangles": [0, 1, 2, ...]};
// null (logged) when an array is malformed.
Mesh* MeshFromJson(const std::string& name, const Json& doc) {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  const auto number = [](const Json& v) { return v.is_number(); };
  for (const Json& v : doc.value("vertices", Json::array())) {
    if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), number)) return nullptr;
    vertices.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  }
  for (const Json& v : doc.value("uv", Json::array())) {
    if (!v.is_array() || v.size() != 2 || !std::all_of(v.begin(), v.end(), number)) return nullptr;
    uv.emplace_back(v[0].get<float>(), v[1].get<float>());
  }
  for (const Json& v : doc.value("triangles", Json::array())) {
    if (!v.is_number_integer()) return nullptr;
    triangles.push_back(v.get<int>());
  }
  auto* mesh = new Mesh(name);
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(std::move(uv));
  if (!triangles.empty() && !mesh->SetTriangles(std::move(triangles))) {
    Object::DestroyImmediate(mesh);
    return nullptr;
  }
  mesh->RecalculateBounds();
  return mesh;
}

Object* Cached(Record& r, const std::string& name, Kind kind) {
  auto it = r.objects.find(std::make_pair(name, kind));
  return it == r.objects.end() ? nullptr : it->second.Get();
}

Object* Keep(Record& r, const std::string& name, Kind kind, Object* object) {
  if (object) r.objects[std::make_pair(name, kind)] = Ref<Object>(object);
  return object;
}

// The object of one entry as `want`; null when the entry does not read as it.
Object* FromEntry(const std::shared_ptr<AssetBundle>& bundle, Record& r, const AssetBundleEntry& entry, Kind want) {
  switch (entry.type) {
    case AssetType::Bytes:
    case AssetType::Text: {
      if (want == Kind::VideoClip && entry.type == AssetType::Bytes) {
        // An encoded clip: its bytes, opened by the installed decoder.
        if (Object* o = Cached(r, entry.name, Kind::VideoClip)) return o;
        auto bytes = bundle->Read(entry);
        if (!bytes) return nullptr;
        return Keep(r, entry.name, Kind::VideoClip, VideoClip::FromBytes(entry.name, std::move(*bytes)));
      }
      if (want != Kind::Any && want != Kind::Text) return nullptr;
      if (Object* o = Cached(r, entry.name, Kind::Text)) return o;
      auto bytes = bundle->Read(entry);
      if (!bytes) return nullptr;
      return Keep(r, entry.name, Kind::Text,
                  Asset::Create<TextAsset>(entry.name, std::string(bytes->begin(), bytes->end())));
    }
    case AssetType::DataAsset: {
      if (want != Kind::Any && want != Kind::Data && want != Kind::Shader && want != Kind::Compute &&
          want != Kind::Variants && want != Kind::Material && want != Kind::Mesh && want != Kind::VideoClip) {
        return nullptr;
      }
      if (want != Kind::Any) {
        if (Object* o = Cached(r, entry.name, want)) return o;
      }
      auto bytes = bundle->Read(entry);
      if (!bytes) return nullptr;
      auto doc = ParseJson(entry, *bytes);
      if (!doc) return nullptr;
      const Kind described = DataKind(*doc);
      const Kind kind = want == Kind::Any ? described : want;
      if (kind != Kind::Data && kind != described) return nullptr;
      if (Object* o = Cached(r, entry.name, kind)) return o;
      Object* made = nullptr;
      switch (kind) {
        case Kind::Shader: made = Shader::FromJson(*doc); break;
        case Kind::Compute: made = ComputeShader::FromJson(*doc); break;
        case Kind::Variants: made = ShaderVariantCollection::FromJson(entry.name, *doc); break;
        case Kind::Material: made = Material::FromJson(entry.name, *doc); break;
        case Kind::Mesh:
          made = MeshFromJson(entry.name, *doc);
          if (!made) Debug::LogError(fmt::format("mesh '{}' is not a valid mesh description", entry.name));
          break;
        case Kind::VideoClip: made = VideoClip::FromJson(entry.name, *doc); break;
        default: made = Asset::Create<DataAsset>(entry.name, std::move(*doc)); break;
      }
      return Keep(r, entry.name, kind, made);
    }
    case AssetType::Template: {
      if (want != Kind::Any && want != Kind::Template) return nullptr;
      if (Object* o = Cached(r, entry.name, Kind::Template)) return o;
      auto bytes = bundle->Read(entry);
      if (!bytes) return nullptr;
      auto doc = ParseJson(entry, *bytes);
      if (!doc) return nullptr;
      if (!doc->is_object()) {
        Debug::LogError(fmt::format("template '{}' is not an object tree", entry.name));
        return nullptr;
      }
      return Keep(r, entry.name, Kind::Template, Asset::Create<Template>(entry.name, std::move(*doc)));
    }
    case AssetType::Texture: {
      if (want != Kind::Any && want != Kind::Texture && want != Kind::Sprite) return nullptr;
      const Kind kind = want == Kind::Sprite ? Kind::Sprite : Kind::Texture;
      if (Object* o = Cached(r, entry.name, kind)) return o;
      auto* texture = static_cast<Texture2D*>(Cached(r, entry.name, Kind::Texture));
      if (!texture) {
        auto bytes = bundle->Read(entry);
        if (!bytes) return nullptr;
        texture = Texture2D::Create(1, 1, TextureFormat::RGBA32, entry.name);
        if (!texture->LoadImage(*bytes, true)) {
          Debug::LogError(fmt::format("texture '{}' is not a valid PNG image", entry.name));
          Object::DestroyImmediate(texture);
          return nullptr;
        }
        Keep(r, entry.name, Kind::Texture, texture);
      }
      if (kind == Kind::Texture) return texture;
      Sprite* sprite = Sprite::Create(
          texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
          Vector2(0.5f, 0.5f));
      if (sprite) sprite->SetName(entry.name);
      return Keep(r, entry.name, Kind::Sprite, sprite);
    }
    case AssetType::Scene:
      return nullptr;
  }
  return nullptr;
}

void RegisterScenes(const std::shared_ptr<AssetBundle>& bundle) {
  if (!Engine::Current()) return;
  for (const AssetBundleEntry& entry : bundle->Entries()) {
    if (entry.type != AssetType::Scene) continue;
    std::weak_ptr<AssetBundle> weak = bundle;
    SceneManager::RegisterScene(entry.name, [weak, name = entry.name](Scene&) {
      std::shared_ptr<AssetBundle> owner = weak.lock();
      auto bytes = owner ? owner->LoadAsset(name, AssetType::Scene) : std::nullopt;
      if (!bytes) {
        Debug::LogError(fmt::format("scene '{}': its bundle has been unloaded", name));
        return;
      }
      Json doc = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
      if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError(fmt::format("scene '{}' is not a valid scene description", name));
        return;
      }
      BuildSceneFromJson(doc);
    });
  }
}

// A DataAsset entry read as a registered type, kept under the entry's name
// and the type's name.
Object* FromTypedEntry(const std::shared_ptr<AssetBundle>& bundle, Record& r, const AssetBundleEntry& entry,
                       const DataType& type) {
  if (entry.type != AssetType::DataAsset) return nullptr;
  const std::string key = entry.name + '\n' + type.name;
  if (Object* o = Cached(r, key, Kind::Typed)) return o;
  auto bytes = bundle->Read(entry);
  if (!bytes) return nullptr;
  auto doc = ParseJson(entry, *bytes);
  if (!doc || DataKind(*doc) != Kind::Data) return nullptr;
  return Keep(r, key, Kind::Typed, type.make ? type.make(entry.name, *doc) : nullptr);
}

}  // namespace

void BundleAssets::RegisterDataType(std::string name, std::type_index type, DataTypeFactory make) {
  for (DataType& t : DataTypes()) {
    if (t.name == name) {
      t.type = type;
      t.make = std::move(make);
      return;
    }
  }
  DataTypes().push_back(DataType{std::move(name), type, std::move(make)});
}

std::shared_ptr<AssetBundle> BundleAssets::LoadFromFile(const std::string& path, uint64_t offset, std::string* error) {
  std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(path, offset, error);
  if (bundle) RegisterScenes(bundle);
  return bundle;
}

std::shared_ptr<AssetBundle> BundleAssets::LoadFromMemory(std::vector<uint8_t> bytes, uint64_t offset,
                                                          std::string* error) {
  std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromMemory(std::move(bytes), offset, error);
  if (bundle) RegisterScenes(bundle);
  return bundle;
}

Object* BundleAssets::LoadAsset(const std::shared_ptr<AssetBundle>& bundle, std::string_view name,
                                std::type_index type) {
  if (!bundle || !bundle->IsLoaded()) return nullptr;
  const Kind want = RequestedKind(type);
  if (want == Kind::Unknown) return nullptr;
  Record& r = RecordOf(bundle);
  const DataType* typed = want == Kind::Typed ? FindDataType(type) : nullptr;
  for (const AssetBundleEntry& entry : bundle->Entries()) {
    if (entry.name != name) continue;
    if (Object* o = typed ? FromTypedEntry(bundle, r, entry, *typed) : FromEntry(bundle, r, entry, want)) return o;
  }
  return nullptr;
}

std::vector<Object*> BundleAssets::LoadAllAssets(const std::shared_ptr<AssetBundle>& bundle, std::type_index type) {
  std::vector<Object*> out;
  if (!bundle || !bundle->IsLoaded()) return out;
  const std::vector<AssetBundleEntry>& entries = bundle->Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && entries[i - 1].name == entries[i].name) continue;  // entries are sorted by name
    if (Object* o = LoadAsset(bundle, entries[i].name, type)) out.push_back(o);
  }
  return out;
}

void BundleAssets::Unload(const std::shared_ptr<AssetBundle>& bundle, bool unloadAllLoadedObjects) {
  if (!bundle) return;
  auto& records = Records();
  auto it = records.find(bundle.get());
  if (it != records.end()) {
    Record record = std::move(it->second);
    records.erase(it);
    if (unloadAllLoadedObjects && record.bundle.lock() == bundle) {
      for (auto& [key, ref] : record.objects) {
        if (Object* o = ref.Get()) Object::DestroyImmediate(o);
      }
    }
  }
  bundle->Unload(unloadAllLoadedObjects);
}

size_t BundleAssets::LoadedObjectCount(const std::shared_ptr<AssetBundle>& bundle) {
  auto it = Records().find(bundle.get());
  if (it == Records().end() || it->second.bundle.lock() != bundle) return 0;
  size_t n = 0;
  for (const auto& [key, ref] : it->second.objects) n += ref.Get() ? 1 : 0;
  return n;
}

std::optional<std::type_index> BundleAssets::TypeByName(std::string_view name) {
  static const std::pair<std::string_view, std::type_index> kTypes[] = {
      {"", typeid(Object)},
      {"Object", typeid(Object)},
      {"Asset", typeid(Object)},
      {"TextAsset", typeid(TextAsset)},
      {"DataAsset", typeid(DataAsset)},
      {"Template", typeid(Template)},
      {"Texture2D", typeid(Texture2D)},
      {"Sprite", typeid(Sprite)},
      {"Shader", typeid(Shader)},
      {"ComputeShader", typeid(ComputeShader)},
      {"ShaderVariantCollection", typeid(ShaderVariantCollection)},
      {"Material", typeid(Material)},
      {"Mesh", typeid(Mesh)},
      {"VideoClip", typeid(VideoClip)},
  };
  for (const auto& [n, t] : kTypes) {
    if (n == name) return t;
  }
  for (const DataType& t : DataTypes()) {
    if (t.name == name) return t.type;
  }
  return std::nullopt;
}

size_t BundleAssets::Prune() {
  return std::erase_if(Records(), [](const auto& e) { return e.second.bundle.expired(); });
}

}  // namespace engine
