// The quality state: the first start (classification, stored level, frame
// rate and custom keys), the restore, the apply steps, the custom properties
// and the failed classification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/QualitySettings.h"
#include "render/quality/QualityFixture.h"

namespace {

using namespace Lumora::GameFramework;

// Records the four quality events by name in the order they fire, so a test can compare the whole
// sequence with one list. Tests that prepare a state first clear the record, and what follows then
// belongs to the calls under test.
class QualityHelperTest : public testing_support::QualityTest {
 protected:
  void SetUp() override {
    QualityTest::SetUp();
    FiveRows();
    Listen(QualityHelper::onDefaultLevelChanged, "default");
    Listen(QualityHelper::onSettingLevelChanged, "setting");
    Listen(QualityHelper::onQualityLevelChanged, "quality");
    Listen(QualityHelper::onPostprocessChanged, "postprocess");
  }
  void TearDown() override {
    // The events outlive the test object and the listeners capture this, so they are removed
    // before the fixture goes away. A listener left behind would write into a destroyed vector.
    for (auto& [event, listener] : m_listeners) event->RemoveListener(listener);
    QualityTest::TearDown();
  }
  void Listen(engine::UIEvent<>& event, std::string name) {
    // The name is captured by value, because the parameter is gone by the time the event fires.
    auto listener = [this, name] { events.push_back(name); };
    m_listeners.emplace_back(&event, event.AddListener(listener));
  }
  // The device's rows: fragment "Lab" of the device name gives that level.
  static void ClassifyAs(int level) {
    GameSettingData::Instance().LocalDeviceLevels = {DeviceRow(level, {"Lab"})};
  }
  int DeviceInfoTraces() const {
    int n = 0;
    // The comparison adds 1 or 0 per line. Matching the start of the line leaves out messages that
    // merely mention the text.
    for (const std::string& line : m_log.Messages(engine::LogType::Log)) n += line.starts_with("[Trace] device_info ");
    return n;
  }

  std::vector<std::string> events;

 private:
  std::vector<std::pair<engine::UIEvent<>*, int>> m_listeners;
};

TEST_F(QualityHelperTest, AFreshProcessStartsAtVeryLowWithoutARate) {
  EXPECT_EQ(QualityHelper::CurrentSettingLevel(), QualitySettingLevel::VERY_LOW);
  EXPECT_EQ(QualityHelper::TargetFrameRate(), 0);
  EXPECT_EQ(QualityHelper::DeviceLevel(), 0);
  EXPECT_FALSE(GameSettingData::Instance().CustomQualityData.has_value());
}

// Runs the first start once per device level and checks the results together: stored keys, derived
// rate, custom keys, applied engine state and the order of the events.
TEST_F(QualityHelperTest, TheFirstStartClassifiesStoresAndAppliesTheDerivedLevel) {
  struct Case {
    int deviceLevel;
    QualitySettingLevel level;
    int fps;
  };
  // Device levels 0 to 3 map to the setting level of the same number, and 6 is capped at HIGH, so
  // VERY_HIGH is not reached here. The rate is 30 up to LOW and 60 from MEDIUM.
  for (const Case& c : {Case{0, QualitySettingLevel::VERY_LOW, 30}, Case{1, QualitySettingLevel::LOW, 30},
                        Case{2, QualitySettingLevel::MEDIUM, 60}, Case{3, QualitySettingLevel::HIGH, 60},
                        Case{6, QualitySettingLevel::HIGH, 60}}) {
    SCOPED_TRACE(c.deviceLevel);
    // Without a stored setting level InitQuality takes the first-start path. The 45 has to be
    // written after this, or it would be deleted too.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt(QualityHelper::kFpsKey, 45);  // replaced
    // The custom row lives in the settings singleton and would otherwise carry over from the
    // previous case.
    GameSettingData::Instance().CustomQualityData.reset();
    m_log.Clear();
    events.clear();
    ClassifyAs(c.deviceLevel);

    QualityHelper::InitQuality();
    EXPECT_EQ(QualityHelper::DeviceLevel(), c.deviceLevel);
    EXPECT_EQ(QualityHelper::CurrentSettingLevel(), c.level);
    // The fallback of -1 separates a missing key from a stored 0, which is what VERY_LOW writes.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kSettingLevelKey, -1), static_cast<int>(c.level));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kDeviceLevelKey, -1), c.deviceLevel);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kFpsKey, -1), c.fps);
    EXPECT_EQ(QualityHelper::TargetFrameRate(), c.fps);
    EXPECT_EQ(engine::Application::TargetFrameRate(), c.fps);
    // The custom keys come from the derived level's row.
    const QualityData& row = GameSettingData::Instance().Qualities[static_cast<size_t>(c.level)];
    EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kCustomQualityLevelKey, -1), row.QualityLevel);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kCustomShaderLodKey, -1), row.ShaderLod);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(QualityHelper::kCustomResolutionScaleKey, -1), row.ResolutionScale());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kCustomPostProcessKey, -1), row.EnablePostprocess ? 1 : 0);
    // Applied: quality index, shader level of detail, the render size.
    EXPECT_EQ(QualityHelper::QualityLevel(), row.QualityLevel);
    EXPECT_EQ(engine::QualitySettings::GlobalMaximumLOD(), row.ShaderLod);
    EXPECT_EQ(DeviceInfoTraces(), 1);
    // The default level is announced first and the setting level last, after the quality and
    // postprocess steps have been applied.
    EXPECT_EQ(events, (std::vector<std::string>{"default", "quality", "postprocess", "setting"}));
  }
}

