#include "assets/StreamLoader.h"

#include <fmt/format.h>

#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "engine/AsyncOperation.h"
#include "engine/WebRequest.h"

namespace Lumora::GameFramework {

StreamLoader::~StreamLoader() = default;

bool StreamLoader::IsRemote() const {
  const bool* remote = std::any_cast<bool>(&Param());
  return remote && *remote;
}

void StreamLoader::Load(bool async) {
  const bool inFlight = static_cast<bool>(m_request);
  Loader::Load(async);
  if (inFlight) {
    if (async) return;
    m_request.Reset();  // read again, now
  }
  if (!async) {
    ReadFile();
    return;
  }
  const std::string url = IsRemote() ? Path() : FileHelper::GetFullPath(Path());
  if (url.find("://") == std::string::npos) {
    // Packaged storage is no address the web request can read; the device
    // bridge reads it. The result still reaches asynchronous callers through
    // the scheduler's queue.
    ReadFile();
    return;
  }
  m_request = engine::WebRequestAsyncOperation::Send(engine::WebRequest::Get(url));
  m_request->completed = [this](engine::AsyncOperation&) { OnRequestDone(); };
}

void StreamLoader::ReadFile() {
  std::optional<std::vector<uint8_t>> bytes = FileHelper::ReadBytesFromFile(Path());
  if (!bytes) {
    Debuger::LogError(fmt::format("Could not read file \"{}\"", Path()));
    OnLoadCompleted({});
    return;
  }
  OnLoadCompleted(std::move(*bytes));
}

std::string StreamLoader::RequestError(const engine::WebRequestAsyncOperation& request) {
  const engine::WebRequest& web = request.webRequest();
  if (web.Result() == engine::WebRequestResult::ConnectionError) return web.Error();
  // An error page is no content: it must not be delivered (or cached) as the file.
  const long code = web.ResponseCode();
  if (code < 200 || code > 299) return fmt::format("HTTP/1.1 {} ({})", code, web.Url());
  return {};
}

void StreamLoader::OnRequestDone() {
  std::shared_ptr<engine::WebRequestAsyncOperation> request = m_request.Release();
  const std::string error = RequestError(*request);
  if (error.empty()) {
    std::vector<uint8_t> bytes = request->webRequest().Data();
    request->Dispose();
    OnLoadCompleted(std::move(bytes));
    return;
  }
  Debuger::LogError(error);
  request->Dispose();
  OnLoadCompleted({});
}

void StreamLoader::CancelLoad() { m_request.Reset(); }

void StreamLoader::Reset() {
  m_request.Reset();
  Loader::Reset();
}

}  // namespace Lumora::GameFramework
