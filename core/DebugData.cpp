#include "core/DebugData.h"

#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

std::string DebugData::Report(float secondsSinceStart) const {
  // A run that has not yet lasted a measurable time has had no release per minute.
  const float perMinute =
      secondsSinceStart > 0.0f ? static_cast<float>(ClearCount) / secondsSinceStart * 60.0f : 0.0f;
  std::string text = "-->DebugData:\n";
  text += engine::StringFormat("UsageMemoryMax: {0}M\n", {m_usageMemoryMax});
  text += engine::StringFormat("ClearRatio: {0}%\n", {ClearRatio});
  text += engine::StringFormat("ClearCount: {0}/Minute\n", {engine::Mathf::RoundToInt(perMinute)});
  return text;
}

void DebugData::Dump() const {
  const std::string text = Report(engine::Time::RealtimeSinceStartup());
  FileHelper::SaveTextToFile(text, engine::StringFormat("{0}/Log/debug.txt", {PathHelper::PersistentDataPath()}));
  engine::Debug::Log(text);
}

}  // namespace Lumora::GameFramework
