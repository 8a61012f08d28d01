// Presets: values applied through the effects' field tables (text forms,
// colours, vectors, objects, curves), failures logged one by one, saving a
// running stack and reading it back.
#include <optional>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/AnimationCurve.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Texture2D.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/PostProcessParams.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdFXAA3.h"
#include "render/postprocess/effects/TdFinal.h"

namespace {

using Property = PostProcessParams::PPProperty;

// An effect with one field of every kind a preset knows.
class KindsEffect : public IPostProcess {
 public:
  // The gap before 4 keeps value and position apart: Hard is third in the list, so code that mixed
  // up the two would fail.
  enum class Mode { Off = 0, Soft = 1, Hard = 4 };
  struct Pair {
    int a = 0;
  };

  KindsEffect() : IPostProcess("KindsEffect") {}
  void Init() override {
    Title = "Kinds";
    // These names decide which fields are saved and in what order. The saving test reads the
    // entries by position, so a change here moves its indices.
    Propertys = {"label", "on", "tint", "count", "mode", "amount", "offset", "texture", "curve", "pair"};
  }
  const std::vector<PostProcessField>& Fields() const override {
    // Built once and shared by all instances. The entries hold member pointers or take the effect
    // as an argument, so none is tied to one object.
    static const std::vector<PostProcessField> kFields = [] {
      std::vector<PostProcessField> f = {
          PostProcessField::Of("label", &KindsEffect::label),
          PostProcessField::Of("on", &KindsEffect::on),
          PostProcessField::Of("tint", &KindsEffect::tint),
          PostProcessField::Of("count", &KindsEffect::count),
          PostProcessField::OfEnum("mode", &KindsEffect::mode, {{"Off", 0}, {"Soft", 1}, {"Hard", 4}}),
          PostProcessField::Of("amount", &KindsEffect::amount),
          PostProcessField::Of("offset", &KindsEffect::offset),
          PostProcessField::Of("texture", &KindsEffect::texture),
          PostProcessField::Of("curve", &KindsEffect::curve),
      };
      // Has a getter but no setter: saving gives the text "Pair(3)", and applying that text back
      // is logged as not supported.
      PostProcessField other;
      other.name = "pair";
      other.get = [](const IPostProcess& e) -> PostProcessField::Value {
        return "Pair(" + std::to_string(static_cast<const KindsEffect&>(e).pair.a) + ")";
      };
      f.push_back(other);
      return f;
    }();
    return kFields;
  }

  std::string label = "none";
  bool on = false;
  engine::Color tint{0.5f, 0.5f, 0.5f, 0.5f};
  int count = 0;
  Mode mode = Mode::Off;
  float amount = 0.0f;
  engine::Vector4 offset;
  engine::Texture2D* texture = nullptr;
  engine::AnimationCurve curve;
  Pair pair;
};

Property Text(std::string key, std::string value) {
  Property p;
  p.Key = std::move(key);
  p.Value = std::move(value);
  return p;
}

class PostProcessPresetTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    effect = engine::Asset::Create<KindsEffect>();
    effect->Init();
    auto* object = engine::GameObject::Create("Main Camera");
    // Inactive, so the manager does not start and add its own effects; its list holds just the
    // probe.
    object->SetActive(false);
    object->AddComponent<engine::Camera>();
    manager = object->AddComponent<PostProcessManager>();
    manager->EffectList.push_back(effect);
    params = engine::Asset::Create<PostProcessParams>();
  }
  // Applies one entry for the probe effect to the handle.
  void Apply(std::vector<Property> properties, bool enable = true) {
    // The entry is matched by the title "Kinds" that Init sets, whereas error messages use the
    // type name "KindsEffect".
    params->m_datas = {{"Kinds", enable, std::move(properties)}};
    params->Apple(manager);
  }

  KindsEffect* effect = nullptr;
  PostProcessManager* manager = nullptr;
  PostProcessParams* params = nullptr;
};

