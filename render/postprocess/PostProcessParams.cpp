/*
 * Carries effect settings between live effects and a preset that keeps most values as text. Apple
 * finds the record for each effect by Title and lets SetValue choose a parser by the kind of the
 * field; Save goes the other way through GetValue. The parsers throw on bad text, and both loops
 * catch that per property and log it, so one bad entry does not stop the rest. The Transfer
 * methods, FromJson and ToJson pass the same records through the engine's serializer.
 */
#include "render/postprocess/PostProcessParams.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "core/DataRecord.h"
#include "engine/Log.h"
#include "render/postprocess/PostProcessHandle.h"

namespace {

using Kind = PostProcessField::Kind;

// Returns a view into the caller's text, which must outlive it. The casts matter because
// std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Case is ignored, so the "True" and "False" written by GetValue read back.
bool ParseBool(std::string_view text) {
  const std::string_view t = Trim(text);
  if (EqualsIgnoreCase(t, "true")) return true;
  if (EqualsIgnoreCase(t, "false")) return false;
  throw std::invalid_argument(fmt::format("String '{}' was not recognized as a valid Boolean.", text));
}

// std::from_chars ignores the locale, so the decimal separator is a point everywhere. It does not
// accept a leading plus, which is why that is stripped first. The whole text must be used up:
// "1.5" read as int stops at the point and throws instead of giving 1.
template <typename T>
T ParseNumber(std::string_view text) {
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec == std::errc::result_out_of_range) {
    throw std::out_of_range(fmt::format("'{}' is out of range.", text));
  }
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    throw std::invalid_argument(fmt::format("Input string '{}' was not in a correct format.", text));
  }
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex digits of length 3, 4 (one digit a channel) or 6, 8 (two); alpha
// stays as given when the text has none.
bool ParseHexColor(std::string_view hex, engine::Color32& out) {
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
  // All digits are checked before anything is written, so a failed parse leaves out unchanged.
  for (char c : hex) {
    if (HexDigit(c) < 0) return false;
  }
  const bool shortForm = hex.size() <= 4;
  const size_t channels = shortForm ? hex.size() : hex.size() / 2;
  uint8_t values[4] = {out.r, out.g, out.b, out.a};
  for (size_t i = 0; i < channels; ++i) {
    // Multiplying by 17 doubles a single digit: "8" becomes 8 * 17 = 136, the same as "88", and
    // "F" becomes 255. In the long form "A5" gives 10 * 16 + 5 = 165.
    values[i] = shortForm ? static_cast<uint8_t>(HexDigit(hex[i]) * 17)
                          : static_cast<uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
  }
  out = {values[0], values[1], values[2], values[3]};
  return true;
}

// HTML colour notation ("#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour
// name), and the six bare digits a saved preset holds; from opaque black.
engine::Color ParseHtmlColor(std::string_view text) {
  static const std::map<std::string_view, uint32_t> kNames = {
      {"red", 0xFF0000},    {"cyan", 0x00FFFF},   {"blue", 0x0000FF},      {"darkblue", 0x0000A0},
      {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
      {"fuchsia", 0xFF00FF}, {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},    {"grey", 0x808080},
      {"gray", 0x808080},   {"black", 0x000000},  {"orange", 0xFFA500},    {"brown", 0xA52A2A},
      {"maroon", 0x800000}, {"green", 0x008000},  {"olive", 0x808000},     {"navy", 0x000080},
      {"teal", 0x008080},   {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF}};
  engine::Color32 c{0, 0, 0, 255};
  const std::string_view t = Trim(text);
  // Text with a '#' is tried as hex only and goes straight to the throw when that fails. Without
  // it, only six digits count as hex; anything else is looked up as a name, ignoring case.
  if (!t.empty() && t.front() == '#') {
    if (ParseHexColor(t.substr(1), c)) return c;
  } else if (t.size() == 6 && ParseHexColor(t, c)) {
    return c;
  } else {
    std::string lower(t);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (auto it = kNames.find(lower); it != kNames.end()) {
      // Unpacks 0xRRGGBB by keeping the low byte of each shift: orange, 0xFFA500, gives 255, 165,
      // 0.
      const uint32_t rgb = it->second;
      return engine::Color32{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb), 255};
    }
  }
  throw std::invalid_argument(fmt::format("'{}' is not an HTML colour.", text));
}

// Names must match in case, unlike booleans and colour names.
int ParseEnum(const PostProcessField& field, std::string_view text) {
  const std::string_view t = Trim(text);
  for (const auto& [name, value] : field.enumNames) {
    if (name == t) return value;
  }
  throw std::invalid_argument(fmt::format("Requested value '{}' was not found.", text));
}