// The stored setting level (1) and device level (3) differ on purpose. The first decides what is
// applied, LOW with its shader value of 150, while the second yields just the default level, HIGH.
TEST_F(QualityHelperTest, ARestoreAppliesTheStoredLevelWithoutClassifying) {
  engine::PlayerPrefs::SetInt(QualityHelper::kSettingLevelKey, 1);
  engine::PlayerPrefs::SetInt(QualityHelper::kDeviceLevelKey, 3);
  engine::PlayerPrefs::SetInt(QualityHelper::kFpsKey, 50);
  // A classification would now give 0, so the device level of 3 read back below shows that none
  // took place.
  ClassifyAs(0);
  QualityHelper::InitQuality();
  EXPECT_EQ(QualityHelper::CurrentSettingLevel(), QualitySettingLevel::LOW);
  EXPECT_EQ(QualityHelper::DeviceLevel(), 3);
  EXPECT_EQ(QualityHelper::DefaultSettingLevel(), QualitySettingLevel::HIGH);
  EXPECT_EQ(QualityHelper::TargetFrameRate(), 50);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 50);
  EXPECT_EQ(QualityHelper::QualityLevel(), 1);
  EXPECT_EQ(engine::QualitySettings::GlobalMaximumLOD(), 150);
  EXPECT_EQ(events, (std::vector<std::string>{"quality", "postprocess"}))
      << "neither onSettingLevelChanged nor onDefaultLevelChanged";
  EXPECT_EQ(DeviceInfoTraces(), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kDeviceLevelKey), 3) << "not classified again";
  // No custom keys are stored, so the custom row is filled from the row of the restored level.
  EXPECT_EQ(GameSettingData::Instance().CustomQualityData, GameSettingData::Instance().Qualities[1]);

  // Without a stored rate the asset's default.
  engine::PlayerPrefs::DeleteKey(QualityHelper::kFpsKey);
  GameSettingData::Instance().DefaultFrameRate = 55;
  QualityHelper::InitQuality();
  EXPECT_EQ(QualityHelper::TargetFrameRate(), 55);
}

TEST_F(QualityHelperTest, TheRenderSizeRoundsHalfToEvenAndRespectsTheMinimum) {
  struct Case {
    int originWidth, originHeight;
    float scale;
    int width, height;
  };
  // In the second case 0.5 gives 540 x 1200, too narrow. The ratios are 640 / 1080 = 0.593 and
  // 1136 / 2400 = 0.473; the larger one gives 640 and 2400 * 0.593 = 1422. The last case needs
  // more than its full size for both minimums, so its ratio is capped at 1 and 600 x 1000 stays.
  const Case cases[] = {
      {1080, 2400, 0.8f, 864, 1920},
      {1080, 2400, 0.5f, 640, 1422},  // below 640 x 1136: the larger ratio 640 / 1080
      {1001, 1003, 0.5f, 1001, 1003},  // 500 x 502 is too small, and even 1136 / 1003 caps at the full size
      {600, 1000, 0.5f, 600, 1000},
  };
  GameSettingData& settings = GameSettingData::Instance();
  for (const Case& c : cases) {
    GameConfig::originWidth = c.originWidth;
    GameConfig::originHeight = c.originHeight;
    // Index 3 is the HIGH row. From the second case on the level is HIGH already, so the loop also
    // relies on setting the same level applying the row again.
    settings.Qualities[3].SetResolutionScale(c.scale);
    QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::HIGH);
    EXPECT_EQ(engine::Screen::Width(), c.width) << c.originWidth << " * " << c.scale;
    EXPECT_EQ(engine::Screen::Height(), c.height) << c.originHeight << " * " << c.scale;
    EXPECT_TRUE(engine::Screen::FullScreen());
    EXPECT_EQ(engine::Screen::AppliedResolution().width, c.width);
    EXPECT_EQ(GameConfig::realWidth, c.width);
    EXPECT_EQ(GameConfig::realHeight, c.height);
  }
  // With the minimum off the small size survives, which exposes the rounding: 500.5 goes down to
  // 500 and 501.5 up to 502. Rounding halves up would give 501 for the width.
  settings.EnableMinResolution = false;
  GameConfig::originWidth = 1001;
  GameConfig::originHeight = 1003;
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::HIGH);
  EXPECT_EQ(GameConfig::realWidth, 500) << "500.5 to even";
  EXPECT_EQ(GameConfig::realHeight, 502) << "501.5 to even";
  EXPECT_EQ(engine::Screen::CurrentResolution().width, 1920) << "the display's own mode stays";
}

