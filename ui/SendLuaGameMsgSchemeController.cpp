#include "ui/SendLuaGameMsgSchemeController.h"

#include <exception>

#include "lua/LuaModule.h"

namespace Lumora::GameFramework {

void SendLuaGameMsgSchemeData::MsgData::Transfer(engine::Serializer& s) {
  s.Field("luaMsgId", luaMsgId);
  s.Field("luaMsgParams", luaMsgParams);
  s.Field("luaCode", luaCode);
}

void SendLuaGameMsgSchemeData::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  TransferRecords(s, "msgDatas", msgDatas);
}

std::string SendLuaGameMsgSchemeController::BuildLuaCode(const std::string& luaMsgId,
                                                         const std::string& luaMsgParams) {
  if (luaMsgId.empty()) return {};
  if (luaMsgParams.empty()) return "GameMsg.SendMessage(GameMsgId." + luaMsgId + ")";
  return "GameMsg.SendMessage(GameMsgId." + luaMsgId + ", " + luaMsgParams + ")";
}

void SendLuaGameMsgSchemeController::Initialize() {
  for (SendLuaGameMsgSchemeData& d : datas) {
    for (auto& msg : d.msgDatas) msg.luaCode = BuildLuaCode(msg.luaMsgId, msg.luaMsgParams);
  }
}

void SendLuaGameMsgSchemeController::ApplyScheme(int index) {
  if (!IsValidIndex(index)) return;
  LuaModule* lua = LuaModule::Instance();
  if (!lua) return;
  // A copy: a message may reach back into this controller.
  const std::vector<SendLuaGameMsgSchemeData::MsgData> messages = datas[static_cast<size_t>(index)].msgDatas;
  for (const auto& msg : messages) {
    if (msg.luaCode.empty()) continue;
    try {
      lua->ExecuteStringCode(msg.luaCode);
    } catch (const std::exception&) {
      return;  // logged by the host; the rest of this set is not sent
    }
  }
}

}  // namespace Lumora::GameFramework