// When several names share a value, the first one listed is written.
std::string EnumText(const PostProcessField& field, int value) {
  for (const auto& [name, v] : field.enumNames) {
    if (v == value) return name;
  }
  return std::to_string(value);
}

// The text the preset log and its lines name an effect by.
std::string EffectText(const IPostProcess& effect) { return effect.Name(); }

}  // namespace

// Reads the "(x, y, z, w)" form that GetValue writes. The first and last characters are dropped as
// the brackets, so "(1, 2, 3, 4)" leaves "1, 2, 3, 4"; the blanks after the commas are trimmed by
// ParseNumber.
engine::Vector4 PostProcessParams::PPProperty::ParseVector4(const std::string& text) {
  if (text.size() < 2) throw std::invalid_argument(fmt::format("'{}' is not a vector.", text));
  const std::string_view inner = std::string_view(text).substr(1, text.size() - 2);
  float parts[4] = {};
  size_t count = 0;
  size_t start = 0;
  while (true) {
    const size_t comma = inner.find(',', start);
    const std::string_view part = inner.substr(start, comma == std::string_view::npos ? inner.npos : comma - start);
    // Checked before the store, so a fifth component throws instead of writing past the end of
    // parts.
    if (count == 4) throw std::invalid_argument(fmt::format("'{}' has more than four components.", text));
    parts[count++] = ParseNumber<float>(part);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count != 4) throw std::invalid_argument(fmt::format("'{}' has fewer than four components.", text));
  return {parts[0], parts[1], parts[2], parts[3]};
}

void PostProcessParams::PPProperty::SetValue(IPostProcess& effect) const {
  const PostProcessField* field = effect.FindField(Key);
  if (!field) throw std::invalid_argument(fmt::format("no public field named '{}'", Key));
  if (IsObj) {
    // An empty object reference leaves the effect's field as it is.
    if (engine::Object* object = Obj.Get()) field->set(effect, PostProcessField::Value(std::in_place_type<engine::Object*>, object));
    return;
  }
  // A curve is handed over even when AniCurve holds none, whereas a missing Value below changes
  // nothing.
  if (field->kind == Kind::Curve) {
    field->set(effect, AniCurve);
    return;
  }
  if (!Value) return;
  const std::string& v = *Value;
  switch (field->kind) {
    case Kind::Text:
      field->set(effect, v);
      return;
    case Kind::Bool:
      field->set(effect, ParseBool(v));
      return;
    case Kind::Color:
      field->set(effect, ParseHtmlColor(v));
      return;
    case Kind::Int:
      field->set(effect, ParseNumber<int>(v));
      return;
    case Kind::Enum:
      field->set(effect, ParseEnum(*field, v));
      return;
    case Kind::Float:
      field->set(effect, ParseNumber<float>(v));
      return;
    case Kind::Vector4:
      field->set(effect, ParseVector4(v));
      return;
    // An Object field lands here when its record has a Value but is not marked IsObj.
    default:
      throw std::invalid_argument("Type not support!");
  }
}

// Stores the field in the member that SetValue reads for the same kind: Obj, AniCurve or Value.
// The effect must hand out the variant alternative that belongs to its kind, because std::get
// throws on any other; Save catches that.
void PostProcessParams::PPProperty::GetValue(const IPostProcess& effect) {
  const PostProcessField* field = effect.FindField(Key);
  if (!field) throw std::invalid_argument(fmt::format("no public field named '{}'", Key));
  const PostProcessField::Value value = field->get(effect);
  switch (field->kind) {
    case Kind::Object:
      IsObj = true;
      Obj = std::get<engine::Object*>(value);
      return;
    case Kind::Curve:
      AniCurve = std::get<std::optional<engine::AnimationCurve>>(value);
      return;
    case Kind::Color: {
      const engine::Color32 c = std::get<engine::Color>(value);
      // Written without '#', the bare six-digit form ParseHtmlColor accepts: 255, 165, 0 becomes
      // "FFA500".
      Value = fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
      return;
    }
    case Kind::Bool:
      Value = std::get<bool>(value) ? "True" : "False";
      return;
    case Kind::Int:
      Value = std::to_string(std::get<int>(value));
      return;
    case Kind::Enum:
      Value = EnumText(*field, std::get<int>(value));
      return;
    case Kind::Float:
      // fmt's default float format is the shortest text that reads back to the same value, so 0.1f
      // is saved as "0.1".
      Value = fmt::format("{}", std::get<float>(value));
      return;
    case Kind::Vector4: {
      const engine::Vector4& q = std::get<engine::Vector4>(value);
      Value = fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
      return;
    }
    default:
      Value = std::get<std::string>(value);
      return;
  }
}

