// The views the launch can open before the scripts run: id, view class and
// panel template path.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Lumora::GameFramework {

enum class ViewID : int32_t {
  PREPARE = 11,
  UPDATENOTICE = 13,
  MAINTAINNOTICE = 14,
  NEW_TRANSITION = 15,
};

struct ViewInfo {
  // Type name of the view class; the UI module creates the view from it.
  std::string ClassType;
  // Panel template path.
  std::string PaneName;

  bool operator==(const ViewInfo&) const = default;
};

struct ViewDefine {
  // Built on first use; the same map afterwards.
  static const std::map<ViewID, ViewInfo>& ViewData();
};

}  // namespace Lumora::GameFramework
