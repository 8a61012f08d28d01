// QbRequestUtil: requests to the account ("passport") server as routines on
// the SDK's persistent object, reporting through a success and an error
// callback. A POST sends its form sorted by key as the invariant culture
// sorts (ICU's root collation) and reads the reply's "status" and "error";
// a GET sends the form as a query in insertion order and hands the reply
// over unparsed. Failed requests are 1207, empty or unreadable replies 1208.
// Neither the form values nor the reply reach the log. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/sdk/QbError.h"

namespace qbgame::Internal {

// Entries in the caller's order.
using QbForm = std::vector<std::pair<std::string, std::string>>;
using PostRequestSuccess = std::function<void(const nlohmann::json& data)>;
using GetRequestSuccess = std::function<void(const std::string& data)>;
using PostRequestError = std::function<void(std::shared_ptr<QbError> error)>;

class QbRequestUtil : public engine::Behaviour {
 public:
  static constexpr float kDefaultTimeoutSeconds = 20.0f;
  // The component on "QBSDKGO"; null before QbSdk exists.
  static QbRequestUtil* Instance() { return s_instance.Get(); }

  void Awake() override;

  // Null form: an error line and nothing sent. Returns at once.
  void PostUrl(const std::string& url, const QbForm* formData, const QbForm* headers, PostRequestSuccess onSuccess,
               PostRequestError onError);
  void GetUrl(const std::string& url, const QbForm* formData, GetRequestSuccess onSuccess, PostRequestError onError);

  // The requests' time-out; tests shorten it.
  static void SetTimeoutSeconds(float seconds) { s_timeout = seconds; }
  static float TimeoutSeconds() { return s_timeout; }

  static std::vector<uint8_t> StringEncode(std::string_view s);
  static std::string HashEncode(const std::vector<uint8_t>& hash);
  static std::vector<uint8_t> HexDecode(std::string_view hex);

  // The form's entries in the order a POST sends them.
  static QbForm SortedForm(const QbForm& form);
  // "name=value&..." percent-encoded, as a form body or a query.
  static std::string EncodeForm(const QbForm& form);

  static void ResetForProcess();

 private:
  engine::Routine PostRoutine(std::string url, QbForm form, QbForm headers, PostRequestSuccess onSuccess,
                              PostRequestError onError);
  engine::Routine GetRoutine(std::string url, QbForm form, GetRequestSuccess onSuccess, PostRequestError onError);

  static inline engine::Ref<QbRequestUtil> s_instance;
  static inline float s_timeout = kDefaultTimeoutSeconds;
};

}  // namespace qbgame::Internal