// Applies the preset to the effects already in the handle's list; it adds none, and a record
// without a matching effect is ignored.
void PostProcessParams::Apple(PostProcessHandle* handle) const {
  if (!handle || m_datas.empty()) return;
  std::map<std::string, size_t> byName;
  std::set<std::string> reported;
  for (size_t i = 0; i < m_datas.size(); ++i) {
    const std::string& name = m_datas[i].Name;
    // emplace keeps the index already stored, so the first record of a name wins. The reported set
    // limits the warning to one per name: three records of the same name give one line.
    if (byName.emplace(name, i).second) continue;
    if (reported.insert(name).second) {
      engine::Debug::LogWarning(fmt::format("PostProcessParams '{}': entry {} repeated, the first one applies",
                                            Name(), name));
    }
  }
  // Walks a copy of the list, so that a change to it while fields are being set cannot invalidate
  // the loop.
  for (const auto& e : std::vector(handle->EffectList)) {
    IPostProcess* effect = e.Get();
    if (!effect) continue;
    auto it = byName.find(effect->Title);
    // An effect without a record keeps its switch and its values.
    if (it == byName.end()) continue;
    const PPData& data = m_datas[it->second];
    if (effect->Enable != data.Enable) effect->Enable = data.Enable;
    for (const PPProperty& property : data.Propertys) {
      try {
        property.SetValue(*effect);
      } catch (const std::exception& ex) {
        engine::Debug::LogError(EffectText(*effect) + "," + property.Key + "," + ex.what());
      }
    }
  }
}

// Replaces the whole preset with the handle's present state, in list order. A null handle leaves
// the old records in place.
void PostProcessParams::Save(PostProcessHandle* handle) {
  if (!handle) return;
  m_datas.clear();
  for (const auto& e : handle->EffectList) {
    const IPostProcess* effect = e.Get();
    if (!effect) continue;
    PPData data;
    data.Name = effect->Title;
    data.Enable = effect->Enable;
    for (const std::string& key : effect->Propertys) {
      PPProperty property;
      property.Key = key;
      try {
        property.GetValue(*effect);
      } catch (const std::exception& ex) {
        engine::Debug::LogError(EffectText(*effect) + "," + key + "," + ex.what());
      }
      // Reached after a failed read too, so the key stays in the record.
      data.Propertys.push_back(std::move(property));
    }
    m_datas.push_back(std::move(data));
  }
}

// The first match decides, as in Apple. An unknown title gives false, the same answer as a
// switched-off effect.
bool PostProcessParams::GetEffectEnable(const std::string& title) const {
  for (const PPData& data : m_datas) {
    if (data.Name == title) return data.Enable;
  }
  return false;
}

namespace {

// An optional value: absent or null is none.
template <typename T>
void TransferOptional(engine::Serializer& s, std::string_view key, std::optional<T>& value) {
  // An empty optional writes no key at all, which the reading branch takes as none.
  if (s.IsWriting()) {
    if (value) s.Field(key, *value);
    return;
  }
  auto it = s.Node().find(key);
  if (it == s.Node().end() || it->is_null()) return;
  // Decoded into a temporary, so a malformed field only logs a warning and the value keeps what it
  // had.
  T read{};
  if (engine::JsonCodec<T>::Decode(*it, read)) {
    value = std::move(read);
  } else {
    engine::Debug::LogWarning(fmt::format("PostProcessParams: malformed field {}", key));
  }
}

}  // namespace

void PostProcessParams::PPProperty::Transfer(engine::Serializer& s) {
  s.Field("Key", Key);
  TransferOptional(s, "Value", Value);
  s.Field("IsObj", IsObj);
  s.Field("Obj", Obj);
  TransferOptional(s, "AniCurve", AniCurve);
}

void PostProcessParams::PPData::Transfer(engine::Serializer& s) {
  s.Field("Name", Name);
  s.Field("Enable", Enable);
  s.Field("Propertys", Propertys);
}

PostProcessParams* PostProcessParams::FromJson(const std::string& name, const engine::Json& data) {
  auto* params = engine::Asset::Create<PostProcessParams>(name);
  // Input that is not a JSON object yields a preset with no records read, which Apple then
  // ignores.
  if (!data.is_object()) return params;
  // The serializer works on a node it can modify, so the const input is copied first.
  engine::Json node = data;
  engine::ReferenceTable refs;
  engine::Serializer s(engine::Serializer::Mode::Read, node, refs);
  s.Field("m_datas", params->m_datas);
  return params;
}

engine::Json PostProcessParams::ToJson() const {
  engine::Json node = engine::Json::object();
  engine::ReferenceTable refs;
  engine::Serializer s(engine::Serializer::Mode::Write, node, refs);
  // Transfer serves both reading and writing and is therefore not const; the copy lets this const
  // method use it.
  std::vector<PPData> datas = m_datas;
  s.Field("m_datas", datas);
  return node;
}
