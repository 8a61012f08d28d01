// The base of the local-notification implementations. Its operations do
// nothing: it stands for a platform without one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class LocalNotificationBace {
 public:
  virtual ~LocalNotificationBace() = default;

  // The last id handed out; 0 after a clear.
  int32_t maxId = 0;
  // Called with a received notification's intent data.
  std::function<void(const std::string&)> OnNotificationReceived;

  virtual void AddNotificationDelay(const std::string& /*title*/, const std::string& /*message*/, int32_t /*second*/,
                                    bool /*isDayRepeat*/, const std::string& /*intentData*/) {}
  virtual void AddNotificationTime(const std::string& /*title*/, const std::string& /*message*/, int32_t /*hour*/,
                                   int32_t /*minute*/, int32_t /*second*/, bool /*isDayRepeat*/,
                                   const std::string& /*intentData*/) {}
  virtual void ClearNotification() {}
};
