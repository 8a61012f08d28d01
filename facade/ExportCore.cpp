// Exported types of the framework core: the run-time and build
// configuration, the hot-update state, the log fronts, the device, currency,
// path and safe-action helpers, the build enumerations and the callback types.
#include <string>
#include <string_view>
#include <vector>

#include "assets/config/HotFixConfig.h"
#include "core/AndroidHelper.h"
#include "core/BuildEnums.h"
#include "core/CallbackDefine.h"
#include "core/ConfigData.h"
#include "core/CurrencyHelper.h"
#include "core/Debuger.h"
#include "core/DebugerDontUse.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/NativeHelper.h"
#include "core/PathHelper.h"
#include "core/SafeActionHelp.h"
#include "engine/Camera.h"
#include "engine/StringFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::Defaults;

namespace {

// Hands C++ classes, enums and callback signatures to the script binder, under the string names
// that Lua code looks up. ExportCore makes the registrations in one pass; the helpers above it
// adapt what the binder cannot take directly. The log entries are hand-written Lua handlers: they
// read the stack, turn the arguments into text or format arguments, and pass one finished string
// to a sink function chosen at compile time. The hot-update entries combine functions of
// HotFixConfig with members of one shared HotFixState record, so a script sees them under a single
// name.
template <typename F>
struct Signature;
// Matches std::function alone and yields the bare call signature: std::function<void(int)> gives
// void(int). The primary template has no body, so a handler alias changed to another kind of type
// stops the build at its Delegate line instead of registering something different.
template <typename S>
struct Signature<std::function<S>> {
  using Type = S;
};

// A Lua value as log text: strings and numbers as Lua writes them, others
// through tostring.
std::string LuaText(lua_State* L, int index) {
  // Pushes the function first and its argument second, the order lua_call expects. The lookup goes
  // through the global table, so a script that replaces tostring also changes the text that
  // reaches the log.
  lua_getglobal(L, "tostring");
  // The index must be absolute. The function pushed just before has already moved the top of the
  // stack, so -1 would now name tostring itself and not the caller's value. The callers here pass
  // 1 or a loop counter starting at 2.
  lua_pushvalue(L, index);
  // Consumes the function and its argument and leaves exactly one result, which may have come from
  // a __tostring metamethod, so script code can run here.
  lua_call(L, 1, 1);
  size_t len = 0;
  // A null pointer means the result was neither a string nor a number, and the text is then empty.
  // The explicit length keeps embedded zero bytes, at which a plain C string would be cut off.
  const char* s = lua_tolstring(L, -1, &len);
  std::string text = s ? std::string(s, len) : std::string();
  // Comes after the copy, because the pointer from lua_tolstring is only good while its value
  // stays on the stack. The pop also restores the height the caller had, which the argument loop
  // in LogFormat depends on.
  lua_pop(L, 1);
  return text;
}

// Keeps the Lua type where the formatter can use it, so that numbers and booleans are not
// flattened to text before the format is applied. A string that looks like a number, such as "12",
// has string type and therefore stays text.
engine::FormatArg LuaFormatArg(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNUMBER: {
      const double d = lua_tonumber(L, index);
      // A number with no fractional part is passed on as an integer, and others stay floating
      // point: 3.0 becomes the integer 3, while 2.5 fails the comparison and falls through to the
      // next line.
      if (d == static_cast<double>(static_cast<int64_t>(d))) return engine::FormatArg(static_cast<int64_t>(d));
      return engine::FormatArg(d);
    }
    case LUA_TBOOLEAN:
      // lua_toboolean returns an int, so the comparison is needed to pick the bool form of the
      // argument rather than an integer 0 or 1.
      return engine::FormatArg(lua_toboolean(L, index) != 0);
    case LUA_TNIL:
    case LUA_TNONE:
      // A nil still takes up a place in the argument list, so later placeholders keep their
      // numbers: with the arguments nil and 5, {0} is the null and {1} is 5.
      return engine::FormatArg(nullptr);
    default:
      // Strings, tables, functions and userdata arrive here and become text through LuaText, which
      // leaves the stack height as it found it.
      return engine::FormatArg(LuaText(L, index));
  }
}

