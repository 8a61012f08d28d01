// Exported types of the SDK's game side: the facade SDKHelper, the trace
// points, the five SDK delegates with their static events, the sixteen
// SDKEvent types (module SDKEvent), the engine's events over the SDK's types
// with their base UIEventBase, and the device utilities QbSdkUtils with
// its delegate types and QbThermalState (module qbgame).
#include <memory>
#include <optional>
#include <string>

#include "facade/Exports.h"
#include "engine/ui/UIEvent.h"
#include "luabind/ClassBuilder.h"
#include "luabind/Registry.h"
#include "platform/sdk/LmUtilsDelegate.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/SDKEvent.h"
#include "platform/sdk/SDKHelper.h"
#include "platform/sdk/SDKTraceDataHelper.h"
#include "platform/sdk/TandrelAccountDelegate.h"
#include "platform/sdk/TandrelHelpshiftDelegate.h"
#include "platform/sdk/TandrelPaymentDelegate.h"
#include "platform/sdk/TandrelSdkDelegate.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using qbgame::QbSdkUtils;
using qbgame::QbThermalState;

namespace {

template <typename Ev>
int EventAdd(Ev& e, typename Ev::Listener listener) {
  return e.AddListener(std::move(listener));
}
template <typename Ev>
void EventRemoveId(Ev& e, int id) {
  e.RemoveListener(id);
}
template <typename Ev>
void EventRemove(Ev& e, typename Ev::Listener listener) {
  e.RemoveListenerOf(listener);
}
template <typename Ev>
void EventClear(Ev& e) {
  e.RemoveAllListeners();
}
template <typename Ev>
int EventCount(const Ev& e) {
  return e.GetListenerCount();
}

template <typename Ev, typename... A>
void EventInvoke(const Ev& e, A... args) {
  e.Invoke(std::move(args)...);
}

// AddListener answers an id; RemoveListener takes it or the same function.
template <typename Ev, typename... A>
void AddSdkEvent(BinderTable& b, std::string fullName) {
  b.Class<Ev>(std::move(fullName), [](auto& c) {
    c.template Constructor<>()
        .template SelfMethod<&EventAdd<Ev>>("AddListener")
        .template SelfMethod<&EventRemoveId<Ev>>("RemoveListener")
        .template SelfMethod<&EventRemove<Ev>>("RemoveListener")
        .template SelfMethod<&EventClear<Ev>>("RemoveAllListeners")
        .template SelfMethod<&EventCount<Ev>>("GetListenerCount")
        .template SelfMethod<&EventInvoke<Ev, A...>>("Invoke");
  });
}

// The engine's events over the SDK's types: the same members, RemoveListener
// by id or by the last listener that is the same delegate.
template <typename Ev>
bool EventRemoveSame(Ev& e, typename Ev::Listener listener) {
  return e.RemoveLastListenerIf([&](const typename Ev::Listener& l) { return cobalt::lua::SameDelegate(l, listener); });
}
template <typename... A>
void AddEngineEvent(BinderTable& b, std::string fullName) {
  using Ev = engine::UIEvent<A...>;
  b.Class<Ev>(std::move(fullName), [](auto& c) {
    c.template Constructor<>()
        .template SelfMethod<&EventAdd<Ev>>("AddListener")
        .template SelfMethod<&EventRemoveId<Ev>>("RemoveListener")
        .template SelfMethod<&EventRemoveSame<Ev>>("RemoveListener")
        .template SelfMethod<&EventClear<Ev>>("RemoveAllListeners")
        .template SelfMethod<&EventCount<Ev>>("GetListenerCount")
        .template SelfMethod<&EventInvoke<Ev, A...>>("Invoke");
  });
}

// UIEventBase has no instance of its own: its members are those of the event
// they are called on, found by name on the event's class. The event's class
// also tries them after its own overloads, so a call that none of those takes
// comes back here once, and fails.
struct UIEventBaseType {};
thread_local bool t_inOwnMember = false;
template <const char* Name>
int CallOwnMember(lua_State* L) {
  if (t_inOwnMember) return luaL_error(L, "no overload of %s takes these arguments", Name);
  const cobalt::lua::BoxHeader* box = cobalt::lua::ToBox(L, 1);
  const cobalt::lua::ClassInfo* base = cobalt::lua::Registry::Of(L).Find<UIEventBaseType>();
  const cobalt::lua::ClassInfo* cls = box ? box->cls : nullptr;
  bool own = false;
  if (cls && base && cls != base && cls->IsA(base)) {
    auto found = cls->methods.find(std::string_view(Name));
    auto inherited = base->ownMethods.find(std::string_view(Name));
    own = found != cls->methods.end() && (inherited == base->ownMethods.end() || found->second != inherited->second);
  }
  if (!own) return luaL_error(L, "engine.Events.UIEventBase.%s needs an event of a listed event type", Name);
  const int nargs = lua_gettop(L);
  lua_getfield(L, 1, Name);
  lua_insert(L, 1);
  struct Entered {
    Entered() { t_inOwnMember = true; }
    ~Entered() { t_inOwnMember = false; }
  };
  {
    Entered entered;
    lua_call(L, nargs, LUA_MULTRET);
  }
  return lua_gettop(L);
}
constexpr char kAddListener[] = "AddListener";
constexpr char kRemoveListener[] = "RemoveListener";
constexpr char kRemoveAllListeners[] = "RemoveAllListeners";
constexpr char kInvoke[] = "Invoke";

template <auto& E>
auto* EventOf() {
  return &E;
}

QbSdkUtils* UtilsInstance() { return &QbSdkUtils::Instance(); }
std::shared_ptr<TandrelSdkDelegate> SdkDelegateInstance() { return TandrelSdkDelegate::Instance(); }
std::shared_ptr<TandrelAccountDelegate> AccountDelegateInstance() { return TandrelAccountDelegate::Instance(); }
std::shared_ptr<TandrelPaymentDelegate> PaymentDelegateInstance() { return TandrelPaymentDelegate::Instance(); }
std::shared_ptr<TandrelHelpshiftDelegate> HelpshiftDelegateInstance() { return TandrelHelpshiftDelegate::Instance(); }
std::shared_ptr<LmUtilsDelegate> UtilsDelegateInstance() { return LmUtilsDelegate::Instance(); }

void AddThermal(QbSdkUtils& u, QbSdkUtils::GetThermalStateDelegate f) { u.AddThermalStatusChangedDelegate(std::move(f)); }
bool RemoveThermal(QbSdkUtils& u, QbSdkUtils::GetThermalStateDelegate f) {
  return u.RemoveThermalStatusChangedDelegate(f);
}
int NetworkType(QbSdkUtils& u) { return static_cast<int>(u.GetNetworkType()); }
int AuthorizationStatus(QbSdkUtils& u) { return static_cast<int>(u.GetIDFATrackingAuthorization()); }
int HelperNetworkType() { return static_cast<int>(SDKHelper::getNetworkType()); }
void TraceLaunch(const std::string& step) { SDKTraceDataHelper::TraceData_Launch(step); }
void TraceButton(const std::string& name) { SDKTraceDataHelper::TraceData_LaunchSplitAssetDownloadBtnClick(name); }
void TraceSplit(const std::string& from) { SDKTraceDataHelper::TraceData_SplitAssetDownloadSuccess(from); }
void TraceWait(const std::string& name, float time) { SDKTraceDataHelper::TraceData_WaitModuleInit(name, time); }
void TraceCustom(const std::string& name, const std::string& json) { SDKTraceDataHelper::TraceData_Custom(name, json); }

}  // namespace

