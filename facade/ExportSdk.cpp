// Exported types of the platform SDK (module qbgame): the facades the
// scripts call directly (QbSdk, QbAccount, QbHelpshift with its unread-count
// event), the records (QbError, QbPaymentError, QbSession, QbProduct and its
// list) and QbLanguage. The delegates are the SDK module's to register.
#include <memory>
#include <string>
#include <vector>

#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "platform/sdk/QbError.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/QbSession.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using namespace qbgame;

namespace {

QbSdk* SdkInstance() { return &QbSdk::Instance(); }
QbAccount* AccountInstance() { return &QbAccount::Instance(); }
QbHelpshift* HelpshiftInstance() { return &QbHelpshift::Instance(); }
std::shared_ptr<QbError> ErrorE(int64_t code) { return QbError::E(code); }
std::shared_ptr<QbError> ErrorEExtra(int64_t code, const std::string& extra) { return QbError::E(code, extra); }
std::shared_ptr<QbError> ErrorFromMessage(const std::string& message) { return QbError::FromMessage(message); }
std::shared_ptr<QbSession> SessionFromMessage(const std::string& message) { return QbSession::FromMessage(message); }
std::string HelpshiftTheme() { return QbHelpshift::TdHelpshiftDefaultTheme; }
int64_t Unlogin() { return QbError::LM_LMID_UNLOGIN_ERROR; }
int64_t Uninited() { return QbError::LM_LMID_UNINITED_ERROR; }
int64_t NoWebRequest() { return QbError::LM_FAILED_TO_CREATE_WEB_REQUEST; }

using ProductList = std::vector<std::shared_ptr<QbProduct>>;
void CheckIndex(const ProductList& l, int index) {
  if (index < 0 || static_cast<size_t>(index) >= l.size()) throw std::out_of_range("index out of range");
}
int ListCount(const ProductList& l) { return static_cast<int>(l.size()); }
void ListAdd(ProductList& l, std::shared_ptr<QbProduct> p) { l.push_back(std::move(p)); }
void ListClear(ProductList& l) { l.clear(); }
std::shared_ptr<QbProduct> ListGet(const ProductList& l, int index) {
  CheckIndex(l, index);
  return l[static_cast<size_t>(index)];
}
void ListSet(ProductList& l, int index, std::shared_ptr<QbProduct> p) {
  CheckIndex(l, index);
  l[static_cast<size_t>(index)] = std::move(p);
}
void ListRemoveAt(ProductList& l, int index) {
  CheckIndex(l, index);
  l.erase(l.begin() + index);
}
ProductList ListToTable(const ProductList& l) { return l; }

}  // namespace

