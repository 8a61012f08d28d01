// Scheme controller that sends game messages to the scripts: each message
// becomes the script text GameMsg.SendMessage(GameMsgId.<id>[, <params>])
// at Initialize and runs through LuaModule::ExecuteStringCode in order.
// The text comes from authored scenes and is trusted like the scripts. A
// failing message ends the apply (the host has logged it). Main thread.
#pragma once

#include <string>
#include <vector>

#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

struct SendLuaGameMsgSchemeData : SchemeControllerDataBase {
  struct MsgData {
    std::string luaMsgId;
    std::string luaMsgParams;
    std::string luaCode;  // built by Initialize
    void Transfer(engine::Serializer& s);
  };
  std::vector<MsgData> msgDatas;
  void Transfer(engine::Serializer& s);
};

class SendLuaGameMsgSchemeController : public SchemeController<SendLuaGameMsgSchemeData> {
 public:
  using SchemeControllerBase::ApplyScheme;
  std::string TypeName() const override { return "SendLuaGameMsgSchemeController"; }
  void Initialize() override;
  void ApplyScheme(int index) override;

  // "" without an id.
  static std::string BuildLuaCode(const std::string& luaMsgId, const std::string& luaMsgParams);
};

}  // namespace Lumora::GameFramework
