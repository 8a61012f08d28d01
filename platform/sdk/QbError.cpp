#include "platform/sdk/QbError.h"

#include <fmt/format.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/SdkJson.h"

namespace qbgame {
namespace {

// Why an entry could not be read, in words that quote no value.
class ReadFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int64_t ReadInteger(const nlohmann::json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) throw ReadFailure(fmt::format("\"{}\" is missing", key));
  if (!it->is_number_integer()) throw ReadFailure(fmt::format("\"{}\" is not an integer", key));
  return it->get<int64_t>();
}

std::optional<std::string> ReadOptionalString(const nlohmann::json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  if (!it->is_string()) throw ReadFailure(fmt::format("\"{}\" is not a string", key));
  return it->get<std::string>();
}

bool Set(const std::optional<std::string>& s) { return s && !s->empty(); }

}  // namespace

std::string QbPaymentError::ToJsonString() const {
  nlohmann::ordered_json out;
  out["productId"] = ErrorProductId ? nlohmann::ordered_json(*ErrorProductId) : nlohmann::ordered_json(nullptr);
  if (Set(ErrorThroughCargo)) out["ErrorThroughCargo"] = *ErrorThroughCargo;
  if (Set(ErrorProviderOrderId)) out["ErrorProviderOrderId"] = *ErrorProviderOrderId;
  if (Set(ErrorOriginalResponse)) out["ErrorOriginalResponse"] = *ErrorOriginalResponse;
  return out.dump();
}

std::shared_ptr<QbError> QbError::E(int64_t errorCode) {
  auto error = std::make_shared<QbError>();
  error->ErrorCode = errorCode;
  return error;
}

std::shared_ptr<QbError> QbError::E(int64_t errorCode, std::string extraText) {
  auto error = E(errorCode);
  error->extra = std::move(extraText);
  return error;
}

std::shared_ptr<QbError> QbError::FromMessage(std::string_view message) {
  LogW("QbError message: " + Internal::MaskJsonText(message));
  Internal::SdkJsonParse parsed = Internal::ParseSdkJson(message);
  if (!parsed.value) {
    LogE("JSON parse error: " + parsed.error);
    return E(kUnreadable);
  }
  if (parsed.value->is_object()) return FromJsonObj(&*parsed.value);
  return FromJsonObj(nullptr);
}

std::shared_ptr<QbError> QbError::FromJsonObj(const nlohmann::json* map) {
  try {
    if (!map || !map->is_object()) throw ReadFailure("the error is not a JSON object");
    auto error = E(ReadInteger(*map, "errorCode"));
    if (auto it = map->find("extra"); it != map->end()) {
      if (it->is_string()) {
        error->extra = it->get<std::string>();
      } else {
        error->extra = it->dump();
        LogE("Exception extra:" + Internal::MaskJson(*it));
      }
    }
    if (auto it = map->find("paymentError"); it != map->end()) {
      if (!it->is_string()) throw ReadFailure("\"paymentError\" is not a string");
      Internal::SdkJsonParse inner = Internal::ParseSdkJson(it->get_ref<const std::string&>());
      if (!inner.value) throw ReadFailure("\"paymentError\" holds no JSON: " + inner.error);
      auto payment = QbPaymentError::E();
      if (inner.value->is_object()) {
        payment->ErrorProductId = ReadOptionalString(*inner.value, "product_id");
        payment->ErrorThroughCargo = ReadOptionalString(*inner.value, "through_cargo");
        payment->ErrorProviderOrderId = ReadOptionalString(*inner.value, "provider_order_id");
        payment->ErrorOriginalResponse = ReadOptionalString(*inner.value, "original_response");
        payment->ErrorNotMatchUid = ReadOptionalString(*inner.value, "not_match_uid");
      }
      LogE("Error message paymentDict:" + Internal::MaskJsonText(payment->ToJsonString()));
      error->paymentError = std::move(payment);
    }
    if (map->contains("uniCode")) error->uniErrorCode = ReadInteger(*map, "uniCode");
    if (auto s = ReadOptionalString(*map, "uniMsg")) error->uniMsg = std::move(s);
    if (auto s = ReadOptionalString(*map, "uniContext")) error->uniContext = std::move(s);
    if (auto s = ReadOptionalString(*map, "uniCause")) error->uniCause = std::move(s);
    return error;
  } catch (const std::exception& e) {
    LogE(std::string(" JSON parse error: ") + e.what());
    return E(kUnreadable);
  }
}

std::string QbError::ToJsonString() const {
  nlohmann::ordered_json out;
  out["errorCode"] = ErrorCode;
  if (paymentError) out["paymentError"] = paymentError->ToJsonString();
  if (Set(extra)) out["extra"] = *extra;
  out["uniCode"] = uniErrorCode;
  if (Set(uniMsg)) out["uniMsg"] = *uniMsg;
  if (Set(uniContext)) out["uniContext"] = *uniContext;
  if (Set(uniCause)) out["uniCause"] = *uniCause;
  return out.dump();
}

}  // namespace qbgame
