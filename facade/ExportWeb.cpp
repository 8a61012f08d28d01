// The scripts' WebSocket proxy and its five handler delegates.
#include <memory>
#include <string>
#include <vector>

#include "facade/Exports.h"
#include "facade/WebSocketProxy.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportWeb(BinderTable& b) {
  b.Class<WebSocketProxy>("Lumora.GameFramework.WebSocketProxy", [](auto& c) {
    using P = WebSocketProxy;
    c.template Constructor<[] { return std::make_shared<WebSocketProxy>(); }>()
        .template Method<&P::SetOpenHandler>("SetOpenHandler")
        .template Method<&P::SetMessageHandler>("SetMessageHandler")
        .template Method<&P::SetBinaryHandler>("SetBinaryHandler")
        .template Method<&P::SetClosedHandler>("SetClosedHandler")
        .template Method<&P::SetErrorHandler>("SetErrorHandler")
        .template Method<&P::Open>("Open")
        .template Method<&P::Close>("Close")
        .template Method<&P::IsConnect>("IsConnect")
        .template Method<&P::SendMessage>("SendMessage")
        .template Method<&P::SendBinary>("SendBinary")
        .template Method<&P::Dispose>("Dispose");
  });
  b.Delegate<void()>("Lumora.GameFramework.WebSocketProxy.OpenHandler");
  b.Delegate<void(const std::string&)>("Lumora.GameFramework.WebSocketProxy.MessageHandler");
  b.Delegate<void(const std::vector<uint8_t>&)>("Lumora.GameFramework.WebSocketProxy.BinaryHandler");
  b.Delegate<void(int, const std::string&)>("Lumora.GameFramework.WebSocketProxy.ClosedHandler");
  b.Delegate<void(const std::string&)>("Lumora.GameFramework.WebSocketProxy.ErrorHandler");
}

}  // namespace Lumora::GameFramework::LuaExport
