/*
 * Gives effects their default behaviour and carries them to and from JSON. A table of registered
 * types maps a name to a factory and a C++ type: FromJson goes from name to new effect, ToJson
 * from the effect's type back to the name. Both run TransferFields, which handles the common
 * members itself and the rest through the accessors in Fields(), so one routine serves reading and
 * writing.
 */
#include "render/postprocess/IPostProcess.h"

#include <exception>
#include <optional>

#include <fmt/format.h>

#include "engine/Log.h"

void IPostProcess::OnRenderHandle(engine::RenderTexture*& /*source*/, engine::RenderTexture*& /*target*/,
                                  engine::RenderTexture*& /*depth*/, int& count) {
  ++count;
}

std::string IPostProcess::GUIMessage() { return Title + ":" + (Enable ? "True" : "False"); }

void IPostProcess::DoEnable(PostProcessHandle* /*handle*/) { Enable = true; }

void IPostProcess::DoDisable() { Enable = false; }

void IPostProcess::ReSize(const engine::Resolution& /*resolution*/) {}

const std::vector<PostProcessField>& IPostProcess::Fields() const {
  static const std::vector<PostProcessField> kNone;
  return kNone;
}

const PostProcessField* IPostProcess::FindField(const std::string& name) const {
  for (const PostProcessField& f : Fields()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

namespace {

// The name and make serve FromJson; info lets ToJson recognise an effect by its dynamic type.
struct EffectType {
  std::string name;
  const std::type_info* info;
  std::function<IPostProcess*()> make;
};

// A function-local static is built on first use, so types may register during static
// initialisation, whatever order the source files are initialised in.
std::vector<EffectType>& EffectTypes() {
  static std::vector<EffectType> types;
  return types;
}

using Kind = PostProcessField::Kind;

// One field of the table through the serializer, in either direction: the
// value travels as its JSON form (colours and vectors as number arrays,
// enums as their value or their name, objects as asset references).
template <typename T>
void TransferAs(engine::Serializer& s, IPostProcess& effect, const PostProcessField& field) {
  // The current value is fetched in both directions: writing stores it, and reading uses it as the
  // starting value.
  T value = std::get<T>(field.get(effect));
  s.Field(field.name, value);
  if (s.IsReading()) field.set(effect, PostProcessField::Value(std::in_place_type<T>, value));
}

void TransferEnum(engine::Serializer& s, IPostProcess& effect, const PostProcessField& field) {
  int value = std::get<int>(field.get(effect));
  if (s.IsReading()) {
    const engine::Json& j = s.Node()[field.name];
    // With names Low = 0 and High = 2, the text "High" sets 2. A text matching no name leaves the
    // field as it was, and the return keeps it from being read as a number.
    if (j.is_string()) {
      for (const auto& [name, v] : field.enumNames) {
        if (name == j.get<std::string>()) field.set(effect, v);
      }
      return;
    }
  }
  s.Field(field.name, value);
  if (s.IsReading()) field.set(effect, value);
}

void TransferObject(engine::Serializer& s, IPostProcess& effect, const PostProcessField& field) {
  engine::Ref<engine::Object> value(std::get<engine::Object*>(field.get(effect)));
  s.Field(field.name, value);
  if (s.IsReading()) field.set(effect, PostProcessField::Value(std::in_place_type<engine::Object*>, value.Get()));
}

void TransferCurve(engine::Serializer& s, IPostProcess& effect, const PostProcessField& field) {
  std::optional<engine::AnimationCurve> value = std::get<std::optional<engine::AnimationCurve>>(field.get(effect));
  // A missing curve writes no key at all, so reading the data back leaves the field with what Init
  // gave it.
  if (s.IsWriting()) {
    if (value) s.Field(field.name, *value);
    return;
  }
  engine::AnimationCurve curve = value.value_or(engine::AnimationCurve());
  s.Field(field.name, curve);
  field.set(effect, std::optional<engine::AnimationCurve>(std::move(curve)));
}

void TransferField(engine::Serializer& s, IPostProcess& effect, const PostProcessField& field) {
  switch (field.kind) {
    case Kind::Text: TransferAs<std::string>(s, effect, field); break;
    case Kind::Bool: TransferAs<bool>(s, effect, field); break;
    case Kind::Color: TransferAs<engine::Color>(s, effect, field); break;
    case Kind::Int: TransferAs<int>(s, effect, field); break;
    case Kind::Enum: TransferEnum(s, effect, field); break;
    case Kind::Float: TransferAs<float>(s, effect, field); break;
    case Kind::Vector4: TransferAs<engine::Vector4>(s, effect, field); break;
    case Kind::Object: TransferObject(s, effect, field); break;
    case Kind::Curve: TransferCurve(s, effect, field); break;
    // Such fields have no JSON form here and are passed over in both directions.
    case Kind::Other: break;
  }
}

void TransferFields(engine::Serializer& s, IPostProcess& effect) {
  s.Field("Title", effect.Title);
  s.Field("Enable", effect.Enable);
  s.Field("Display", effect.Display);
  s.Field("Weight", effect.Weight);
  s.Field("Propertys", effect.Propertys);
  for (const PostProcessField& field : effect.Fields()) {
    // A field needs a getter even for reading, since the transfer starts from the current value.
    // When reading, it also needs a setter and a key in the data; an absent key leaves the field
    // untouched.
    if (!field.get || (s.IsReading() && (!field.set || !s.Node().contains(field.name)))) continue;
    try {
      TransferField(s, effect, field);
    } catch (const std::exception& ex) {
      // A setter refusing the value (an object of another type): the field keeps its own.
      engine::Debug::LogWarning(fmt::format("post-process effect '{}': {}: {}", effect.Name(), field.name, ex.what()));
    }
  }
}

}  // namespace

void IPostProcess::RegisterFactory(const std::string& type, const std::type_info& info,
                                   std::function<IPostProcess*()> make) {
  for (EffectType& t : EffectTypes()) {
    // Registering a name again replaces its entry, so a name occurs once in the table. Keeping the
    // address of info is sound because type_info objects live until the program ends.
    if (t.name == type) {
      t = {type, &info, std::move(make)};
      return;
    }
  }
  EffectTypes().push_back({type, &info, std::move(make)});
}

IPostProcess* IPostProcess::FromJson(const std::string& name, const engine::Json& data) {
  // Data that is not a JSON object is treated like data without a type.
  const std::string type = data.is_object() ? data.value("type", std::string()) : std::string();
  for (const EffectType& t : EffectTypes()) {
    if (t.name != type) continue;
    IPostProcess* effect = t.make();
    // Init comes before the fields are read; the other way round its defaults would overwrite the
    // data.
    effect->Init();
    // The serializer works on a node it may modify, so the caller's data is copied.
    engine::Json node = data;
    engine::ReferenceTable refs;
    engine::Serializer s(engine::Serializer::Mode::Read, node, refs);
    TransferFields(s, *effect);
    return effect;
  }
  engine::Debug::LogError(fmt::format("post-process effect '{}': unknown type '{}'", name, type));
  return nullptr;
}

engine::Json IPostProcess::ToJson() const {
  engine::Json node = engine::Json::object();
  std::string type;
  for (const EffectType& t : EffectTypes()) {
    // The match is on the exact class: an object of a class derived from a registered one does not
    // count. If a class is registered under several names, the last one is written.
    if (*t.info == typeid(*this)) type = t.name;
  }
  node["type"] = type;
  engine::ReferenceTable refs;
  engine::Serializer s(engine::Serializer::Mode::Write, node, refs);
  // Writing only reads the effect (through copies of its values).
  TransferFields(s, const_cast<IPostProcess&>(*this));
  return node;
}
