/*
 * Writes each trace point as one log line with the "[Trace]" prefix, so a search for that prefix
 * gives the launch steps in order. The methods are independent, keep no state and do not check
 * their arguments.
 */
#include "platform/sdk/SDKTraceDataHelper.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

void SDKTraceDataHelper::TraceData_FirstGameStart() { engine::Debug::Log("[Trace] FirstGameStart"); }

void SDKTraceDataHelper::TraceData_SDKInstallSuccess() { engine::Debug::Log("[Trace] SDKInstallSuccess"); }

void SDKTraceDataHelper::TraceData_SDKInstallError() { engine::Debug::Log("[Trace] SDKInstallError"); }

void SDKTraceDataHelper::TraceData_Launch(std::string_view stepName) {
  engine::Debug::LogFormat("[Trace] Launch {}", stepName);
}

void SDKTraceDataHelper::TraceData_LaunchSplitAssetDownloadBtnClick(std::string_view btnName) {
  engine::Debug::LogFormat("[Trace] LaunchSplitAssetDownloadBtnClick {}", btnName);
}

void SDKTraceDataHelper::TraceData_SplitAssetDownloadSuccess(std::string_view from) {
  engine::Debug::LogFormat("[Trace] SplitAssetDownloadSuccess {}", from);
}

// The time is printed as given, with no unit: "Foo" and 1.5 give "[Trace] WaitModuleInit Foo 1.5".
void SDKTraceDataHelper::TraceData_WaitModuleInit(std::string_view moduleName, float time) {
  engine::Debug::LogFormat("[Trace] WaitModuleInit {} {}", moduleName, time);
}

void SDKTraceDataHelper::TraceData_Launch_MainTainNotice() { engine::Debug::Log("[Trace] Launch_MainTainNotice"); }

void SDKTraceDataHelper::TraceData_Custom(std::string_view eventName, std::string_view json) {
  // The JSON is an argument and not the format, so its braces are printed and not read as
  // placeholders.
  engine::Debug::LogFormat("[Trace] {} {}", eventName, json);
}

}  // namespace Lumora::GameFramework
