#include "platform/sdk/QbRequestUtil.h"

#include <fmt/format.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/SdkJson.h"

namespace qbgame::Internal {
namespace {

// Why a reply could not be read; quotes nothing of the reply.
class ReplyFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

int64_t ReadInteger(const nlohmann::json& reply, const char* key) {
  auto it = reply.find(key);
  if (it == reply.end()) throw ReplyFailure(fmt::format("no \"{}\" in the reply", key));
  if (!it->is_number_integer()) throw ReplyFailure(fmt::format("\"{}\" is not an integer", key));
  return it->get<int64_t>();
}

void Fail(const PostRequestError& onError, int64_t code) {
  if (onError) onError(QbError::E(code));
}

}  // namespace

void QbRequestUtil::Awake() { s_instance = this; }

QbForm QbRequestUtil::SortedForm(const QbForm& form) {
  QbForm sorted = form;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !collator) {
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return sorted;
  }
  std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
    UErrorCode s = U_ZERO_ERROR;
    return collator->compareUTF8(a.first, b.first, s) == UCOL_LESS;
  });
  return sorted;
}

std::string QbRequestUtil::EncodeForm(const QbForm& form) {
  std::string out;
  for (const auto& [key, value] : form) {
    if (!out.empty()) out.push_back('&');
    out.append(PercentEncode(key)).append("=").append(PercentEncode(value));
  }
  return out;
}

void QbRequestUtil::PostUrl(const std::string& url, const QbForm* formData, const QbForm* headers,
                            PostRequestSuccess onSuccess, PostRequestError onError) {
  if (!formData) {
    engine::Debug::LogError(
        "[qb] Failed to call QbRequest.Request(), the `formData` parameter must not be null.");
    return;
  }
  StartCoroutine(PostRoutine(url, *formData, headers ? *headers : QbForm{}, std::move(onSuccess), std::move(onError)));
}

void QbRequestUtil::GetUrl(const std::string& url, const QbForm* formData, GetRequestSuccess onSuccess,
                           PostRequestError onError) {
  StartCoroutine(GetRoutine(url, formData ? *formData : QbForm{}, std::move(onSuccess), std::move(onError)));
}

engine::Routine QbRequestUtil::PostRoutine(std::string url, QbForm form, QbForm headers,
                                           PostRequestSuccess onSuccess, PostRequestError onError) {
  const QbForm sorted = SortedForm(form);
  std::string shown;
  for (const auto& [key, value] : sorted) {
    if (!shown.empty()) shown.push_back('&');
    shown.append(key).append("=").append(MaskValue(value));
  }
  LogD(fmt::format("postData:{}", shown));

  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Post(url, EncodeForm(sorted));
  request->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
  request->SetTimeoutSeconds(s_timeout);
  for (auto& [name, value] : headers) request->SetRequestHeader(name, value);
  request->SendWebRequest();
  while (!request->IsDone()) co_yield nullptr;

  if (request->Result() != engine::WebRequestResult::Success) {
    if (const std::string error = request->Error(); !error.empty()) LogD(fmt::format("[qb] www.error:{}", error));
    LogD("Failed to request to passport server.");
    Fail(onError, QbError::kRequestFailed);
    co_return;
  }
  const std::string reply = request->Text();
  request.reset();
  if (reply.empty()) {
    LogD("Response from passport server is empty.");
    Fail(onError, QbError::kReplyUnreadable);
    co_return;
  }
  try {
    SdkJsonParse parsed = ParseSdkJson(reply);
    if (!parsed.value) throw ReplyFailure("the reply is not JSON: " + parsed.error);
    if (!parsed.value->is_object()) throw ReplyFailure("the reply is not a JSON object");
    if (ReadInteger(*parsed.value, "status") == 1) {
      if (onSuccess) onSuccess(*parsed.value);
    } else {
      LogD("Server responses an error.");
      const int64_t code = ReadInteger(*parsed.value, "error");
      Fail(onError, code);
    }
  } catch (const ReplyFailure& e) {
    LogD(fmt::format("[qb] Could not parse response: {}", e.what()));
    Fail(onError, QbError::kReplyUnreadable);
  } catch (const std::exception&) {
    // A callback's own failure: its message may hold what it was handed.
    LogD("[qb] Could not parse response: a reply callback raised an error");
    Fail(onError, QbError::kReplyUnreadable);
  }
}

engine::Routine QbRequestUtil::GetRoutine(std::string url, QbForm form, GetRequestSuccess onSuccess,
                                          PostRequestError onError) {
  std::string query;
  for (const auto& [key, value] : form) {
    LogD(fmt::format("postData: key-{}, data{}", key, MaskValue(value)));
    if (!query.empty()) query.push_back('&');
    query.append(PercentEncode(key)).append("=").append(PercentEncode(value));
  }
  const std::string address = query.empty() ? url : fmt::format("{}?{}", url, query);
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(address);
  request->SetTimeoutSeconds(s_timeout);
  request->SendWebRequest();
  while (!request->IsDone()) co_yield nullptr;

  if (request->Result() != engine::WebRequestResult::Success) {
    engine::Debug::LogWarning("[qb] Failed to request to passport server.");
    Fail(onError, QbError::kRequestFailed);
    co_return;
  }
  const std::string reply = request->Text();
  request.reset();
  if (reply.empty()) {
    engine::Debug::LogWarning("[qb] Response from passport server is empty.");
    Fail(onError, QbError::kReplyUnreadable);
    co_return;
  }
  if (onSuccess) onSuccess(reply);
}

std::vector<uint8_t> QbRequestUtil::StringEncode(std::string_view s) {
  std::vector<uint8_t> out;
  out.reserve(s.size());
  // ASCII: what is not ASCII becomes "?".
  for (unsigned char c : s) out.push_back(c < 0x80 ? c : static_cast<uint8_t>('?'));
  return out;
}

std::string QbRequestUtil::HashEncode(const std::vector<uint8_t>& hash) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(hash.size() * 2);
  for (uint8_t b : hash) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0F]);
  }
  return out;
}

std::vector<uint8_t> QbRequestUtil::HexDecode(std::string_view hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("not a hexadecimal digit");
  };
  std::vector<uint8_t> out(hex.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<uint8_t>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1]));
  }
  return out;
}

void QbRequestUtil::ResetForProcess() {
  s_instance.Reset();
  s_timeout = kDefaultTimeoutSeconds;
}

}  // namespace qbgame::Internal
