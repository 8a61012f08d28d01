#include "platform/sdk/QbAndroidWrappers.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/sdk/QbSdk.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/SdkJson.h"

namespace qbgame::Android {

using engine::javabridge::AndroidJavaClass;
using engine::javabridge::JavaBridge;
using engine::javabridge::JavaException;
using engine::javabridge::JavaNull;
using engine::javabridge::JavaProxy;
using engine::javabridge::JavaValue;

namespace {

// Why a callback text could not be handled; quotes nothing of the text.
class CallbackFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::optional<AndroidJavaClass> OpenClass(std::string_view name) { return JavaBridge::FindClass(name); }

// A direct call: a missing class or Java failure reaches the caller.
JavaValue CallDirect(const std::optional<AndroidJavaClass>& cls, std::string_view className, std::string_view method,
                     std::vector<JavaValue> args) {
  if (!cls) throw JavaException("no Java class " + std::string(className));
  return cls->CallStaticArgs(method, std::move(args));
}

// The proxy of one wrapper: its onCommonResult queues the dispatch.
template <typename Listener>
std::shared_ptr<JavaProxy> MakeProxy(std::string_view classWord, std::shared_ptr<Listener> listener,
                                     void (*dispatch)(Listener&, const std::string&)) {
  const std::string word(classWord);
  return JavaBridge::CreateProxy(
      std::string(kJavaCallbackInterface),
      [word, listener, dispatch](std::string_view method, const std::vector<JavaValue>& args) -> JavaValue {
        if (method != kJavaCallbackMethod || args.size() != 1) return {};
        const std::string* text = std::get_if<std::string>(&args[0]);
        CallbackDispatch::Enter(word, text ? *text : std::string(),
                                [listener, dispatch](const std::string& t) { dispatch(*listener, t); });
        return {};
      });
}

// Parses a callback text and answers its name; throws when unreadable.
nlohmann::json ReadCallback(const std::string& text, std::string& name) {
  LogD("onCommonResult:" + Internal::MaskJsonText(text));
  Internal::SdkJsonParse parsed = Internal::ParseSdkJson(text);
  if (!parsed.value) throw CallbackFailure("SDK callback text is not JSON: " + parsed.error);
  if (!parsed.value->is_object()) throw CallbackFailure("SDK callback text is not a JSON object");
  auto it = parsed.value->find("callback_function_name");
  if (it == parsed.value->end() || !it->is_string()) {
    throw CallbackFailure("SDK callback text has no \"callback_function_name\"");
  }
  name = it->get<std::string>();
  return std::move(*parsed.value);
}

std::string ReadString(const nlohmann::json& map, const char* key, const std::string& name) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_string()) {
    throw CallbackFailure("SDK callback " + name + ": \"" + key + "\" is missing or not a string");
  }
  return it->get<std::string>();
}

}  // namespace

namespace CallbackDispatch {

void Enter(std::string_view classWord, std::string result, std::function<void(const std::string&)> dispatch) {
  std::string line = "synMainThread ";
  line.append(classWord).append(" action in：").append(Internal::MaskJsonText(result));
  LogD(line);
  QbSdkUtils::Instance().MainThreadEnqueue(
      [text = std::move(result), dispatch = std::move(dispatch)] { dispatch(text); });
}

void Sdk(QbSdkDelegate& listener, const std::string& text) {
  std::string name;
  nlohmann::json map = ReadCallback(text, name);
  if (name == "OnSdkInstallSuccess") {
    listener.OnSdkInstallSuccess("");
  } else if (name == "OnSdkInstallError") {
    listener.OnSdkInstallError(QbError::FromMessage(ReadString(map, "error", name)));
  }
}

void Account(QbAccountDelegate& listener, const std::string& text) {
  std::string name;
  nlohmann::json map = ReadCallback(text, name);
  if (name == "OnLoginSuccess") {
    QbAccount& account = QbAccount::Instance();
    account.Session = QbSession::FromMessage(ReadString(map, "session", name));
    // A session that cannot be read is a failed login, not a success.
    if (account.Session) {
      listener.OnLoginSuccess(account.Session);
    } else {
      listener.OnLoginError(QbError::E(QbError::kUnreadable));
    }
  } else if (name == "OnLoginError") {
    listener.OnLoginError(QbError::FromMessage(ReadString(map, "error", name)));
  } else if (name == "OnLogout") {
    listener.OnLogout();
  }
}

void Helpshift(const std::string& text) {
  std::string name;
  ReadCallback(text, name);
}

void Payment(QbPaymentDelegate& listener, const std::string& text) {
  std::string name;
  nlohmann::json map = ReadCallback(text, name);
  if (name == "OnPaymentInitializeSuccess") {
    listener.OnInitializeSuccess(nullptr);
  } else if (name == "OnPaymentInitializeError") {
    listener.OnInitializeError(QbError::FromMessage(ReadString(map, "error", name)));
  } else if (name == "OnPaymentPurchaseSuccess") {
    const std::string productId = ReadString(map, "product_id", name);
    const std::string throughCargo = ReadString(map, "through_cargo", name);
    listener.OnPurchaseSuccess(productId, throughCargo);
  } else if (name == "OnPaymentPurchaseError") {
    listener.OnPurchaseError(QbError::FromMessage(ReadString(map, "error", name)));
  }
}

}  // namespace CallbackDispatch