TEST_F(PostProcessPresetTest, PlainTextFormsApply) {
  // Covers a Boolean in mixed case, an enum by name, an exponent and spaces after the commas.
  Apply({Text("label", "glow"), Text("on", "tRuE"), Text("count", "-42"), Text("mode", "Hard"),
         Text("amount", "0.0312"), Text("offset", "(1.5, -2, 3e-3, 4)")});
  EXPECT_TRUE(effect->Enable);
  EXPECT_EQ(effect->label, "glow");
  EXPECT_TRUE(effect->on);
  EXPECT_EQ(effect->count, -42);
  EXPECT_EQ(effect->mode, KindsEffect::Mode::Hard);
  EXPECT_FLOAT_EQ(effect->amount, 0.0312f);
  EXPECT_TRUE(effect->offset == engine::Vector4(1.5f, -2.0f, 0.003f, 4.0f));
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(PostProcessPresetTest, ColoursReadHtmlNotationAndTheBareSavedDigitsFromOpaqueBlack) {
  struct Case {
    const char* text;
    // An alpha of 0 marks a text that must be refused, so a fully transparent colour cannot be
    // used as an expected result in this table.
    engine::Color32 expected;
  };
  // Short forms double each digit: "#1234" is 11, 22, 33, 44 in hex, or 17, 34, 51, 68. Without
  // the '#' six digits are accepted but "F00" is not, and seven digits are refused even with it.
  // Names ignore case.
  const Case cases[] = {{"FF0000", {255, 0, 0, 255}},   {"#FF0000", {255, 0, 0, 255}},
                        {"#f00", {255, 0, 0, 255}},     {"#00FF0080", {0, 255, 0, 128}},
                        {"#0000FF8", {0, 0, 0, 0}},     {"red", {255, 0, 0, 255}},
                        {"Lime", {0, 255, 0, 255}},     {"#1234", {17, 34, 51, 68}},
                        {"F00", {0, 0, 0, 0}},          {"GG0000", {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Reset for each case, since an accepted colour before it would otherwise hide whether a
    // refused one left the field alone.
    effect->tint = engine::Color(0.5f, 0.5f, 0.5f, 0.5f);
    m_log.Clear();
    Apply({Text("tint", c.text)});
    if (c.expected.a == 0) {  // not a colour: logged, the field kept
      EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
      EXPECT_TRUE(effect->tint.Equals(engine::Color(0.5f, 0.5f, 0.5f, 0.5f)));
    } else {
      EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
      EXPECT_EQ(static_cast<engine::Color32>(effect->tint), c.expected);
    }
  }
}

TEST_F(PostProcessPresetTest, EachFailingValueIsLoggedAndTheOthersStillApply) {
  // Nine entries, seven of them bad: an unknown name, "yes" as a Boolean, a decimal comma, an
  // unknown enum name, three numbers for a vector, a number too large for an int, and the pair.
  // The second count fails, so the 7 set earlier stays.
  Apply({Text("nothing", "1"), Text("count", "7"), Text("on", "yes"), Text("amount", "1,5"), Text("mode", "Medium"),
         Text("offset", "(1, 2, 3)"), Text("count", "99999999999"), Text("pair", "Pair(3)"), Text("label", "kept")},
        false);
  EXPECT_FALSE(effect->Enable);
  EXPECT_EQ(effect->count, 7);
  EXPECT_EQ(effect->label, "kept");
  EXPECT_FALSE(effect->on);
  const std::vector<std::string> errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 7u);
  EXPECT_EQ(errors[0], "KindsEffect,nothing,no public field named 'nothing'");
  EXPECT_EQ(errors[1], "KindsEffect,on,String 'yes' was not recognized as a valid Boolean.");
  // Tests only the start of the message, as rfind from position 0 matches nowhere else; the reason
  // after it is left open.
  EXPECT_EQ(errors[4].rfind("KindsEffect,offset,", 0), 0u);
  EXPECT_EQ(errors[6], "KindsEffect,pair,Type not support!");
}

TEST_F(PostProcessPresetTest, ObjectsAndCurvesTravelOutsideTheText) {
  auto* texture = engine::Texture2D::Create(4, 4);
  Property tex;
  tex.Key = "texture";
  // This flag says that the value is in Obj and not in the text.
  tex.IsObj = true;
  tex.Obj = texture;
  Property curve;
  curve.Key = "curve";
  curve.AniCurve = engine::AnimationCurve::Linear(0, 0, 1, 2);
  Apply({tex, curve});
  EXPECT_EQ(effect->texture, texture);
  // The line runs from 0 to 2 over one second, so its middle is 1.
  EXPECT_FLOAT_EQ(effect->curve.Evaluate(0.5f), 1.0f);

  // No object leaves the field; no curve empties it; an object of another type is refused.
  tex.Obj.Reset();
  curve.AniCurve.reset();
  Property wrong;
  wrong.Key = "texture";
  wrong.IsObj = true;
  // A material where a texture is wanted gives the one error counted below; the missing object and
  // the missing curve give none.
  wrong.Obj = engine::Material::Create(nullptr);
  Apply({tex, curve, wrong});
  EXPECT_EQ(effect->texture, texture);
  EXPECT_EQ(effect->curve.length(), 0);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
}

TEST_F(PostProcessPresetTest, AValueOfNoneLeavesThePlainFieldAlone) {
  Property none;
  // Value is left without text, which differs from an empty text: the field is skipped and nothing
  // is logged.
  none.Key = "count";
  effect->count = 5;
  Apply({none});
  EXPECT_EQ(effect->count, 5);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(PostProcessPresetTest, SavingWritesEveryNamedFieldAndApplyingReadsItBack) {
  effect->label = "a, b";
  effect->on = true;
  effect->tint = engine::Color::Red();
  effect->count = 12;
  effect->mode = KindsEffect::Mode::Soft;
  // A third has no short decimal form, and a float can need nine significant digits to survive a
  // trip through text. The exact comparisons below fail if fewer are saved.
  effect->amount = 1.0f / 3.0f;
  effect->offset = {0.1f, 1.0f / 3.0f, -2.5e-7f, 12345.678f};
  effect->texture = engine::Texture2D::Create(2, 2);
  effect->curve = engine::AnimationCurve::Linear(0, 1, 1, 0);
  effect->pair.a = 3;
  effect->Enable = true;
  params->Save(manager);
  ASSERT_EQ(params->m_datas.size(), 1u);
  const auto& data = params->m_datas[0];
  EXPECT_EQ(data.Name, "Kinds");
  EXPECT_TRUE(data.Enable);
  ASSERT_EQ(data.Propertys.size(), 10u);
  EXPECT_EQ(data.Propertys[1].Value, "True");
  // Opaque red is saved as six digits without a '#', the bare form that the colour test shows is
  // accepted.
  EXPECT_EQ(data.Propertys[2].Value, "FF0000");
  EXPECT_EQ(data.Propertys[3].Value, "12");
  EXPECT_EQ(data.Propertys[4].Value, "Soft");
  // A texture is saved as a reference with no text, so reading it back gives the same object and
  // not a copy.
  EXPECT_TRUE(data.Propertys[7].IsObj);
  EXPECT_FALSE(data.Propertys[7].Value.has_value());
  EXPECT_TRUE(data.Propertys[8].AniCurve.has_value());
  EXPECT_EQ(data.Propertys[9].Value, "Pair(3)");

  // Back onto a fresh copy of the effect: every value exact.
  auto* copy = engine::Asset::Create<KindsEffect>();
  copy->Init();
  // Replaces the first effect, so the entry lands on the copy, whose fields still hold their
  // defaults.
  manager->EffectList = {copy};
  params->Apple(manager);
  EXPECT_EQ(copy->label, "a, b");
  EXPECT_TRUE(copy->on);
  EXPECT_TRUE(copy->tint.Equals(engine::Color::Red()));
  EXPECT_EQ(copy->count, 12);
  EXPECT_EQ(copy->mode, KindsEffect::Mode::Soft);
  EXPECT_EQ(copy->amount, 1.0f / 3.0f);
  EXPECT_EQ(copy->offset.x, 0.1f);
  EXPECT_EQ(copy->offset.y, 1.0f / 3.0f);
  EXPECT_EQ(copy->offset.z, -2.5e-7f);
  EXPECT_EQ(copy->offset.w, 12345.678f);
  EXPECT_EQ(copy->texture, effect->texture);
  EXPECT_TRUE(copy->curve == effect->curve);
  EXPECT_TRUE(copy->Enable);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);  // the pair cannot be written back
}

TEST_F(PostProcessPresetTest, TheStackEffectsSaveTheirNamedParametersInOrder) {
  // The probe is removed before the start, so the thirteen saved entries all come from the
  // manager's own effects.
  manager->EffectList.clear();
  manager->gameObject()->SetActive(true);
  params->Save(manager);
  ASSERT_EQ(params->m_datas.size(), 13u);
  auto find = [&](const std::string& name) -> const PostProcessParams::PPData* {
    for (const auto& d : params->m_datas) {
      if (d.Name == name) return &d;
    }
    return nullptr;
  };
  const auto* fxaa = find("FXAA");
  ASSERT_NE(fxaa, nullptr);
  std::vector<std::string> keys;
  // An absent value is shown as "-", so it would stand out in the comparison instead of looking
  // like an empty text.
  for (const auto& p : fxaa->Propertys) keys.push_back(p.Key + "=" + p.Value.value_or("-"));
  // Numbers use their shortest form, "1" and not "1.0", and the enum is saved by name.
  EXPECT_EQ(keys, (std::vector<std::string>{"luminanceSource=Green", "contrastThreshold=0.0312",
                                            "relativeThreshold=0.063", "pointScale=1", "sharpness=1.3",
                                            "isMobile=True"}));
  const auto* bloom = find("Bloom");
  ASSERT_NE(bloom, nullptr);
  ASSERT_EQ(bloom->Propertys.size(), 4u);
  EXPECT_EQ(bloom->Propertys[0].Value, "1.5");
  const auto* final = find("Final");
  ASSERT_NE(final, nullptr);
  EXPECT_EQ(final->Propertys[2].Value, "_ColorTex");
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);

  // A preset switches bloom off and lowers its threshold at the first enable of another manager.
  auto* preset = engine::Asset::Create<PostProcessParams>();
  // The two keys differ only in the first letter's case. The lower-case one sets 0.25; the other
  // matches no field and gives the single error.
  preset->m_datas = {{"Bloom", false, {Text("threshold", "0.25"), Text("Threshold", "3")}}};
  auto* object = engine::GameObject::Create("Other Camera");
  // Inactive until the preset is assigned, because the manager applies it when it is first
  // enabled.
  object->SetActive(false);
  object->AddComponent<engine::Camera>();
  auto* other = object->AddComponent<PostProcessManager>();
  other->isNotInstance = true;
  other->m_params = preset;
  object->SetActive(true);
  TdBloom* otherBloom = other->GetEffectListPost<TdBloom>();
  EXPECT_FALSE(otherBloom->Enable);
  EXPECT_FLOAT_EQ(otherBloom->threshold, 0.25f);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);  // field names are exact
}

