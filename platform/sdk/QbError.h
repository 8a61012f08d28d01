// The platform SDK's records: QbError (every failure the SDK or the account
// server reports, with a tolerant reader of the SDK's error texts that never
// fails and falls back to 9999), QbPaymentError (a failed purchase's
// details) and QbProduct (a store product, filled by the scripts).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace qbgame {

class QbPaymentError {
 public:
  std::optional<std::string> ErrorProductId;
  std::optional<std::string> ErrorThroughCargo;
  std::optional<std::string> ErrorNotMatchUid;
  std::optional<std::string> ErrorProviderOrderId;
  std::optional<std::string> ErrorOriginalResponse;

  static std::shared_ptr<QbPaymentError> E() { return std::make_shared<QbPaymentError>(); }
  // {"productId": id or null, then "ErrorThroughCargo", "ErrorProviderOrderId",
  // "ErrorOriginalResponse" when not empty}; the uid is not written.
  std::string ToJsonString() const;
};

class QbError {
 public:
  static constexpr int64_t LM_LMID_UNLOGIN_ERROR = 2700;
  static constexpr int64_t LM_LMID_UNINITED_ERROR = 2701;
  static constexpr int64_t LM_FAILED_TO_CREATE_WEB_REQUEST = 4001;
  // Codes of our own: an unreadable error text; the account server's
  // failed request and unreadable reply.
  static constexpr int64_t kUnreadable = 9999;
  static constexpr int64_t kRequestFailed = 1207;
  static constexpr int64_t kReplyUnreadable = 1208;

  int64_t uniErrorCode = 0;
  std::optional<std::string> uniMsg;
  std::optional<std::string> uniContext;
  std::optional<std::string> uniCause;
  int64_t ErrorCode = 0;
  std::shared_ptr<QbPaymentError> paymentError;
  std::optional<std::string> extra;

  static std::shared_ptr<QbError> E(int64_t errorCode);
  static std::shared_ptr<QbError> E(int64_t errorCode, std::string extraText);
  // Never null; anything unreadable gives 9999 with one error line.
  static std::shared_ptr<QbError> FromMessage(std::string_view message);
  // One attempt over the whole object: any missing or mistyped entry gives
  // a fresh 9999. Null: 9999.
  static std::shared_ptr<QbError> FromJsonObj(const nlohmann::json* map);

  int64_t GetErrorCode() const { return ErrorCode; }
  std::shared_ptr<QbPaymentError> GetPaymentError() const { return paymentError; }
  std::optional<std::string> GetExtra() const { return extra; }
  int64_t GetUniErrorCode() const { return uniErrorCode; }
  std::optional<std::string> GetUniMsg() const { return uniMsg; }
  std::optional<std::string> GetUniCause() const { return uniCause; }
  std::optional<std::string> GetUniContext() const { return uniContext; }

  // {"errorCode", "paymentError" (its text) when set, "extra" when not
  // empty, "uniCode", then "uniMsg", "uniContext", "uniCause" when not empty}.
  std::string ToJsonString() const;
};

class QbProduct {
 public:
  std::optional<std::string> ProductId;
  std::optional<std::string> Title;
  std::optional<std::string> Description;
  std::optional<std::string> PriceCurrencyCode;
  std::optional<std::string> FormattedPrice;
  int64_t Price = 0;
  std::optional<std::string> Icon;
  std::optional<std::string> currencyLable;

  std::optional<std::string> GetProductId() const { return ProductId; }
  std::optional<std::string> GetTitle() const { return Title; }
  std::optional<std::string> GetDescription() const { return Description; }
  std::optional<std::string> GetPriceCurrencyCode() const { return PriceCurrencyCode; }
  std::optional<std::string> GetFormattedPrice() const { return FormattedPrice; }
  int64_t GetPrice() const { return Price; }
};

}  // namespace qbgame
