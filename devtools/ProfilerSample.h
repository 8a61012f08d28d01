// The entry point for an external profiler proxy, found once by class name
// among the loaded code's types. The sampling calls the scripts make are
// accepted and have no effect here.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Lumora::GameFramework {

class IAnalysisProxy {
 public:
  virtual ~IAnalysisProxy() = default;
  virtual void Stop() = 0;
};

class ProfilerSample {
 public:
  static const std::vector<std::string> ProxyClass;

  // On first use looks the proxy classes up in order; the first found is
  // made and kept when it implements IAnalysisProxy. Null when none was.
  static IAnalysisProxy* Proxy();
  static bool IsEnable() { return false; }
  // Appends the name and returns its index (names are not merged).
  static int GetID(const std::string& name);
  static const std::vector<std::string>& Names() { return m_names; }

  static void BeginSample(const std::string&) {}
  static void EndSample() {}
  static void PushSample(const std::string&) {}
  static void PopSample() {}
  static void AddMarker(const std::string&) {}
  static void Tag(const std::string&) {}
  static void LogValue(const std::string&, double) {}

  // Forgets the names and the proxy (a new run looks again).
  static void Reset();

 private:
  static std::vector<std::string> m_names;
  static bool m_inited;
  static std::shared_ptr<IAnalysisProxy> m_analysisProxy;
};

}  // namespace Lumora::GameFramework