// Message(obj): the object as text. Format(format, ...): the composite format
// applied to the other arguments.
template <void (*Sink)(std::string_view)>
int LogMessage(lua_State* L) {
  // The sink is a template argument, so each instantiation is a plain function taking a lua_State
  // pointer, which is what the Raw registrations below are given. The lambda captures just the
  // state pointer and reports the number of Lua results.
  return cobalt::lua::detail::Protect(L, [L] {
    // Reads the first argument alone; LogError("a", "b") passes on "a" and drops "b". The text is
    // a temporary that lives until the sink returns, so a sink that wants to keep it must copy the
    // characters and not the view.
    Sink(LuaText(L, 1));
    return 0;
  });
}

// Counterpart of LogMessage for composite formats. LogErrorFormat("{0}/{1}", 3, 2.5) collects the
// integer 3 and the floating-point 2.5, formats them once, and gives the sink the finished line.
template <void (*Sink)(std::string_view)>
int LogFormat(lua_State* L) {
  return cobalt::lua::detail::Protect(L, [L] {
    // The format goes through LuaText as well, so a number or an object in first place is turned
    // into text and then used as the format.
    const std::string format = LuaText(L, 1);
    std::vector<engine::FormatArg> args;
    // Index 1 holds the format, so Lua argument i becomes placeholder i - 2. The top is read again
    // on each pass, which works because LuaFormatArg leaves the stack height unchanged; an extra
    // value left behind would be taken for another argument. With nothing after the format the
    // loop does not run and the list is empty.
    for (int i = 2; i <= lua_gettop(L); ++i) args.push_back(LuaFormatArg(L, i));
    // The span only points into args, which must therefore outlive the formatting call. The
    // formatted string is in turn a temporary that lasts until the sink has returned.
    Sink(engine::StringFormat(format, std::span<const engine::FormatArg>(args.data(), args.size())));
    return 0;
  });
}

// Gives the sink the exact shape that the handler templates require, a void function of one string
// view. The four sinks that follow do the same for the other log front, and a new log level needs
// one of its own.
void DebugerError(std::string_view m) { Debuger::LogError(m); }
void DontUseLog(std::string_view m) { DontUse::DebugerDontUse::Log(m); }
void DontUseWarning(std::string_view m) { DontUse::DebugerDontUse::LogWarning(m); }
void DontUseError(std::string_view m) { DontUse::DebugerDontUse::LogError(m); }
// Stays apart from the plain error sink so that the script entry of this name reaches its own
// native function and not LogError.
void DontUseErrorWithoutPanel(std::string_view m) { DontUse::DebugerDontUse::LogErrorWithoutPanel(m); }
// Discards the finished text. The handlers still convert and format their arguments before calling
// it, so a script pays that cost, and __tostring metamethods still run, even though nothing is
// logged.
void Ignore(std::string_view) {}

// Returns a reference, so the member bindings below act on the one shared record and not on a
// copy. It is a named function because the bindings take its address as a template argument.
HotFixState& State() { return HotFixConfig::State(); }

}  // namespace

