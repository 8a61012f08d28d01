// HttpNetWork: the web requests the scripts start through the facade. Five
// of them are frame-stepped routines registered with TaskManager (first
// stepped on the frame after the call, so the request leaves one frame
// later); each owns its engine request, which goes when the routine ends,
// however it ends: a task stopped by the task manager drops (and so aborts)
// its request, and an aborted file download leaves no file. Nothing is
// retried. The text GET, the texture GET and the JSON POST give up after
// their time-out (the HTTP client's texture request's 60 s unless the caller
// passes its own): a peer that accepts and never answers is a failed request,
// reported as the other failures are. The texture download through the HTTP
// client is no task: it may outlive a restart, and an action of a closed Lua
// state counts as absent. Not exported to Lua. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/HttpClient.h"
#include "engine/WebRequest.h"

namespace engine {
class Texture2D;
}

namespace Lumora::GameFramework {

class Task;

class HttpNetWork {
 public:
  using TextAction = std::function<void(const std::string&)>;
  using ProgressAction = std::function<void(float)>;
  using RequestAction = std::function<void(engine::WebRequest&)>;
  using TextureAction = std::function<void(engine::Texture2D*)>;

  static HttpNetWork& Instance();

  // The seconds a text GET, a texture GET or a JSON POST waits: those given
  // when positive and finite, else engine::HttpRequest::kDefaultTimeout.
  static float RequestTimeout(std::optional<float> seconds);

  // The body as text, also on failure (then usually empty); progress each frame when given.
  std::shared_ptr<Task> Get(std::string url, TextAction actionResult, ProgressAction actionProgress = nullptr,
                            std::optional<float> timeoutSeconds = std::nullopt);
  // Into the file (replaced only after a success status); the finished request to actionResult.
  std::shared_ptr<Task> DownloadFile(std::string url, std::string downloadFilePathAndName,
                                     RequestAction actionResult, ProgressAction actionProgress = nullptr);
  // The decoded texture, or null after an error log (a failure, an error status, no PNG).
  std::shared_ptr<Task> GetTexture(std::string url, TextureAction actionResult,
                                   std::optional<float> timeoutSeconds = std::nullopt);
  // The finished request to actionResult, whatever the outcome.
  std::shared_ptr<Task> Post(std::string serverURL, engine::WebForm lstformData, RequestAction actionResult);
  // The body as text; on a failure an error log, then ErrorAnswer of the error.
  std::shared_ptr<Task> PostJson(std::string serverURL, std::string jsonData, TextAction actionResult,
                                 std::optional<float> timeoutSeconds = std::nullopt);

  // A texture GET through the HTTP client, its body held up to the download
  // works' ContentStreamMaxBuffered; the action (when given) rides in the
  // request's tag. Returns the request sent (for callers that watch it).
  std::shared_ptr<engine::HttpRequest> HttpClientDownloadLoaderTexture2D(std::string url, TextureAction actionResult);
  // The completion of the above: logs the final state and hands the action the
  // texture (success) or null (anything else).
  static void HttpClientTexture2DDownloaded(engine::HttpRequest& request, const engine::HttpResponse* response);

  // {"code":0, "error_code":"<error>"} with the error escaped as a JSON string.
  static std::string ErrorAnswer(std::string_view error);
};

}  // namespace Lumora::GameFramework