void ExportSdk(BinderTable& b) {
  b.Class<QbSdk>("qbgame.QbSdk", [](auto& c) {
    c.template StaticGetter<&SdkInstance>("Instance")
        .template Field<&QbSdk::GameId>("GameId")
        .template Field<&QbSdk::GameKey>("GameKey")
        .template Field<&QbSdk::OffLineConfig>("OffLineConfig")
        .template Field<&QbSdk::Debugable>("Debugable")
        .template Method<&QbSdk::SetDebug>("SetDebug")
        .template Method<&QbSdk::InitBugly>("InitBugly")
        .template Method<&QbSdk::Install>("Install")
        .template Method<&QbSdk::setGameLanguage>("setGameLanguage")
        .template Method<&QbSdk::IsSdkInstalled>("IsSdkInstalled")
        .template Method<&QbSdk::LogUserLogin>("LogUserLogin")
        .template Method<&QbSdk::startGameServer>("startGameServer")
        .template Method<&QbSdk::endGameServer>("endGameServer")
        .template Method<&QbSdk::LogNewUser>("LogNewUser")
        .template Method<&QbSdk::LogUserLogout>("LogUserLogout")
        .template Method<&QbSdk::LogUserInfoUpdate>("LogUserInfoUpdate")
        .template Method<&QbSdk::LogPayment>("LogPayment")
        .template Method<&QbSdk::TraceData>("TraceData");
  });

  b.Class<QbAccount>("qbgame.QbAccount", [](auto& c) {
    c.template StaticGetter<&AccountInstance>("Instance")
        .template Field<&QbAccount::Session>("Session")
        .template Method<&QbAccount::Login>("Login")
        .template Method<&QbAccount::Logout>("Logout")
        .template Method<&QbAccount::GetSession>("GetSession");
  });

  b.Delegate<void(const std::string&, std::shared_ptr<QbError>)>(
      "qbgame.QbHelpshift.OnRequestUnreadMessageCountWithWebViewDelegate");
  b.Class<QbHelpshift>("qbgame.QbHelpshift", [](auto& c) {
    c.template StaticGetter<&HelpshiftInstance>("Instance")
        .template StaticGetter<&HelpshiftTheme>("TdHelpshiftDefaultTheme")
        .template Event<&QbHelpshift::OnRequestUnreadWithWebView>("OnRequestUnreadWithWebView")
        .template Method<&QbHelpshift::ShowConversation>("ShowConversation")
        .template Method<&QbHelpshift::ShowFAQs>("ShowFAQs")
        .template Method<&QbHelpshift::SetCustomTags>("SetCustomTags");
  });

  b.Class<QbError>("qbgame.QbError", [](auto& c) {
    c.template Constructor<>()
        .template StaticGetter<&Unlogin>("LM_LMID_UNLOGIN_ERROR")
        .template StaticGetter<&Uninited>("LM_LMID_UNINITED_ERROR")
        .template StaticGetter<&NoWebRequest>("LM_FAILED_TO_CREATE_WEB_REQUEST")
        .template Field<&QbError::uniErrorCode>("uniErrorCode")
        .template Field<&QbError::uniMsg>("uniMsg")
        .template Field<&QbError::uniContext>("uniContext")
        .template Field<&QbError::uniCause>("uniCause")
        .template Field<&QbError::ErrorCode>("ErrorCode")
        .template Field<&QbError::paymentError>("paymentError")
        .template Field<&QbError::extra>("extra")
        .template Method<&ErrorE>("E")
        .template Method<&ErrorEExtra>("E")
        .template Method<&ErrorFromMessage>("FromMessage")
        .template Method<&QbError::GetErrorCode>("GetErrorCode")
        .template Method<&QbError::GetPaymentError>("GetPaymentError")
        .template Method<&QbError::GetExtra>("GetExtra")
        .template Method<&QbError::GetUniErrorCode>("GetUniErrorCode")
        .template Method<&QbError::GetUniMsg>("GetUniMsg")
        .template Method<&QbError::GetUniCause>("GetUniCause")
        .template Method<&QbError::GetUniContext>("GetUniContext")
        .template Method<&QbError::ToJsonString>("ToJsonString");
  });

  b.Class<QbPaymentError>("qbgame.QbPaymentError", [](auto& c) {
    c.template Constructor<>()
        .template Field<&QbPaymentError::ErrorProductId>("ErrorProductId")
        .template Field<&QbPaymentError::ErrorThroughCargo>("ErrorThroughCargo")
        .template Field<&QbPaymentError::ErrorNotMatchUid>("ErrorNotMatchUid")
        .template Field<&QbPaymentError::ErrorProviderOrderId>("ErrorProviderOrderId")
        .template Field<&QbPaymentError::ErrorOriginalResponse>("ErrorOriginalResponse")
        .template Method<&QbPaymentError::E>("E")
        .template Method<&QbPaymentError::ToJsonString>("ToJsonString");
  });

  b.Class<QbSession>("qbgame.QbSession", [](auto& c) {
    c.template Constructor<>()
        .template Field<&QbSession::Tdid>("Tdid")
        .template Field<&QbSession::SessionKey>("SessionKey")
        .template Method<&SessionFromMessage>("FromMessage")
        .template Method<&QbSession::GetTdid>("GetTdid")
        .template Method<&QbSession::GetSessionKey>("GetSessionKey")
        .template Method<&QbSession::Clear>("Clear")
        .template Method<&QbSession::ToJsonString>("ToJsonString");
  });

  b.Enum<QbLanguage>("qbgame.QbLanguage", [](auto& e) {
    e.Value("Arabic", QbLanguage::Arabic)
        .Value("Dutch", QbLanguage::Dutch)
        .Value("English", QbLanguage::English)
        .Value("French", QbLanguage::French)
        .Value("German", QbLanguage::German)
        .Value("Indonesian", QbLanguage::Indonesian)
        .Value("Italian", QbLanguage::Italian)
        .Value("Japanese", QbLanguage::Japanese)
        .Value("Korean", QbLanguage::Korean)
        .Value("Norwegian", QbLanguage::Norwegian)
        .Value("Polish", QbLanguage::Polish)
        .Value("Portuguese", QbLanguage::Portuguese)
        .Value("Russian", QbLanguage::Russian)
        .Value("SimplifiedChinese", QbLanguage::SimplifiedChinese)
        .Value("Spanish", QbLanguage::Spanish)
        .Value("Swedish", QbLanguage::Swedish)
        .Value("Thai", QbLanguage::Thai)
        .Value("TraditionalChinese", QbLanguage::TraditionalChinese)
        .Value("Turkish", QbLanguage::Turkish)
        .Value("Vietnamese", QbLanguage::Vietnamese)
        .Value("Malay", QbLanguage::Malay);
  });

  b.Class<QbProduct>("qbgame.QbProduct", [](auto& c) {
    c.template Constructor<>()
        .template Field<&QbProduct::ProductId>("ProductId")
        .template Field<&QbProduct::Title>("Title")
        .template Field<&QbProduct::Description>("Description")
        .template Field<&QbProduct::PriceCurrencyCode>("PriceCurrencyCode")
        .template Field<&QbProduct::FormattedPrice>("FormattedPrice")
        .template Field<&QbProduct::Price>("Price")
        .template Field<&QbProduct::Icon>("Icon")
        .template Field<&QbProduct::currencyLable>("currencyLable")
        .template Method<&QbProduct::GetProductId>("GetProductId")
        .template Method<&QbProduct::GetTitle>("GetTitle")
        .template Method<&QbProduct::GetDescription>("GetDescription")
        .template Method<&QbProduct::GetPriceCurrencyCode>("GetPriceCurrencyCode")
        .template Method<&QbProduct::GetFormattedPrice>("GetFormattedPrice")
        .template Method<&QbProduct::GetPrice>("GetPrice");
  });

  b.Class<ProductList>("System.Collections.Generic.List_qbgame_QbProduct", [](auto& c) {
    c.template Constructor<>()
        .template Getter<&ListCount>("Count")
        .template SelfMethod<&ListAdd>("Add")
        .template SelfMethod<&ListClear>("Clear")
        .template SelfMethod<&ListRemoveAt>("RemoveAt")
        .template SelfMethod<&ListToTable>("ToTable")
        .template Indexer<&ListGet, &ListSet>();
  });
}

}  // namespace Lumora::GameFramework::LuaExport
