#include "facade/HttpNetWork.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "assets/DownloadWorkBase.h"
#include "core/Debuger.h"
#include "core/TaskManager.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"

namespace Lumora::GameFramework {

namespace {

using engine::WebRequest;
using engine::WebRequestResult;

// Each routine holds its request in a local, so the request goes with the
// routine's frame: at its end, on an exception, or when a stopped task drops it.

engine::Routine GetRoutine(std::string url, HttpNetWork::TextAction actionResult,
                           HttpNetWork::ProgressAction actionProgress, float timeoutSeconds) {
  std::unique_ptr<WebRequest> request = WebRequest::Get(std::move(url));
  request->SetTimeoutSeconds(timeoutSeconds);
  request->SendWebRequest();
  while (!request->IsDone()) {
    if (actionProgress) actionProgress(request->DownloadProgress());
    co_yield nullptr;
  }
  if (actionResult) actionResult(request->Text());
}

engine::Routine DownloadFileRoutine(std::string url, std::string path, HttpNetWork::RequestAction actionResult,
                                    HttpNetWork::ProgressAction actionProgress) {
  std::unique_ptr<WebRequest> request = WebRequest::Get(std::move(url));
  request->SetDownloadFile(std::move(path), true);
  request->SendWebRequest();
  while (!request->IsDone()) {
    if (actionProgress) actionProgress(request->DownloadProgress());
    co_yield nullptr;
  }
  if (actionResult) actionResult(*request);
}

engine::Routine GetTextureRoutine(std::string url, HttpNetWork::TextureAction actionResult, float timeoutSeconds) {
  std::unique_ptr<WebRequest> request = WebRequest::Get(std::move(url));
  request->SetDownloadTexture();
  request->SetTimeoutSeconds(timeoutSeconds);
  request->SendWebRequest();
  while (!request->IsDone()) co_yield nullptr;
  engine::Texture2D* texture = nullptr;
  if (request->Result() != WebRequestResult::Success) {
    Debuger::LogError(request->Error());
  } else if (!(texture = request->Texture())) {
    Debuger::LogError(fmt::format("HttpNetWork.GetTexture: no texture in the answer of {}", request->Url()));
  }
  if (actionResult) actionResult(texture);
}

engine::Routine PostRoutine(std::string url, engine::WebForm form, HttpNetWork::RequestAction actionResult) {
  std::unique_ptr<WebRequest> request = WebRequest::PostForm(std::move(url), std::move(form));
  request->SendWebRequest();
  while (!request->IsDone()) co_yield nullptr;
  if (actionResult) actionResult(*request);
}

engine::Routine PostJsonRoutine(std::string url, std::string json, HttpNetWork::TextAction actionResult,
                                float timeoutSeconds) {
  std::unique_ptr<WebRequest> request = WebRequest::Post(std::move(url), std::move(json));
  request->SetRequestHeader("Content-Type", "application/json");
  request->SetRequestHeader("Accept", "application/json");
  request->SetTimeoutSeconds(timeoutSeconds);
  request->SendWebRequest();
  while (!request->IsDone()) co_yield nullptr;
  if (request->Result() != WebRequestResult::Success) {
    Debuger::LogError(request->Error());
    // The script hears of the failure as the other POSTs report it, instead of waiting for ever.
    if (actionResult) actionResult(HttpNetWork::ErrorAnswer(request->Error()));
    co_return;
  }
  if (actionResult) actionResult(request->Text());
}

}  // namespace

HttpNetWork& HttpNetWork::Instance() {
  static HttpNetWork instance;
  return instance;
}

float HttpNetWork::RequestTimeout(std::optional<float> seconds) {
  // Not positive (0 would be no limit), not finite or not a number: a peer that
  // never answers is still given up on.
  if (!seconds || !std::isfinite(*seconds) || !(*seconds > 0.0f)) return engine::HttpRequest::kDefaultTimeout;
  return *seconds;
}

std::shared_ptr<Task> HttpNetWork::Get(std::string url, TextAction actionResult, ProgressAction actionProgress,
                                       std::optional<float> timeoutSeconds) {
  return TaskManager::Instance().CreateEx(GetRoutine(std::move(url), std::move(actionResult), std::move(actionProgress),
                                                     RequestTimeout(timeoutSeconds)));
}

std::shared_ptr<Task> HttpNetWork::DownloadFile(std::string url, std::string downloadFilePathAndName,
                                                RequestAction actionResult, ProgressAction actionProgress) {
  return TaskManager::Instance().CreateEx(DownloadFileRoutine(std::move(url), std::move(downloadFilePathAndName),
                                                              std::move(actionResult), std::move(actionProgress)));
}

std::shared_ptr<Task> HttpNetWork::GetTexture(std::string url, TextureAction actionResult,
                                              std::optional<float> timeoutSeconds) {
  return TaskManager::Instance().CreateEx(
      GetTextureRoutine(std::move(url), std::move(actionResult), RequestTimeout(timeoutSeconds)));
}

std::shared_ptr<Task> HttpNetWork::Post(std::string serverURL, engine::WebForm lstformData, RequestAction actionResult) {
  return TaskManager::Instance().CreateEx(
      PostRoutine(std::move(serverURL), std::move(lstformData), std::move(actionResult)));
}

std::shared_ptr<Task> HttpNetWork::PostJson(std::string serverURL, std::string jsonData, TextAction actionResult,
                                            std::optional<float> timeoutSeconds) {
  return TaskManager::Instance().CreateEx(PostJsonRoutine(std::move(serverURL), std::move(jsonData),
                                                          std::move(actionResult), RequestTimeout(timeoutSeconds)));
}

std::shared_ptr<engine::HttpRequest> HttpNetWork::HttpClientDownloadLoaderTexture2D(std::string url,
                                                                                    TextureAction actionResult) {
  auto request = engine::HttpRequest::Get(std::move(url), &HttpNetWork::HttpClientTexture2DDownloaded);
  request->SetMaxBufferedBytes(DownloadWorkBase::ContentStreamMaxBuffered);
  if (actionResult) request->SetTag(std::move(actionResult));
  request->Send();
  return request;
}

void HttpNetWork::HttpClientTexture2DDownloaded(engine::HttpRequest& request, const engine::HttpResponse* response) {
  using engine::HttpRequestState;
  engine::Texture2D* texture = nullptr;
  switch (request.State()) {
    case HttpRequestState::Finished:
      if (response && response->IsSuccess()) {
        texture = engine::Texture2D::DecodeNetworkTexture(response->data);
      } else if (response) {
        engine::Debug::LogWarning(engine::StringFormat(
            "Request finished Successfully, but the server sent an error. Status Code: {0}-{1} Message: {2}",
            response->statusCode, response->statusText, response->DataAsText()));
      }
      break;
    case HttpRequestState::Error:
      // The client's message stands for the exception; the failure kind is its trace.
      engine::Debug::LogError(request.ErrorMessage().empty()
                                  ? std::string("Request Finished with Error! No Exception")
                                  : "Request Finished with Error! " + request.ErrorMessage() + "\n" +
                                        fmt::format("at {}", request.Url()));
      break;
    case HttpRequestState::Aborted: engine::Debug::LogWarning("Request Aborted!"); break;
    case HttpRequestState::ConnectionTimedOut: engine::Debug::LogError("Connection Timed Out!"); break;
    case HttpRequestState::TimedOut: engine::Debug::LogError("Processing the request Timed Out!"); break;
    default: break;
  }
  if (const auto* action = std::any_cast<TextureAction>(&request.Tag()); action && *action) (*action)(texture);
}

std::string HttpNetWork::ErrorAnswer(std::string_view error) {
  std::string escaped;
  escaped.reserve(error.size());
  for (const char c : error) {
    switch (c) {
      case '"': escaped += "\\\""; break;
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\t': escaped += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          escaped += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        } else {
          escaped += c;
        }
    }
  }
  return engine::StringFormat("{{\"code\":0, \"error_code\":\"{0}\"}}", escaped);
}

}  // namespace Lumora::GameFramework