// The quoted names are the interface to the scripts and are independent of the C++ identifiers.
// Renaming a C++ member breaks the build here, but changing a string compiles without complaint
// and fails only when a script looks up the old name.
void ExportCore(BinderTable& b) {
  // Data members are registered by address, while computed values come through functions. The
  // StaticGetter entries have no setter beside them; LogEnable is the one entry in this block that
  // pairs a getter with a setter, so a write to it goes through SetLogEnable.
  b.StaticClass<GameConfig>("GameConfig", [](auto& c) {
    // The lambda parameter is auto, which makes c a dependent type. The word template is then
    // needed before member templates with explicit arguments, or the compiler would read the < as
    // a comparison. Raw and Value are called without such arguments and do without it.
    c.template StaticField<&GameConfig::IsInited>("IsInited")
        .template StaticField<&GameConfig::gameData>("gameData")
        .template StaticField<&GameConfig::Language>("Language")
        .template StaticField<&GameConfig::Kingdom>("Kingdom")
        .template StaticField<&GameConfig::CountryCode>("CountryCode")
        .template StaticField<&GameConfig::LuaPersistentData>("LuaPersistentData")
        .template StaticField<&GameConfig::width>("width")
        .template StaticField<&GameConfig::height>("height")
        .template StaticField<&GameConfig::originWidth>("originWidth")
        .template StaticField<&GameConfig::originHeight>("originHeight")
        .template StaticField<&GameConfig::realWidth>("realWidth")
        .template StaticField<&GameConfig::realHeight>("realHeight")
        .template StaticField<&GameConfig::RetryCount>("RetryCount")
        .template StaticField<&GameConfig::DownloadTaskFirst>("DownloadTaskFirst")
        .template StaticField<&GameConfig::EnableCheckAssets>("EnableCheckAssets")
        .template StaticField<&GameConfig::SyncLoadCachedAsset>("SyncLoadCachedAsset")
        .template StaticField<&GameConfig::AssetLoadDelay>("AssetLoadDelay")
        .template StaticField<&GameConfig::InstancingBatchPreCount>("InstancingBatchPreCount")
        .template StaticField<&GameConfig::DeviceModel>("DeviceModel")
        .template StaticField<&GameConfig::GraphicsDeviceName>("GraphicsDeviceName")
        .template StaticField<&GameConfig::SystemVersion>("SystemVersion")
        .template StaticField<&GameConfig::DeviceID>("DeviceID")
        .template StaticField<&GameConfig::SupportInstancing>("SupportInstancing")
        .template StaticField<&GameConfig::UserId>("UserId")
        .template StaticField<&GameConfig::iPhoneX>("iPhoneX")
        .template StaticGetter<&GameConfig::appData>("appData")
        .template StaticGetter<&GameConfig::Platform>("Platform")
        .template StaticGetter<&GameConfig::PlatformName>("PlatformName")
        .template StaticGetter<&GameConfig::PackageTag>("PackageTag")
        .template StaticGetter<&GameConfig::UseWebSocket>("UseWebSocket")
        .template StaticGetter<&GameConfig::RtmUseWebSocket>("RtmUseWebSocket")
        .template StaticGetter<&GameConfig::Enable_Encrypt_NHP>("Enable_Encrypt_NHP")
        .template StaticGetter<&GameConfig::IsUIDesignLTR>("IsUIDesignLTR")
        .template StaticGetter<&GameConfig::IsAllAsync>("IsAllAsync")
        .template StaticGetter<&GameConfig::IsRTL>("IsRTL")
        .template StaticGetter<&GameConfig::IsDevelopmentPackage>("IsDevelopmentPackage")
        .template StaticGetter<&GameConfig::DisableLog>("DisableLog")
        .template StaticProperty<&GameConfig::LogEnable, &GameConfig::SetLogEnable>("LogEnable");
  });

  // These are pointers to non-static members, so a script needs a GameData object to reach them,
  // unlike the static entries of GameConfig. SDKEnable is the exception in kind: it is a function
  // with no setter registered, so it cannot be bound as a field.
  b.Class<GameData>("GameData", [](auto& c) {
    c.template Field<&GameData::Root>("Root")
        .template Field<&GameData::RootAudio>("RootAudio")
        .template Field<&GameData::ModelRoot>("ModelRoot")
        .template Field<&GameData::MainUI>("MainUI")
        .template Field<&GameData::MainUIScaler>("MainUIScaler")
        .template Field<&GameData::MainUIRoot>("MainUIRoot")
        .template Field<&GameData::RootCache>("RootCache")
        .template Field<&GameData::UICamera>("UICamera")
        .template Field<&GameData::ShareUIRoot>("ShareUIRoot")
        .template Field<&GameData::NeverSleep>("NeverSleep")
        .template Field<&GameData::ManualGC>("ManualGC")
        .template Field<&GameData::IsTestIphoneX>("IsTestIphoneX")
        .template Field<&GameData::LogLevel>("LogLevel")
        .template Field<&GameData::DumpEnable>("DumpEnable")
        .template Field<&GameData::LuaDebugEnable>("LuaDebugEnable")
        .template Field<&GameData::GuideEnable>("GuideEnable")
        .template Field<&GameData::PayEnable>("PayEnable")
        .template Field<&GameData::ErrorPanelEnable>("ErrorPanelEnable")
        .template Getter<&GameData::SDKEnable>("SDKEnable");
  });

  // Two sources meet under one name. Entries given as HotFixConfig functions run code, while the
  // StaticMember entries go through State() to a field of the shared record. A new field in
  // HotFixState stays invisible to scripts until it gets a line here.
  b.StaticClass<HotFixConfig>("HotFixConfig", [](auto& c) {
    // Assigning resVersion runs SetResVersion, whereas curResVersion further down is a plain
    // member of the shared record; the two are separate bindings and must not be swapped.
    c.template StaticProperty<&HotFixConfig::resVersion, &HotFixConfig::SetResVersion>("resVersion")
        .template StaticGetter<&HotFixConfig::AppConfigUrl>("AppConfigUrl")
        .template StaticGetter<&HotFixConfig::NoticeUrl>("NoticeUrl")
        .template StaticGetter<&HotFixConfig::defaultHotFixUrl>("defaultHotFixUrl")
        .template StaticGetter<&HotFixConfig::defaultHotFixUrlOrigin>("defaultHotFixUrlOrigin")
        .template StaticGetter<&HotFixConfig::HotFixDirName>("HotFixDirName")
        .template StaticGetter<&HotFixConfig::curHotFixPackageMD5>("curHotFixPackageMD5")
        .template StaticMember<&State, &HotFixState::releaseType>("releaseType")
        .template StaticMember<&State, &HotFixState::WebUrl_Or>("WebUrl_Or")
        .template StaticMember<&State, &HotFixState::WebUrl>("WebUrl")
        .template StaticMember<&State, &HotFixState::WebUrl_CDN>("WebUrl_CDN")
        .template StaticMember<&State, &HotFixState::WebUrl_Fallback>("WebUrl_Fallback")
        .template StaticMember<&State, &HotFixState::isForceUpdateApp>("isForceUpdateApp")
        .template StaticMember<&State, &HotFixState::curForceVersion>("curForceVersion")
        .template StaticMember<&State, &HotFixState::isOldApp>("isOldApp")
        .template StaticMember<&State, &HotFixState::curWeakVersion>("curWeakVersion")
        .template StaticMember<&State, &HotFixState::updateNoticeContent>("updateNoticeContent")
        .template StaticMember<&State, &HotFixState::curResVersion>("curResVersion")
        .template StaticMember<&State, &HotFixState::curHotFixUrl>("curHotFixUrl")
        .template StaticMember<&State, &HotFixState::curHotFixUrlOrigin>("curHotFixUrlOrigin")
        .template StaticMember<&State, &HotFixState::backupHotFixUrls>("backupHotFixUrls")
        .template StaticMember<&State, &HotFixState::isCDNSwitch>("isCDNSwitch")
        .template StaticMember<&State, &HotFixState::isSwitch>("isSwitch")
        .template StaticMember<&State, &HotFixState::isMaintainNotice>("isMaintainNotice")
        .template StaticMember<&State, &HotFixState::isSkipMaintainNotice>("isSkipMaintainNotice")
        .template StaticMember<&State, &HotFixState::noticeTitle>("noticeTitle")
        .template StaticMember<&State, &HotFixState::noticeContent>("noticeContent")
        .template StaticMember<&State, &HotFixState::noticeCountDown>("noticeCountDown")
        .template StaticMember<&State, &HotFixState::AppleStoreUrl>("AppleStoreUrl")
        .template StaticMember<&State, &HotFixState::GoogleStoreUrl>("GoogleStoreUrl")
        .template StaticMember<&State, &HotFixState::ServerIPs>("ServerIPs")
        .template StaticMember<&State, &HotFixState::ServerPorts>("ServerPorts")
        .template StaticMember<&State, &HotFixState::SpecatorIPs>("SpecatorIPs")
        .template StaticMember<&State, &HotFixState::SpecatorPorts>("SpecatorPorts")
        .template StaticMember<&State, &HotFixState::RtmIPs>("RtmIPs")
        .template StaticMember<&State, &HotFixState::RtmPorts>("RtmPorts")
        .template StaticMember<&State, &HotFixState::WsServerIPs>("WsServerIPs")
        .template StaticMember<&State, &HotFixState::WsServerPorts>("WsServerPorts")
        .template StaticMember<&State, &HotFixState::WsSpecatorIPs>("WsSpecatorIPs")
        .template StaticMember<&State, &HotFixState::WsSpecatorPorts>("WsSpecatorPorts")
        .template StaticMember<&State, &HotFixState::WsRtmIPs>("WsRtmIPs")
        .template StaticMember<&State, &HotFixState::WsRtmPorts>("WsRtmPorts")
        .template StaticMember<&State, &HotFixState::ServerTags>("ServerTags")
        .template StaticMember<&State, &HotFixState::isSkipChectAppVersion>("isSkipChectAppVersion")
        .template StaticMember<&State, &HotFixState::TimeStamp>("TimeStamp")
        .template StaticMember<&State, &HotFixState::TimeStampBeginTime>("TimeStampBeginTime")
        .template StaticMember<&State, &HotFixState::curHotFixPackageSize>("curHotFixPackageSize")
        .template Method<&HotFixConfig::GetAppConfigUrl>("GetAppConfigUrl")
        .template Method<&HotFixConfig::GetNoticeUrl>("GetNoticeUrl")
        .template Method<&HotFixConfig::GetHotFixUrl>("GetHotFixUrl")
        .template Method<&HotFixConfig::GetAppStoreUrl>("GetAppStoreUrl")
        .template Method<&HotFixConfig::ParseAppVersionJson>("ParseAppVersionJson")
        .template Method<&HotFixConfig::CheckAppUpdate>("CheckAppUpdate")
        .template Method<&HotFixConfig::IsVersionOlder>("IsVersionOlder")
        .template Method<&HotFixConfig::ParseAppVersionByGameServer>("ParseAppVersionByGameServer")
        .template Method<&HotFixConfig::SetVersionByGameServer>("SetVersionByGameServer");
  });

  // Functions only. Each address must name a single function: adding an overload to one of them
  // makes its line ambiguous, and the wanted version then has to be picked with a static_cast, as
  // is done for StartPlay in the curve motion exports.
  b.StaticClass<NativeHelper>("NativeHelper", [](auto& c) {
    c.template Method<&NativeHelper::RestartActivity>("RestartActivity")
        .template Method<&NativeHelper::MoveTaskToBack>("MoveTaskToBack")
        .template Method<&NativeHelper::GetFreeDiskSpaceBytes>("GetFreeDiskSpaceBytes")
        .template Method<&NativeHelper::OpenSystemSettingStorage>("OpenSystemSettingStorage")
        .template Method<&NativeHelper::GetUsageMemory>("GetUsageMemory")
        .template Method<&NativeHelper::GetTotalMemory>("GetTotalMemory")
        .template Method<&NativeHelper::GetSDKAPILevel>("GetSDKAPILevel")
        .template Method<&NativeHelper::GetLanguageByOS>("GetLanguageByOS")
        .template Method<&NativeHelper::GetCountryByOS>("GetCountryByOS")
        .template Method<&NativeHelper::GetLocaleDefaultLanguage>("GetLocaleDefaultLanguage")
        .template Method<&NativeHelper::GetLocaleDefaultCountry>("GetLocaleDefaultCountry")
        .template Method<&NativeHelper::GetScreenMaxSize>("GetScreenMaxSize")
        .template Method<&NativeHelper::SetCustomKeyboardType>("SetCustomKeyboardType")
        .template Method<&NativeHelper::Vibrate>("Vibrate")
        .template Method<&NativeHelper::Vibrate_Android>("Vibrate_Android")
        .template Method<&NativeHelper::Vibrate_iOS>("Vibrate_iOS");
  });

  // Taking the address of InitCurrencyCodeToCulture does not call it. Registration therefore
  // prepares no currency data, and running that step is left to whoever uses these functions.
  b.StaticClass<CurrencyHelper>("CurrencyHelper", [](auto& c) {
    c.template Method<&CurrencyHelper::InitCurrencyCodeToCulture>("InitCurrencyCodeToCulture")
        .template Method<&CurrencyHelper::SetCultureToCurrencyDic>("SetCultureToCurrencyDic")
        .template Method<&CurrencyHelper::GetPriceByCurrencyCode>("GetPriceByCurrencyCode");
  });

  // C++ cannot list the enumerators of a type by itself, so each one is paired with its name by
  // hand. An enumerator added to the enum does not appear in Lua until it is added here too, and
  // the compiler gives no warning about it.
  b.Enum<LuaDebugType>("LuaDebugType", [](auto& e) {
    e.Value("NONE", LuaDebugType::NONE)
        .Value("VsCode_Luaide_Lite", LuaDebugType::VsCode_Luaide_Lite)
        .Value("Rider_EmmyLua", LuaDebugType::Rider_EmmyLua)
        .Value("VsCode_EmmyLua", LuaDebugType::VsCode_EmmyLua);
  });
  // ReleaseType and HotFixState::releaseType are registered separately under names that differ
  // only in the case of the first letter. Lua names are case-sensitive, so both spellings have to
  // stay as they are.
  b.Enum<ReleaseType>("ReleaseType", [](auto& e) {
    e.Value("NONE", ReleaseType::NONE)
        .Value("TEST", ReleaseType::TEST)
        .Value("RELEASE", ReleaseType::RELEASE)
        .Value("INNER", ReleaseType::INNER);
  });
  b.Enum<PlatformType>("PlatformType", [](auto& e) {
    e.Value("iOS", PlatformType::iOS)
        .Value("Android", PlatformType::Android)
        .Value("PC", PlatformType::PC)
        .Value("Editor", PlatformType::Editor);
  });
  // The script names come from DevelopmentPackageTypeName and not from literals, so a change in
  // that function also changes the keys that Lua sees.
  b.Enum<DevelopmentPackageType>("DevelopmentPackageType", [](auto& e) {
    using D = DevelopmentPackageType;
    // The list is still written out by hand. A package type left out of it is not registered, even
    // if DevelopmentPackageTypeName has a name for it.
    for (D d : {D::NORMAL, D::UWA, D::UPR, D::TEST_BIRD, D::OnlineTest, D::HotFixAll, D::LQA, D::FAQ, D::Preview}) {
      e.Value(DevelopmentPackageTypeName(d), d);
    }
  });

  // Of the raw log entries, LogError and LogErrorFormat lead to DebugerError; the other seven,
  // including LogErrorWithoutPanel and LogException, end in Ignore. To make one of them produce
  // output, change its sink argument and leave its name alone.
  b.StaticClass<Debuger>("Debuger", [](auto& c) {
    // Entries ending in Format must use LogFormat and the others LogMessage. With LogMessage a
    // format string would be logged with its placeholders unfilled, since that handler reads
    // nothing after the first argument.
    c.template StaticField<&Debuger::LogLevel>("LogLevel")
        .Raw("LogError", &LogMessage<&DebugerError>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogErrorFormat", &LogFormat<&DebugerError>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("Log", &LogMessage<&Ignore>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogFormat", &LogFormat<&Ignore>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogByByte", &LogMessage<&Ignore>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogWarning", &LogMessage<&Ignore>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogWarningFormat", &LogFormat<&Ignore>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogErrorWithoutPanel", &LogMessage<&Ignore>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogException", &LogMessage<&Ignore>, cobalt::lua::MemberKind::StaticMethod)
        .template Method<&Debuger::StartWatch>("StartWatch")
        .template Method<&Debuger::StopWatch>("StopWatch")
        .template Method<&Debuger::DrawLine>("DrawLine")
        .template Method<&Debuger::DrawRay>("DrawRay");
  });

  // Has the same handlers as Debuger but a native sink behind each level, so plain messages and
  // warnings are passed on here. The dotted name keeps this front apart from the one above.
  b.StaticClass<DontUse::DebugerDontUse>("DontUse.DebugerDontUse", [](auto& c) {
    using D = DontUse::DebugerDontUse;
    // DrawLine and DrawRay supply values for their last three parameters: white, 0.0 and false.
    // The Debuger versions are registered without such defaults. LogByByte is bound directly to
    // its native function here, while in Debuger it is a raw handler that discards its text.
    c.template StaticField<&D::LogLevel>("LogLevel")
        .Raw("Log", &LogMessage<&DontUseLog>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogFormat", &LogFormat<&DontUseLog>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogWarning", &LogMessage<&DontUseWarning>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogWarningFormat", &LogFormat<&DontUseWarning>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogError", &LogMessage<&DontUseError>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogErrorFormat", &LogFormat<&DontUseError>, cobalt::lua::MemberKind::StaticMethod)
        .Raw("LogErrorWithoutPanel", &LogMessage<&DontUseErrorWithoutPanel>, cobalt::lua::MemberKind::StaticMethod)
        .template Method<&D::LogByByte>("LogByByte")
        .template Method<&D::LogDateTime>("LogDateTime")
        .template Method<&D::GetNowDateTime>("GetNowDateTime")
        .template Method<&D::StartWatch>("StartWatch")
        .template Method<&D::StopWatch>("StopWatch")
        .template Method<&D::DrawLine>("DrawLine", Defaults(engine::Color::White(), 0.0f, false))
        .template Method<&D::DrawRay>("DrawRay", Defaults(engine::Color::White(), 0.0f, false));
  });

  // ---- Lumora.GameFramework
  b.Class<ConfigData>("Lumora.GameFramework.ConfigData", [](auto& c) {
    // The static getters need no object, and Instance is the one through which a script can ask
    // for the configuration object. The fields, IsDeveloper, LuaArch and MarkFilePath are
    // registered as members of the class and not as statics.
    c.template StaticGetter<&ConfigData::Instance>("Instance")
        .template StaticGetter<&ConfigData::IsValid>("IsValid")
        .template StaticGetter<&ConfigData::LoadError>("LoadError")
        .template StaticGetter<&ConfigData::GameName>("GameName")
        .template StaticGetter<&ConfigData::Language>("Language")
        .template Field<&ConfigData::ProjectName>("ProjectName")
        .template Field<&ConfigData::Version>("Version")
        .template Field<&ConfigData::VersionCode>("VersionCode")
        .template Field<&ConfigData::ScriptVersionCode>("ScriptVersionCode")
        .template Field<&ConfigData::BundleId>("BundleId")
        .template Field<&ConfigData::UpdatePlatform>("UpdatePlatform")
        .template Field<&ConfigData::PackageType>("PackageType")
        .template Field<&ConfigData::TestServerList>("TestServerList")
        .template Field<&ConfigData::IsInnerTest>("IsInnerTest")
        .template Field<&ConfigData::AssetBundleMode>("AssetBundleMode")
        .template Field<&ConfigData::LuaAssetBundleMode>("LuaAssetBundleMode")
        .template Field<&ConfigData::UseLuaJit>("UseLuaJit")
        .template Field<&ConfigData::EnableHotFix>("EnableHotFix")
        .template Field<&ConfigData::EnableAssetSplit>("EnableAssetSplit")
        .template Field<&ConfigData::ResourceSplit>("ResourceSplit")
        .template Field<&ConfigData::Release>("Release")
        .template Field<&ConfigData::LoadThread>("LoadThread")
        .template Field<&ConfigData::DownloadThread>("DownloadThread")
        .template Field<&ConfigData::AssetCacheTime>("AssetCacheTime")
        .template Field<&ConfigData::AssetClearTime>("AssetClearTime")
        .template Field<&ConfigData::CollectgarbageTime>("CollectgarbageTime")
        .template Field<&ConfigData::InstanceCacheCount>("InstanceCacheCount")
        .template Field<&ConfigData::InstantiatePreFrame>("InstantiatePreFrame")
        .template Field<&ConfigData::DelayPlayMusic>("DelayPlayMusic")
        .template Field<&ConfigData::AssetSkipPattern>("AssetSkipPattern")
        .template Field<&ConfigData::RenderOutsideSafeArea>("RenderOutsideSafeArea")
        .template Field<&ConfigData::PackageCode>("PackageCode")
        .template Getter<&ConfigData::IsDeveloper>("IsDeveloper")
        .template Getter<&ConfigData::LuaArch>("LuaArch")
        .template Method<&ConfigData::MarkFilePath>("MarkFilePath");
  });

  // Registers the name with no members. The lambda parameter is unnamed because nothing is bound
  // to it.
  b.StaticClass<AndroidHelper>("Lumora.GameFramework.AndroidHelper", [](auto&) {});

  b.StaticClass<PathHelper>("Lumora.GameFramework.PathHelper", [](auto& c) {
    // The four upper-case paths are data and not functions, so a small lambda wraps each one to
    // fit StaticGetter. The lambdas capture nothing, which lets them serve as template arguments,
    // and this form needs C++20. The other four entries are already functions and are passed by
    // address.
    c.template StaticGetter<[] { return PathHelper::DATA_PATH; }>("DATA_PATH")
        .template StaticGetter<[] { return PathHelper::UI_PATH; }>("UI_PATH")
        .template StaticGetter<[] { return PathHelper::ART_PATH; }>("ART_PATH")
        .template StaticGetter<[] { return PathHelper::VIDEO_PATH; }>("VIDEO_PATH")
        .template StaticGetter<&PathHelper::PersistentDataPath>("PersistentDataPath")
        .template StaticGetter<&PathHelper::StreamingAssetsPath>("StreamingAssetsPath")
        .template StaticGetter<&PathHelper::DataFullPath>("DataFullPath")
        .template StaticGetter<&PathHelper::CachePath>("CachePath");
  });

  // Binds functions only, so no data member of the class is exposed to scripts directly.
  b.StaticClass<SafeActionHelp>("Lumora.GameFramework.SafeActionHelp", [](auto& c) {
    c.template Method<&SafeActionHelp::AddFunction>("AddFunction")
        .template Method<&SafeActionHelp::RemoveFunction>("RemoveFunction")
        .template Method<&SafeActionHelp::GetCurrentKey>("GetCurrentKey")
        .template Method<&SafeActionHelp::ContainKey>("ContainKey");
  });

  // The aliases are std::function types, while Delegate is given the plain signature that
  // Signature extracts from them. An alias does not create a new type, so two handlers with equal
  // parameters and results would look alike to the compiler, and the string is what tells them
  // apart.
  b.Delegate<Signature<CallbackDefine::LoadHandler>::Type>("CallbackDefine.LoadHandler");
  b.Delegate<Signature<CallbackDefine::DownloadTaskProgressHandler>::Type>(
      "CallbackDefine.DownloadTaskProgressHandler");
  b.Delegate<Signature<CallbackDefine::DownloadTaskCompletedHandler>::Type>(
      "CallbackDefine.DownloadTaskCompletedHandler");
  b.Delegate<Signature<CallbackDefine::SimpleCompleteHandler>::Type>("CallbackDefine.SimpleCompleteHandler");
  b.Delegate<Signature<CallbackDefine::AnimatorEventHandler>::Type>("CallbackDefine.AnimatorEventHandler");
  b.Delegate<Signature<CallbackDefine::SimpleCallbackHandler>::Type>("CallbackDefine.SimpleCallbackHandler");
}

}  // namespace Lumora::GameFramework::LuaExport
