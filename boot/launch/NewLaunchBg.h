// NewLaunchBg: the component of the launch background templates
// ("ui/panel/launch/Bg/<name>.prefab"): shows the title logo of the current
// language. LaunchBackground: which background the launch screens show,
// shared by the launch panel and the launch transition view.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Lumora::GameFramework {

class ImageEx;

class NewLaunchBg : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "NewLaunchBg"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<ImageEx> ImgTitle;

 protected:
  // The logo comes from the login-logo table (LoginLogoData).
  void Awake() override;
};

struct LaunchBackground {
  static constexpr const char* kPrefsKey = "Launch_BG_Prefab_Name";
  static constexpr const char* kDefaultName = "LaunchBg_Default";
  static constexpr const char* kPathPrefix = "ui/panel/launch/Bg/";

  // The background's name: the launch-background table's answer for the
  // country, the language and now; the stored name when it gives none.
  static std::string ChooseName(const std::string& countryCode, int64_t nowUnixSeconds);
  static std::string PathOf(const std::string& name) { return kPathPrefix + name + ".prefab"; }
  // Instantiates the chosen background under parent when it is on the device;
  // otherwise the default one, and the stored name goes back to the default.
  // The instance, or null when not even the default could be made.
  static engine::GameObject* Instantiate(engine::Transform* parent, const std::string& countryCode);
};

}  // namespace Lumora::GameFramework
