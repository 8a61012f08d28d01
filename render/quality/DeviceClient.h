// The device classifier: a one-shot object that finds the device level from
// the tuning asset's local device tables (device-name fragments, then GPU
// names, GPU patterns and memory), stores it, hands it to its callback and
// reports the device facts once as the trace point "device_info".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class DeviceClient {
 public:
  // (success, level, adjustLeft, adjustRight)
  using DeviceQueryCallback = std::function<void(bool, int, int, int)>;

  // Work the backtracking engine may spend on one pattern against one GPU
  // name; a pattern that needs more counts as not matching.
  static constexpr uint32_t kPatternMatchLimit = 100000;

  // Keeps the callback, classifies and completes before returning; the
  // project plays no part in the local classification.
  void Request(std::string_view project, DeviceQueryCallback callback);

  // The first row (from the first) with a fragment contained in the device's
  // name, compared ordinally; level 1 and false without one.
  bool FindDeviceLevel(int& level) const;
  // The GPU and memory classification with the platform's facts.
  int GetDeviceLevel() const;
  // Name pass and pattern pass from the last row, each row judged by its
  // first GPU rule whose vendor is empty or contained in the vendor text;
  // then the memory pass from the first row; else 1.
  static int GetDeviceLevel(std::string_view graphicsDeviceVendor, std::string_view graphicsDeviceName,
                            int systemMemorySize);

  // Stores the result, calls back, then traces.
  void OnRequestCompleted(int level, int adjustLeft, int adjustRight);
  static void TraceDeviceInfo(int level, int adjustLeft, int adjustRight);
  // The trace point's text: one JSON object of the device facts.
  static std::string DeviceInfoJson(int level, int adjustLeft, int adjustRight);

 private:
  DeviceQueryCallback m_queryCallback;
};

}  // namespace Lumora::GameFramework
