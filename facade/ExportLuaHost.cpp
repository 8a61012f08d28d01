// Exported types of the Lua host itself: the event ids, the binding layer's
// logger and the script-facing value holders.
#include <memory>
#include <string>

#include "engine/AnimationCurve.h"
#include "facade/Exports.h"
#include "lua/AnimationCurveList.h"
#include "lua/ComponentGatherer.h"
#include "lua/ComponentInfo.h"
#include "lua/CsValueListTransfer.h"
#include "lua/LuaEventDefine.h"
#include "luabind/ClassBuilder.h"
#include "luabind/LuaLogger.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

// Registers one enum, one static class and four instance classes in the table the caller passes
// in. Each call gives a script name and a lambda that receives a builder and chains the members
// onto it; the function keeps no state of its own. The name strings are independent of the C++
// identifiers: renaming a C++ member means editing the pointer here, while editing a string
// changes the name that scripts must use.
void ExportLuaHost(BinderTable& b) {
  b.Enum<LuaEventDefine>("LuaEventDefine", [](auto& e) {
    using E = LuaEventDefine;
    // The list is written by hand, so an enumerator added to LuaEventDefine is not registered
    // until a line for it is added here. The value is taken from the enumerator, not from the
    // position in the chain, so these lines can be reordered without renumbering an event.
    e.Value("LUA_STOP", E::LUA_STOP)
        .Value("UPDATE", E::UPDATE)
        .Value("ESCAPE", E::ESCAPE)
        .Value("APPLICATION_QUIT", E::APPLICATION_QUIT)
        .Value("APPLICATION_PAUSE", E::APPLICATION_PAUSE)
        .Value("APPLICATION_FOCUS", E::APPLICATION_FOCUS)
        .Value("LOW_MEMORY", E::LOW_MEMORY)
        .Value("SCREEN_RESOLUTION_CHANGE", E::SCREEN_RESOLUTION_CHANGE)
        .Value("SCREEN_REAL_RESOLUTION_CHANGE", E::SCREEN_REAL_RESOLUTION_CHANGE)
        .Value("NOTIFICATION_LOCAL_RECEIVED", E::NOTIFICATION_LOCAL_RECEIVED)
        .Value("NOTIFICATION_SDK_RECEIVED", E::NOTIFICATION_SDK_RECEIVED)
        .Value("NOTIFICATION_AUTHORIZATION_RECEVIVED", E::NOTIFICATION_AUTHORIZATION_RECEVIVED)
        .Value("SOUND_EVENT_CALLBACK", E::SOUND_EVENT_CALLBACK)
        .Value("DUMP_ASSET", E::DUMP_ASSET)
        .Value("CHAT_LOGIN_CALLBACK", E::CHAT_LOGIN_CALLBACK)
        .Value("CHAT_DATAGET_CALLBACK", E::CHAT_DATAGET_CALLBACK)
        .Value("CHAT_UNREAD_CALLBACK", E::CHAT_UNREAD_CALLBACK)
        .Value("CHAT_PUSH_CALLBACK", E::CHAT_PUSH_CALLBACK)
        .Value("CHAT_HISTORY_CALLBACK", E::CHAT_HISTORY_CALLBACK)
        .Value("CHAT_TRANSLATE_CALLBACK", E::CHAT_TRANSLATE_CALLBACK)
        .Value("CHAT_ENTERROOM_CALLBACK", E::CHAT_ENTERROOM_CALLBACK)
        .Value("CHAT_CONVERSATION_CALLBACK", E::CHAT_CONVERSATION_CALLBACK)
        .Value("CHAT_ENTERROOMS_CALLBACK", E::CHAT_ENTERROOMS_CALLBACK)
        .Value("CHAT_ROOMSLASTMSG_CALLBACK", E::CHAT_ROOMSLASTMSG_CALLBACK)
        .Value("CHAT_REMOVESESSION_CALLBACK", E::CHAT_REMOVESESSION_CALLBACK)
        .Value("CHAT_CHATCOUNT_CALLBACK", E::CHAT_CHATCOUNT_CALLBACK)
        .Value("CHAT_HISTORY_BY_MESSAGE_ID_CALLBACK", E::CHAT_HISTORY_BY_MESSAGE_ID_CALLBACK)
        .Value("CHAT_CLIENTSTATUS_CALLBACK", E::CHAT_CLIENTSTATUS_CALLBACK)
        .Value("GET_LANGUAGE_TEXT", E::GET_LANGUAGE_TEXT)
        .Value("TOGGLE_CHEAT", E::TOGGLE_CHEAT)
        .Value("GET_BTREE_LIST", E::GET_BTREE_LIST)
        .Value("GET_BTREE_DATA", E::GET_BTREE_DATA)
        .Value("GET_FSM_DATA", E::GET_FSM_DATA)
        .Value("CLICK_TEXT_HYPERLINK", E::CLICK_TEXT_HYPERLINK)
        .Value("GET_I18N_DAY_TIME_FORMAT", E::GET_I18N_DAY_TIME_FORMAT)
        .Value("GET_I18N_TIME_FORMAT", E::GET_I18N_TIME_FORMAT);
  });

  b.StaticClass<cobalt::lua::LuaLogger>("LuaLogger", [](auto& c) {
    using Log = cobalt::lua::LuaLogger;
    // The builder's type is a template parameter of the lambda, so the template keyword is needed
    // before Method; without it the compiler would read the < as less-than. In &Log::Log the first
    // Log is the alias for LuaLogger and the second its function. A bare pointer like this needs a
    // single function of that name: a second overload would leave the template argument ambiguous.
    c.template Method<&Log::Log>("Log")
        .template Method<&Log::LogWarning>("LogWarning")
        .template Method<&Log::LogError>("LogError");
  });

  // Binds its one field by member pointer and registers no constructor, in contrast to
  // ComponentInfo below.
  b.Class<ComponentGatherer>("ComponentGatherer",
                             [](auto& c) { c.template Field<&ComponentGatherer::components>("components"); });

  b.Class<ComponentInfo>("ComponentInfo", [](auto& c) {
    // Both constructor lambdas return a shared_ptr, so the new ComponentInfo is reference counted
    // from the start, while component is passed on as a raw pointer that the lambda does not own.
    // The forms differ in argument count: two arguments go straight to the C++ constructor, none
    // leaves name and component to be set through the fields bound below. As template arguments,
    // the lambdas cannot capture anything.
    c.template Constructor<[](const std::string& name, engine::Component* component) {
       return std::make_shared<ComponentInfo>(name, component);
     }>()
        .template Constructor<[] { return std::make_shared<ComponentInfo>(); }>()
        .template Field<&ComponentInfo::name>("name")
        .template Field<&ComponentInfo::component>("component");
  });

  b.Class<AnimationCurveList>("AnimationCurveList",
                              [](auto& c) { c.template Field<&AnimationCurveList::curves>("curves"); });

  // Offers the data in two ways: as plain fields, and through getters in sets of three for each of
  // the eight value kinds, such as GetIntValues, GetIntValueLength and GetIntValueAt. schemeId and
  // detail have no getter here and are bound only as fields.
  b.Class<CsValueListTransfer>("CsValueListTransfer", [](auto& c) {
    using T = CsValueListTransfer;
    // A further value kind takes one Field line and three Method lines to match the others. The
    // curve kind changes its name between the two: the field is curveValues, the methods say
    // AnimationCurve. No line here shifts the index given to the ValueAt methods.
    c.template Field<&T::schemeId>("schemeId")
        .template Field<&T::key>("key")
        .template Field<&T::intValues>("intValues")
        .template Field<&T::floatValues>("floatValues")
        .template Field<&T::stringValues>("stringValues")
        .template Field<&T::boolValues>("boolValues")
        .template Field<&T::vectorValues>("vectorValues")
        .template Field<&T::vector4Values>("vector4Values")
        .template Field<&T::curveValues>("curveValues")
        .template Field<&T::gameObjectValues>("gameObjectValues")
        .template Field<&T::detail>("detail")
        .template Method<&T::GetKey>("GetKey")
        .template Method<&T::GetIntValues>("GetIntValues")
        .template Method<&T::GetIntValueLength>("GetIntValueLength")
        .template Method<&T::GetIntValueAt>("GetIntValueAt")
        .template Method<&T::GetFloatValues>("GetFloatValues")
        .template Method<&T::GetFloatValueLength>("GetFloatValueLength")
        .template Method<&T::GetFloatValueAt>("GetFloatValueAt")
        .template Method<&T::GetStringValues>("GetStringValues")
        .template Method<&T::GetStringValueLength>("GetStringValueLength")
        .template Method<&T::GetStringValueAt>("GetStringValueAt")
        .template Method<&T::GetBoolValues>("GetBoolValues")
        .template Method<&T::GetBoolValueLength>("GetBoolValueLength")
        .template Method<&T::GetBoolValueAt>("GetBoolValueAt")
        .template Method<&T::GetVectorValues>("GetVectorValues")
        .template Method<&T::GetVectorValueLength>("GetVectorValueLength")
        .template Method<&T::GetVectorValueAt>("GetVectorValueAt")
        .template Method<&T::GetVector4Values>("GetVector4Values")
        .template Method<&T::GetVector4ValueLength>("GetVector4ValueLength")
        .template Method<&T::GetVector4ValueAt>("GetVector4ValueAt")
        .template Method<&T::GetAnimationCurveValues>("GetAnimationCurveValues")
        .template Method<&T::GetAnimationCurveValueLength>("GetAnimationCurveValueLength")
        .template Method<&T::GetAnimationCurveValueAt>("GetAnimationCurveValueAt")
        .template Method<&T::GetGameObjectValues>("GetGameObjectValues")
        .template Method<&T::GetGameObjectValueLength>("GetGameObjectValueLength")
        .template Method<&T::GetGameObjectValueAt>("GetGameObjectValueAt");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