// ---- QbSdkAndroid

QbSdkAndroid::QbSdkAndroid() {
  m_player = OpenClass(kJavaPlayerClass);
  if (!m_player) {
    LogE(" Unable to find " + std::string(kJavaPlayerClass));
  } else {
    m_currentActivity = m_player->GetStatic("currentActivity");
    if (std::holds_alternative<std::monostate>(m_currentActivity) ||
        std::holds_alternative<JavaNull>(m_currentActivity)) {
      LogE(" Unable to find currentActivity");
    }
  }
  m_sdkWrapper = OpenClass(kJavaSdkClass);
  if (!m_sdkWrapper) LogE(" Unable to find " + std::string(kJavaSdkClass));
}

void QbSdkAndroid::CallSdkWrapperStatic(std::string_view methodName, std::vector<JavaValue> args) {
  if (!m_sdkWrapper) {
    LogE(" QbSdkWrapper is null, unable to call: " + std::string(methodName));
    return;
  }
  try {
    m_sdkWrapper->CallStaticArgs(methodName, std::move(args));
  } catch (const JavaException& e) {
    LogW(" QbSdkWrapper missing or failed method: " + std::string(methodName) + ", error: " + e.what());
  }
}

void QbSdkAndroid::SetDelegate(std::shared_ptr<QbSdkDelegate> callback) {
  if (!callback) {
    CallDirect(m_sdkWrapper, kJavaSdkClass, "setDelegate", {JavaNull{}});
    return;
  }
  m_listenerAdapter = MakeProxy<QbSdkDelegate>("QbSdkAndroid", std::move(callback), &CallbackDispatch::Sdk);
  CallDirect(m_sdkWrapper, kJavaSdkClass, "setDelegate", {m_listenerAdapter});
}

void QbSdkAndroid::Install() {
  CallSdkWrapperStatic("install", {std::string()});
  LogD("QbSdkAndroid SDK Install ...");
}

void QbSdkAndroid::SetDebug(bool isDebug) { CallSdkWrapperStatic("setDebug", {isDebug}); }

void QbSdkAndroid::SetGameLanguage(QbLanguage language) {
  CallDirect(m_sdkWrapper, kJavaSdkClass, "setGameLanguage", {static_cast<int32_t>(language)});
}

bool QbSdkAndroid::IsSdkInstalled() {
  return AndroidJavaClass::As<bool>(CallDirect(m_sdkWrapper, kJavaSdkClass, "isSdkInstalled", {}));
}

void QbSdkAndroid::startGameServer() { CallSdkWrapperStatic("startGameServer", {}); }
void QbSdkAndroid::endGameServer() { CallSdkWrapperStatic("endGameServer", {}); }

void QbSdkAndroid::traceData(const std::string& nameEvent, const std::string& paramJson, int32_t switchDataChannel) {
  if (nameEvent.empty()) {
    LogD("traceData nameEvent is null");
    return;
  }
  CallSdkWrapperStatic("traceData", {nameEvent, paramJson, switchDataChannel});
}

void QbSdkAndroid::LogUserLogin(const std::string& uid) { CallSdkWrapperStatic("logUserLogin", {uid}); }
void QbSdkAndroid::LogNewUser(const std::string& uid) { CallSdkWrapperStatic("logNewUser", {uid}); }
void QbSdkAndroid::LogUserLogout() { CallSdkWrapperStatic("logUserLogout", {}); }

void QbSdkAndroid::LogUserInfoUpdate(const std::string& serverId, const std::string& userId,
                                     const std::string& userName, const std::string& userLevel,
                                     const std::string& userVipLevel, bool isPaidUser) {
  CallSdkWrapperStatic("logUserInfoUpdate", {serverId, userId, userName, userLevel, userVipLevel, isPaidUser});
}

void QbSdkAndroid::SetGameUserData(const GameUserData* userData) {
  if (!userData) {
    LogD("SetGameUserData userData is null");
    return;
  }
  CallSdkWrapperStatic("setGameUserData", {userData->toJsonString()});
}

void QbSdkAndroid::LogPayment(const std::string& productId, const std::string& throughCargo,
                              const std::string& purchaseData) {
  if (productId.empty()) {
    LogD("LogPayment productId is null");
    return;
  }
  CallSdkWrapperStatic("logPayment", {productId, throughCargo, purchaseData});
}

// ---- QbAccountAndroid

