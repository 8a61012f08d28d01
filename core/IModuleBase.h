// The module contract every long-lived service implements.
#pragma once

#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class IModuleBase {
 public:
  virtual ~IModuleBase() = default;
  virtual const std::string& GetName() = 0;
  virtual bool IsInit() = 0;
  virtual void Init() = 0;
  virtual void UnInit() = 0;
  virtual void StartGame() = 0;
  virtual void Update(float dt) = 0;
  virtual void UpdateInLaunch(float dt) = 0;
  virtual void Dispose() = 0;
  // Namespace, a point and the class name of the run-time class, as the
  // registry looks modules up ("Lumora.GameFramework.AssetModule").
  virtual std::string_view FullTypeName() const = 0;
};

}  // namespace Lumora::GameFramework

// Declares a module class's full name; every module class states its own.
#define COBALT_MODULE_NAME(fullName)                                   \
 public:                                                              \
  static constexpr std::string_view kFullName = fullName;             \
  std::string_view FullTypeName() const override { return kFullName; } \
                                                                      \
 private:
