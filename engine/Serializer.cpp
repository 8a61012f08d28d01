/*
 * Converts object references to and from JSON and holds the process-wide asset resolver. Writing
 * looks the object up in the ReferenceTable, which must already hold the tree's ids, because
 * encoding never assigns one. Reading tries the forms ref, asset and obj in that order.
 */
#include "engine/Serializer.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {
namespace {
AssetResolver& Resolver() {
  static AssetResolver resolver;
  return resolver;
}
}  // namespace

void SetAssetResolver(AssetResolver resolver) { Resolver() = std::move(resolver); }

Object* ResolveAsset(std::string_view path, std::string_view type) {
  return Resolver() ? Resolver()(path, type) : nullptr;
}

// Ids start at 1, which leaves 0 free for FindId to mean "not in the table". Asking again for the
// same object returns its first id.
int ReferenceTable::IdOf(const Object* object) {
  auto [it, added] = m_ids.try_emplace(object, m_next);
  if (added) {
    m_byId[m_next] = const_cast<Object*>(object);
    ++m_next;
  }
  return it->second;
}

int ReferenceTable::FindId(const Object* object) const {
  auto it = m_ids.find(object);
  return it == m_ids.end() ? 0 : it->second;
}

Object* ReferenceTable::Resolve(int id) const {
  auto it = m_byId.find(id);
  return it == m_byId.end() ? nullptr : it->second;
}

// Null becomes JSON null, and an object with id 3 becomes {"ref": 3}.
Json Serializer::EncodeReference(const Object* object) {
  if (!object) return nullptr;
  if (int id = m_refs.FindId(object)) return Json{{"ref", id}};
  // Outside the tree being written (a clone keeps such references as they are).
  return Json{{"obj", Json::array({object->Id().index, object->Id().generation})}};
}

// False means the JSON is malformed. A well-formed reference that resolves to nothing returns true
// with a null object, so the field is then set to null instead of keeping its default.
bool Serializer::DecodeReference(const Json& j, Object*& object) {
  object = nullptr;
  if (j.is_null()) return true;
  if (!j.is_object()) return false;
  if (auto it = j.find("ref"); it != j.end()) {
    if (!it->is_number_integer()) return false;
    object = m_refs.Resolve(it->get<int>());
    return true;
  }
  if (auto it = j.find("asset"); it != j.end()) {
    const Json& path = *it;
    if (!path.is_string()) return false;
    const std::string type = j.value("type", std::string());
    object = ResolveAsset(path.get<std::string>(), type);
    return true;
  }
  if (auto it = j.find("obj"); it != j.end()) {
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_unsigned() || !(*it)[1].is_number_unsigned()) {
      return false;
    }
    object = ObjectTable::Resolve(ObjectId{(*it)[0].get<uint32_t>(), (*it)[1].get<uint32_t>()});
    return true;
  }
  return false;
}

void Serializer::ReportBadField(std::string_view key) {
  Debug::LogWarning(fmt::format("serialized field '{}' has an unexpected value; the default is kept", key));
}

}  // namespace engine