QbAccountAndroid::QbAccountAndroid() : m_accountWrapper(OpenClass(kJavaAccountClass)) {}

void QbAccountAndroid::SetDelegate(std::shared_ptr<QbAccountDelegate> callback) {
  if (!callback) {
    CallDirect(m_accountWrapper, kJavaAccountClass, "setDelegate", {JavaNull{}});
    return;
  }
  m_listenerAdapter =
      MakeProxy<QbAccountDelegate>("QbAccountAndroid", std::move(callback), &CallbackDispatch::Account);
  CallDirect(m_accountWrapper, kJavaAccountClass, "setDelegate", {m_listenerAdapter});
}

void QbAccountAndroid::Login() {
  LogE("Login ... ");
  CallDirect(m_accountWrapper, kJavaAccountClass, "login", {});
}

void QbAccountAndroid::Logout() {
  LogE("Logout ... ");
  CallDirect(m_accountWrapper, kJavaAccountClass, "logout", {});
}

// ---- QbHelpshiftAndroid

QbHelpshiftAndroid::QbHelpshiftAndroid() : m_helpshiftWrapper(OpenClass(kJavaHelpshiftClass)) {}

void QbHelpshiftAndroid::SetDelegate(std::shared_ptr<QbHelpshiftDelegate> callback) {
  if (!callback) {
    LogD("QbHpshiftAndroid callback is null");
    CallDirect(m_helpshiftWrapper, kJavaHelpshiftClass, "setDelegate", {JavaNull{}});
    return;
  }
  LogD("QbHpshiftAndroid callback not null");
  const std::string word = "QbHelpshiftAndroid";
  m_listenerAdapter = JavaBridge::CreateProxy(
      std::string(kJavaCallbackInterface),
      [word, keep = std::move(callback)](std::string_view method, const std::vector<JavaValue>& args) -> JavaValue {
        if (method != kJavaCallbackMethod || args.size() != 1) return {};
        const std::string* text = std::get_if<std::string>(&args[0]);
        CallbackDispatch::Enter(word, text ? *text : std::string(), &CallbackDispatch::Helpshift);
        return {};
      });
  CallDirect(m_helpshiftWrapper, kJavaHelpshiftClass, "setDelegate", {m_listenerAdapter});
}

void QbHelpshiftAndroid::ShowConversation() {
  CallDirect(m_helpshiftWrapper, kJavaHelpshiftClass, "showConversation", {});
}

void QbHelpshiftAndroid::ShowFAQs() { CallDirect(m_helpshiftWrapper, kJavaHelpshiftClass, "showFAQs", {}); }

void QbHelpshiftAndroid::SetCustomTags(const std::string& tagsJson) {
  LogD(" SetCustomTags: " + Internal::MaskJsonText(tagsJson) + ".");
  CallDirect(m_helpshiftWrapper, kJavaHelpshiftClass, "setCustomTags", {tagsJson});
}

// ---- QbPaymentCNAndroid

QbPaymentCNAndroid::QbPaymentCNAndroid() : m_paymentCNWrapper(OpenClass(kJavaPaymentClass)) {}

void QbPaymentCNAndroid::SetDelegate(std::shared_ptr<QbPaymentDelegate> callback) {
  if (!callback) return;
  m_listenerAdapter =
      MakeProxy<QbPaymentDelegate>("QbPaymentCNAndroid", std::move(callback), &CallbackDispatch::Payment);
  CallDirect(m_paymentCNWrapper, kJavaPaymentClass, "setDelegate", {m_listenerAdapter});
}

void QbPaymentCNAndroid::StartHelper(const std::vector<std::string>* productIds) {
  nlohmann::json ids = nlohmann::json::array();
  if (productIds) {
    for (const std::string& id : *productIds) ids.push_back(id);
  }
  const std::string text = ids.dump();
  LogW(" productids:" + Internal::MaskJsonText(text));
  CallDirect(m_paymentCNWrapper, kJavaPaymentClass, "startHelper", {text});
}

void QbPaymentCNAndroid::Buy(const std::string& productId, const std::string& throughCargo) {
  CallDirect(m_paymentCNWrapper, kJavaPaymentClass, "buy", {productId, throughCargo});
}

std::string QbPaymentCNAndroid::GetCurrencyInfoCNY(const std::string& currency, const std::string& amount) {
  return AndroidJavaClass::As<std::string>(
      CallDirect(m_paymentCNWrapper, kJavaPaymentClass, "getCurrencyInfoCNY", {currency, amount}));
}

void ResetWrappers() {
  Internal::LockedInstance<QbSdkAndroid>::Reset();
  Internal::LockedInstance<QbAccountAndroid>::Reset();
  Internal::LockedInstance<QbHelpshiftAndroid>::Reset();
  Internal::LockedInstance<QbPaymentCNAndroid>::Reset();
}

}  // namespace qbgame::Android
