// Launch-funnel trace points of the platform SDK. They report nothing to a
// service; each writes one "[Trace] ..." line so the launch can be followed.
#pragma once

#include <string_view>

namespace Lumora::GameFramework {

class SDKTraceDataHelper {
 public:
  static void TraceData_FirstGameStart();
  static void TraceData_Launch(std::string_view stepName);
  static void TraceData_LaunchSplitAssetDownloadBtnClick(std::string_view btnName);
  static void TraceData_SplitAssetDownloadSuccess(std::string_view from);
  static void TraceData_WaitModuleInit(std::string_view moduleName, float time);
  static void TraceData_SDKInstallSuccess();
  static void TraceData_SDKInstallError();
  static void TraceData_Launch_MainTainNotice();
  // A custom trace point with the JSON text of its fields.
  static void TraceData_Custom(std::string_view eventName, std::string_view json);
};

}  // namespace Lumora::GameFramework