void ExportSdkGame(BinderTable& b) {
  using E = SDKEvent;
  using ErrorPtr = E::ErrorPtr;
  using SessionPtr = E::SessionPtr;
  AddSdkEvent<E::SDKEmptyEvent>(b, "SDKEvent.SDKEmptyEvent");
  AddSdkEvent<E::SDKSessionEvent, SessionPtr>(b, "SDKEvent.SDKSessionEvent");
  AddSdkEvent<E::SDKBoolSessionEvent, bool, SessionPtr>(b, "SDKEvent.SDKBoolSessionEvent");
  AddSdkEvent<E::SDKBoolStringEvent, bool, std::string>(b, "SDKEvent.SDKBoolStringEvent");
  AddSdkEvent<E::SDKErrorEvent, ErrorPtr>(b, "SDKEvent.SDKErrorEvent");
  AddSdkEvent<E::SDKStringEvent, std::string>(b, "SDKEvent.SDKStringEvent");
  AddSdkEvent<E::SDKStringStringEvent, std::string, std::string>(b, "SDKEvent.SDKStringStringEvent");
  AddSdkEvent<E::SDKStringStringStringEvent, std::string, std::string, std::string>(
      b, "SDKEvent.SDKStringStringStringEvent");
  AddSdkEvent<E::SDKStringintStringEvent, std::string, int, std::string>(b, "SDKEvent.SDKStringintStringEvent");
  AddSdkEvent<E::SDKIntEvent, int>(b, "SDKEvent.SDKIntEvent");
  AddSdkEvent<E::SDKListProductEvent, qbgame::QbProductList>(b, "SDKEvent.SDKListProductEvent");
  AddSdkEvent<E::SDKRequestPermissionResultEvent, std::optional<qbgame::QbDictionary>>(
      b, "SDKEvent.SDKRequestPermissionResultEvent");
  AddSdkEvent<E::SDKErrorStringStringEvent, ErrorPtr, std::string, std::string>(b,
                                                                              "SDKEvent.SDKErrorStringStringEvent");
  AddSdkEvent<E::SDKStringIntIntErrorEvent, std::string, int, int, ErrorPtr>(b, "SDKEvent.SDKStringIntIntErrorEvent");
  AddSdkEvent<E::SDKStringErrorEvent, std::string, ErrorPtr>(b, "SDKEvent.SDKStringErrorEvent");
  AddSdkEvent<E::SDKIntStringErrorEvent, int, std::string, ErrorPtr>(b, "SDKEvent.SDKIntStringErrorEvent");

  b.Class<UIEventBaseType>("engine.Events.UIEventBase", [](auto& c) {
    c.Raw(kAddListener, &CallOwnMember<kAddListener>)
        .Raw(kRemoveListener, &CallOwnMember<kRemoveListener>)
        .Raw(kRemoveAllListeners, &CallOwnMember<kRemoveAllListeners>)
        .Raw(kInvoke, &CallOwnMember<kInvoke>);
  });
  AddEngineEvent<SessionPtr>(b, "engine.Events.UIEvent_qbgame_QbSession");
  AddEngineEvent<bool, SessionPtr>(b, "engine.Events.UIEvent_bool_qbgame_QbSession");
  AddEngineEvent<ErrorPtr>(b, "engine.Events.UIEvent_qbgame_QbError");
  AddEngineEvent<qbgame::QbProductList>(b, "engine.Events.UIEvent_System_Collections_Generic_List_qbgame_QbProduct");
  AddEngineEvent<std::optional<qbgame::QbDictionary>>(
      b, "engine.Events.UIEvent_System_Collections_Generic_Dictionary_string_object");
  AddEngineEvent<ErrorPtr, std::string, std::string>(b, "engine.Events.UIEvent_qbgame_QbError_string_string");
  AddEngineEvent<std::string, int, int, ErrorPtr>(b, "engine.Events.UIEvent_string_int_int_qbgame_QbError");
  AddEngineEvent<std::string, ErrorPtr>(b, "engine.Events.UIEvent_string_qbgame_QbError");
  AddEngineEvent<int, std::string, ErrorPtr>(b, "engine.Events.UIEvent_int_string_qbgame_QbError");

  b.Class<TandrelSdkDelegate>("TandrelSdkDelegate", [](auto& c) {
    c.template StaticGetter<&SdkDelegateInstance>("Instance")
        .template StaticGetter<&EventOf<TandrelSdkDelegate::OnSdkInstallSuccessEvent>>("OnSdkInstallSuccessEvent")
        .template StaticGetter<&EventOf<TandrelSdkDelegate::OnSdkInstallErrorEvent>>("OnSdkInstallErrorEvent")
        .template StaticGetter<&EventOf<TandrelSdkDelegate::OnReceiveMarketingMessageEvent>>(
            "OnReceiveMarketingMessageEvent")
        .template Method<&TandrelSdkDelegate::CleanEvent>("CleanEvent");
  });
  b.Class<TandrelAccountDelegate>("TandrelAccountDelegate", [](auto& c) {
    c.template StaticGetter<&AccountDelegateInstance>("Instance")
        .template StaticGetter<&EventOf<TandrelAccountDelegate::OnLoginSuccessEvent>>("OnLoginSuccessEvent")
        .template StaticGetter<&EventOf<TandrelAccountDelegate::OnLoginErrorEvent>>("OnLoginErrorEvent")
        .template StaticGetter<&EventOf<TandrelAccountDelegate::OnLogoutEvent>>("OnLogoutEvent")
        .template Method<&TandrelAccountDelegate::CleanEvent>("CleanEvent");
  });
  b.Class<TandrelPaymentDelegate>("TandrelPaymentDelegate", [](auto& c) {
    c.template StaticGetter<&PaymentDelegateInstance>("Instance")
        .template StaticGetter<&EventOf<TandrelPaymentDelegate::OnInitializeSuccessEvent>>("OnInitializeSuccessEvent")
        .template StaticGetter<&EventOf<TandrelPaymentDelegate::OnInitializeErrorEvent>>("OnInitializeErrorEvent")
        .template StaticGetter<&EventOf<TandrelPaymentDelegate::OnPurchaseSuccessEvent>>("OnPurchaseSuccessEvent")
        .template StaticGetter<&EventOf<TandrelPaymentDelegate::OnPurchaseErrorEvent>>("OnPurchaseErrorEvent")
        .template Method<&TandrelPaymentDelegate::CleanEvent>("CleanEvent");
  });
  b.Class<TandrelHelpshiftDelegate>("TandrelHelpshiftDelegate", [](auto& c) {
    c.template StaticGetter<&HelpshiftDelegateInstance>("Instance")
        .template Method<&TandrelHelpshiftDelegate::CleanEvent>("CleanEvent");
  });
  b.Class<LmUtilsDelegate>("LmUtilsDelegate", [](auto& c) {
    using D = LmUtilsDelegate;
    c.template StaticGetter<&UtilsDelegateInstance>("Instance")
        .template StaticGetter<&EventOf<D::OnRequestPermissionResultEvent>>("OnRequestPermissionResultEvent")
        .template StaticGetter<&EventOf<D::clipPhotoPathSuccessEvent>>("clipPhotoPathSuccessEvent")
        .template StaticGetter<&EventOf<D::clipPhotoPathFailedEvent>>("clipPhotoPathFailedEvent")
        .template StaticGetter<&EventOf<D::compressedPictureResultEvent>>("compressedPictureResultEvent")
        .template StaticGetter<&EventOf<D::showPictureCallbackEvent>>("showPictureCallbackEvent")
        .template StaticGetter<&EventOf<D::openGalleryCallbackEvent>>("openGalleryCallbackEvent")
        .template StaticGetter<&EventOf<D::OnQueryDeviceLevelSuccessEvent>>("OnQueryDeviceLevelSuccessEvent")
        .template StaticGetter<&EventOf<D::OnQueryDeviceLevelFailEvent>>("OnQueryDeviceLevelFailEvent")
        .template StaticGetter<&EventOf<D::OnFetchCountryCodeResultEvent>>("OnFetchCountryCodeResultEvent")
        .template Method<&D::CleanEvent>("CleanEvent");
  });

  b.Class<SDKHelper>("SDKHelper", [](auto& c) {
    using H = SDKHelper;
    c.template Method<&H::SDKLogin>("SDKLogin")
        .template Method<&H::SDKLogout>("SDKLogout")
        .template Method<&H::SDKGetBindInfo>("SDKGetBindInfo")
        .template Method<&H::SetSDKLanguage>("SetSDKLanguage")
        .template Method<&H::StartGameServer>("StartGameServer")
        .template Method<&H::EndGameServer>("EndGameServer")
        .template Method<&H::TraceData>("TraceData")
        .template Method<&H::LogUserInfoUpdate>("LogUserInfoUpdate")
        .template Method<&H::LogNewUser>("LogNewUser")
        .template Method<&H::SetGradualRolloutTag>("SetGradualRolloutTag")
        .template Method<&H::ShowConversation>("ShowConversation")
        .template Method<&H::ShowFAQs>("ShowFAQs")
        .template Method<&H::RequestUnreadMessagesCount>("RequestUnreadMessagesCount")
        .template Method<&H::RequestAndroidWebUnreadMessagesCount>("RequestAndroidWebUnreadMessagesCount")
        .template Method<&H::GetSDKLanguageEnum>("GetSDKLanguageEnum")
        .template Method<&H::StartHelper>("StartHelper")
        .template Method<&H::Buy>("Buy")
        .template Method<&H::GetCurrencyInfoCNY>("GetCurrencyInfoCNY")
        .template Method<&H::GetFreeDiskSpaceBytesIOS>("GetFreeDiskSpaceBytesIOS")
        .template Method<&H::getBatteryLevel>("getBatteryLevel")
        .template Method<&H::getBatteryStateCharging>("getBatteryStateCharging")
        .template Method<&HelperNetworkType>("getNetworkType")
        .template Method<&H::GetCountry>("GetCountry")
        .template Method<&H::GetClientIP>("GetClientIP")
        .template Method<&H::OpenSystemSettingsStorage>("OpenSystemSettingsStorage")
        .template Method<&H::OpenSystemSettingsApp>("OpenSystemSettingsApp")
        .template Method<&H::CheckSelfPermission>("CheckSelfPermission")
        .template Method<&H::RequestPermissions>("RequestPermissions")
        .template Method<&H::CheckSelfIOSPermission>("CheckSelfIOSPermission")
        .template Method<&H::RequestIOSPermissions>("RequestIOSPermissions")
        .template Method<&H::ShouldShowRequestPermissionRationale>("ShouldShowRequestPermissionRationale")
        .template Method<&H::LaunchCamera>("LaunchCamera")
        .template Method<&H::LaunchPick>("LaunchPick")
        .template Method<&H::SetCropParam>("SetCropParam")
        .template Method<&H::SupportsCustomAvatarUpload>("SupportsCustomAvatarUpload")
        .template Method<&H::OpenWjxSurvey>("OpenWjxSurvey");
  });

  b.Class<SDKTraceDataHelper>("SDKTraceDataHelper", [](auto& c) {
    using T = SDKTraceDataHelper;
    c.template Method<&T::TraceData_FirstGameStart>("TraceData_FirstGameStart")
        .template Method<&TraceLaunch>("TraceData_Launch")
        .template Method<&TraceButton>("TraceData_LaunchSplitAssetDownloadBtnClick")
        .template Method<&TraceSplit>("TraceData_SplitAssetDownloadSuccess")
        .template Method<&TraceWait>("TraceData_WaitModuleInit")
        .template Method<&T::TraceData_SDKInstallSuccess>("TraceData_SDKInstallSuccess")
        .template Method<&T::TraceData_SDKInstallError>("TraceData_SDKInstallError")
        .template Method<&T::TraceData_Launch_MainTainNotice>("TraceData_Launch_MainTainNotice")
        .template Method<&TraceCustom>("TraceData_Custom");
  });

  b.Enum<QbThermalState>("qbgame.QbThermalState", [](auto& e) {
    e.Value("Unknown", QbThermalState::Unknown)
        .Value("None", QbThermalState::None)
        .Value("Light", QbThermalState::Light)
        .Value("Moderate", QbThermalState::Moderate)
        .Value("Severe", QbThermalState::Severe)
        .Value("Critical", QbThermalState::Critical)
        .Value("Emergency", QbThermalState::Emergency)
        .Value("Shutdown", QbThermalState::Shutdown);
  });
  b.Delegate<void(std::optional<qbgame::QbDictionary>, std::shared_ptr<qbgame::QbError>)>(
      "qbgame.QbSdkUtils.OnFetchRegionInfoDelegate");
  b.Delegate<void()>("qbgame.QbSdkUtils.LmSdkShowCMPConsentViewDelegate");
  b.Delegate<void()>("qbgame.QbSdkUtils.LmSdkNotShowCMPConsentViewDelegate");
  b.Delegate<void()>("qbgame.QbSdkUtils.LmSdkCloseCMPConsentViewDDelegate");
  b.Delegate<void(QbThermalState)>("qbgame.QbSdkUtils.GetThermalStateDelegate");

  b.Class<QbSdkUtils>("qbgame.QbSdkUtils", [](auto& c) {
    using U = QbSdkUtils;
    c.template StaticGetter<&UtilsInstance>("Instance")
        .template Field<&U::actions>("actions")
        .template Field<&U::debugEnable>("debugEnable")
        .template Field<&U::IsSetThermalStatusChangedDelegate>("IsSetThermalStatusChangedDelegate")
        .template Event<&U::FetchRegionInfoDelegate>("FetchRegionInfoDelegate")
        .template Event<&U::ShowConsentViewDelegate>("ShowConsentViewDelegate")
        .template Event<&U::NotShowConsentViewDelegate>("NotShowConsentViewDelegate")
        .template Event<&U::CloseConsentViewDelegate>("CloseConsentViewDelegate")
        .template Event<&U::m_ThermalStatusChangedDelegate>("ThermalStatusChangedDelegate")
        .template SelfMethod<&AddThermal>("AddThermalStatusChangedDelegate")
        .template SelfMethod<&RemoveThermal>("RemoveThermalStatusChangedDelegate")
        .template Method<&U::setDebugEnable>("setDebugEnable")
        .template Method<&U::SendBroadCastAction>("SendBroadCastAction")
        .template Method<&U::GetLanguageCode>("GetLanguageCode")
        .template Method<&U::GetTotalMemory>("GetTotalMemory")
        .template Method<&U::GetAvailableMemory>("GetAvailableMemory")
        .template Method<&U::GetDeviceName>("GetDeviceName")
        .template Method<&U::GetOsName>("GetOsName")
        .template Method<&U::GetOsVersion>("GetOsVersion")
        .template Method<&U::GetLanguage>("GetLanguage")
        .template Method<&U::GetCountry>("GetCountry")
        .template Method<&U::GetDeviceType>("GetDeviceType")
        .template Method<&U::GetScreenSize>("GetScreenSize")
        .template Method<&U::GetScreenOrientation>("GetScreenOrientation")
        .template Method<&U::GetScreenDensity>("GetScreenDensity")
        .template Method<&U::GetDisplayWidth>("GetDisplayWidth")
        .template Method<&U::GetDisplayHeight>("GetDisplayHeight")
        .template Method<&U::GetAcc>("GetAcc")
        .template Method<&U::GetIDFA>("GetIDFA")
        .template Method<&U::GetIDFV>("GetIDFV")
        .template Method<&U::GetGAID>("GetGAID")
        .template Method<&U::GetAndroidID>("GetAndroidID")
        .template Method<&U::GetSeID>("GetSeID")
        .template Method<&U::GetSubChannelId>("GetSubChannelId")
        .template Method<&U::GetCurrentTimeZone>("GetCurrentTimeZone")
        .template Method<&U::GetBrightness>("GetBrightness")
        .template Method<&U::SetBrightness>("SetBrightness")
        .template Method<&U::GetBatteryLevel>("GetBatteryLevel")
        .template Method<&U::GetBatteryStateCharging>("GetBatteryStateCharging")
        .template SelfMethod<&NetworkType>("GetNetworkType")
        .template Method<&U::GetPLayAudioType>("GetPLayAudioType")
        .template Method<&U::HasIDFA>("HasIDFA")
        .template SelfMethod<&AuthorizationStatus>("GetIDFATrackingAuthorization")
        .template Method<&U::RequestIDFATrackingAuthorization>("RequestIDFATrackingAuthorization")
        .template Method<&U::CheckSelfPermission>("CheckSelfPermission")
        .template Method<&U::RequestPermissions>("RequestPermissions")
        .template Method<&U::ShouldShowRequestPermissionRationale>("ShouldShowRequestPermissionRationale")
        .template Method<&U::IsAppInstalled>("IsAppInstalled")
        .template Method<&U::GetFreeDiskSpaceBytes>("GetFreeDiskSpaceBytes")
        .template Method<&U::OpenSystemSettingsHome>("OpenSystemSettingsHome")
        .template Method<&U::OpenSystemSettingsStorage>("OpenSystemSettingsStorage")
        .template Method<&U::OpenSystemSettingsApp>("OpenSystemSettingsApp")
        .template Method<&U::hideBottomUIMenu>("hideBottomUIMenu")
        .template Method<&U::ExitGame>("ExitGame")
        .template Method<&U::getMetaData>("getMetaData")
        .template Method<&U::GotoApplicationStore>("GotoApplicationStore")
        .template Method<&U::launchPick>("launchPick")
        .template Method<&U::launchCamera>("launchCamera")
        .template Method<&U::setCropParam>("setCropParam")
        .template Method<&U::ShowWebView>("ShowWebView")
        .template Method<&U::QueryDeviceLevel>("QueryDeviceLevel")
        .template Method<&U::GetStringResource>("GetStringResource")
        .template Method<&U::FetchRegionInfo>("FetchRegionInfo")
        .template Method<&U::FetchClientIP>("FetchClientIP")
        .template Method<&U::SetLaunchRequestTimeout>("SetLaunchRequestTimeout")
        .template Method<&U::SetPassportRequestTimeout>("SetPassportRequestTimeout")
        .template Method<&U::GetHashKey>("GetHashKey")
        .template Method<&U::GetEngineLanguage>("GetEngineLanguage")
        .template Method<&U::getCurrentThermalStatus>("getCurrentThermalStatus")
        .template Method<&U::requestThermalHeadroom>("requestThermalHeadroom")
        .template Method<&U::RequestThermalHeadroomStatus>("RequestThermalHeadroomStatus");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
