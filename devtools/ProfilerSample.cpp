#include "devtools/ProfilerSample.h"

#include "core/Helper.h"

namespace Lumora::GameFramework {

const std::vector<std::string> ProfilerSample::ProxyClass = {"AnalysisProxyUWA", "AnalysisProxyUPR", "AnalysisProxyArm"};
std::vector<std::string> ProfilerSample::m_names;
bool ProfilerSample::m_inited = false;
std::shared_ptr<IAnalysisProxy> ProfilerSample::m_analysisProxy;

IAnalysisProxy* ProfilerSample::Proxy() {
  if (!m_inited) {
    m_inited = true;
    for (const std::string& name : ProxyClass) {
      const engine::TypeInfo* type = Helper::FindTypeInDomain(name);
      if (!type) continue;
      m_analysisProxy = type->CreateAs<IAnalysisProxy>();
      break;
    }
  }
  return m_analysisProxy.get();
}

int ProfilerSample::GetID(const std::string& name) {
  m_names.push_back(name);
  return static_cast<int>(m_names.size()) - 1;
}

void ProfilerSample::Reset() {
  m_names.clear();
  m_inited = false;
  m_analysisProxy.reset();
}

}  // namespace Lumora::GameFramework