TEST_F(PostProcessPresetTest, ARepeatedNameAppliesTheFirstEntryAndIsLoggedOnce) {
  // Different counts show which entry was applied. The name is repeated twice, yet one warning is
  // expected.
  params->m_datas = {{"Kinds", true, {Text("count", "1")}},
                     {"Kinds", false, {Text("count", "2")}},
                     {"Kinds", false, {Text("count", "3")}}};
  params->Apple(manager);
  EXPECT_TRUE(effect->Enable);
  EXPECT_EQ(effect->count, 1);
  EXPECT_EQ(m_log.Count(engine::LogType::Warning), 1u);
  params->m_datas.clear();
  effect->count = 9;
  params->Apple(manager);  // no entries: nothing at all
  EXPECT_EQ(effect->count, 9);
}

// Called directly, a bad text throws; applied through a preset, the same kind of text ends as a
// logged error and the field keeps its value.
TEST(PostProcessVectorText, ParseVector4DropsTheBracketsAndSplitsAtCommas) {
  // Round and square brackets both work, and spaces after the commas are optional.
  EXPECT_TRUE(Property::ParseVector4("(1, 2, 3, 4)") == engine::Vector4(1, 2, 3, 4));
  EXPECT_TRUE(Property::ParseVector4("[0.5,-1,1e2,0]") == engine::Vector4(0.5f, -1, 100, 0));
  // The first two are too short to hold anything between brackets. The others have too few or too
  // many parts, a part that is no number, or an empty part.
  for (const char* bad : {"", "(", "(1, 2, 3)", "(1, 2, 3, 4, 5)", "(1, x, 3, 4)", "(1,, 3, 4)"}) {
    SCOPED_TRACE(bad);
    EXPECT_ANY_THROW(Property::ParseVector4(bad));
  }
}

}  // namespace
