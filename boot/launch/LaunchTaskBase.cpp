/*
 * Runs one step of the launch and reports back through the two handlers given to Start. Start and
 * Retry both lead to the virtual Action, whose base part stops earlier works and renews the
 * lifetime, so callbacks guarded in an earlier pass do nothing. Fail only records the error; it
 * calls no handler.
 */
#include "boot/launch/LaunchTaskBase.h"

#include <cmath>
#include <vector>

#include "boot/LaunchManager.h"
#include "boot/launch/LaunchUI.h"
#include "core/Debuger.h"
#include "core/LanguageDef.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

void LaunchTaskBase::Start(DoneHandler onDone, ProgressHandler onProgress) {
  m_onDone = std::move(onDone);
  m_onProgress = std::move(onProgress);
  m_Error = ErrorCode::SUCCESS;
  m_ErrorDes.clear();
  Action();
}

void LaunchTaskBase::Action() {
  CleanWork();
  m_life.Renew();
}

// The handlers from Start stay in place, so a retry reports to the same queue.
void LaunchTaskBase::Retry() {
  ++m_retryTime;
  Action();
}

void LaunchTaskBase::Abandon() {
  CleanWork();
  m_life.Renew();
  m_onDone = nullptr;
  m_onProgress = nullptr;
}

void LaunchTaskBase::OnWorkDone() {
  if (m_Error != ErrorCode::SUCCESS) Debuger::LogErrorFormat("{0} error:{1}", TaskTitle(), m_ErrorDes);
}

void LaunchTaskBase::Fail(ErrorCode code, const std::string& msg) {
  m_Error = code;
  m_ErrorDes = msg;
  IsFail = true;
}

void LaunchTaskBase::Done(bool isNeedReload) {
  // The handler may end the launch and so this task: call a copy.
  const DoneHandler onDone = m_onDone;
  if (onDone) onDone(isNeedReload);
}

void LaunchTaskBase::Progress(float progress) {
  if (m_onProgress) m_onProgress(progress);
}

// 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375 becomes 37.5, then 38, and gives 0.38.
float LaunchTaskBase::RoundSize(double mb) { return static_cast<float>(std::nearbyint(mb * 100.0) / 100.0); }

std::string LaunchTaskBase::FormatSizes(const std::string& formatKey, std::initializer_list<double> values) {
  const CultureInfo culture = LanguageDef::GetCurLanguageCulture();
  std::vector<std::string> texts;
  for (double v : values) texts.push_back(culture.FormatNumber(v));
  std::vector<engine::FormatArg> args;
  for (const auto& t : texts) args.emplace_back(t);
  const std::string format = LaunchText(formatKey);
  try {
    return engine::StringFormat(format, std::span<const engine::FormatArg>(args));
  } catch (const engine::FormatError&) {
    // LaunchText has already put the key in place of an empty text, so this shows the unfilled
    // text or the key.
    return format;
  }
}

LaunchUI& LaunchTaskBase::UI() { return LaunchManager::UI(); }

}  // namespace Lumora::GameFramework