// At HIGH the custom setters write their keys and nothing else. Switching to CUSTOM applies the
// stored values, and from then on a setter acts at once.
TEST_F(QualityHelperTest, CustomPropertiesActOnlyAtCustom) {
  engine::PlayerPrefs::SetInt(QualityHelper::kSettingLevelKey, 3);
  QualityHelper::InitQuality();
  // Taken after InitQuality, which sets the resolution itself, so that a later difference can come
  // from the setters alone.
  const int sizeChanges = engine::Screen::SetResolutionCount();
  events.clear();

  QualityHelper::SetCustomShaderLod(123);
  QualityHelper::SetCustomQualityLevel(7);
  QualityHelper::SetCustomResolutionScale(0.25f);
  QualityHelper::SetCustomEnablePostprocess(false);
  EXPECT_EQ(engine::QualitySettings::GlobalMaximumLOD(), 300) << "HIGH applies nothing";
  EXPECT_EQ(QualityHelper::QualityLevel(), 3);
  EXPECT_EQ(engine::Screen::SetResolutionCount(), sizeChanges);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kCustomShaderLodKey), 123) << "but stores";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kCustomQualityLevelKey), 7);
  EXPECT_EQ(QualityHelper::CustomShaderLod(), 123);

  // No setter is called again here: 123 and 7 are the values stored while HIGH was active.
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::CUSTOM);
  EXPECT_EQ(engine::QualitySettings::GlobalMaximumLOD(), 123);
  EXPECT_EQ(QualityHelper::QualityLevel(), 7);
  events.clear();
  // Read after the switch to CUSTOM, which has written the real size. The next scale change moves
  // the screen width but must leave this value as it is.
  const int realWidth = GameConfig::realWidth;
  // 1080 * 0.5 is 540, below the minimum width of 640. With the minimum on, the screen would not
  // get that size.
  GameSettingData::Instance().EnableMinResolution = false;
  QualityHelper::SetCustomResolutionScale(0.5f);
  EXPECT_EQ(engine::Screen::Width(), 540);
  EXPECT_EQ(GameConfig::realWidth, realWidth) << "only ApplyQualitySettingLevel writes the real size";
  QualityHelper::SetCustomQualityLevel(2);
  QualityHelper::SetCustomEnablePostprocess(true);
  QualityHelper::SetCustomShaderLod(50);
  EXPECT_EQ(engine::QualitySettings::GlobalMaximumLOD(), 50);
  EXPECT_EQ(events, (std::vector<std::string>{"postprocess", "quality", "postprocess"}));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kSettingLevelKey), 5) << "the custom setters leave it";
}

TEST_F(QualityHelperTest, InitCustomDataAtCustomWithoutKeysFallsBackToTheBackupRow) {
  // 5 is CUSTOM, while the rows end at index 4 and no custom keys exist, so both sources of a
  // custom row are missing.
  engine::PlayerPrefs::SetInt(QualityHelper::kSettingLevelKey, 5);
  QualityHelper::InitQuality();  // five rows: none for level 5
  EXPECT_TRUE(m_log.Contains("-->QualityHelper.InitCustomData Level Not Found: 2")) << "a new row's level";
  EXPECT_EQ(GameSettingData::Instance().CustomQualityData, GameSettingData::Instance().BackupQuality);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(QualityHelper::kCustomQualityLevelKey)) << "no key written";
  // 9 appears in no regular row, so it can have come from the backup row alone.
  EXPECT_EQ(QualityHelper::QualityLevel(), 9) << "the custom row, a copy of the backup row, applied";
}

// The two halves differ in whether a device level is stored. If one is, the failed report changes
// nothing; if not, level 2 is taken and the rest of the first start goes on from there.
TEST_F(QualityHelperTest, AFailedClassificationKeepsAStoredDeviceLevelOrGoesOnWithTwo) {
  // The stored 0 is a real level: the presence of the key counts, not a value above zero.
  engine::PlayerPrefs::SetInt(QualityHelper::kDeviceLevelKey, 0);
  // The reported 3 would lead to HIGH if it were used despite the failure.
  QualityHelper::OnQueryDevice(false, 3, 0, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(QualityHelper::kSettingLevelKey));
  EXPECT_EQ(QualityHelper::CurrentSettingLevel(), QualitySettingLevel::VERY_LOW);

  engine::PlayerPrefs::DeleteAll();
  // The reported 0 is ignored as well. It would give VERY_LOW and 30, whereas the substituted 2
  // gives MEDIUM and 60.
  QualityHelper::OnQueryDevice(false, 0, 0, 0);
  EXPECT_EQ(QualityHelper::DeviceLevel(), 2);
  EXPECT_EQ(QualityHelper::CurrentSettingLevel(), QualitySettingLevel::MEDIUM);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kSettingLevelKey, -1), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kFpsKey, -1), 60);
  EXPECT_EQ(events.front(), "default");
}

}  // namespace
