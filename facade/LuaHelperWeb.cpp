// The facade's preferences, notifications, tasks' web requests, response
// cache, MD5, reachability probe, stopwatches and developer logs. The web
// requests run in HttpNetWork; here their forms are built and their answers
// turned into what the scripts expect.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/GameConfig.h"
#include "core/MD5Helper.h"
#include "core/TaskManager.h"
#include "engine/HttpClient.h"
#include "engine/PlayerPrefs.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/WebRequest.h"
#include "facade/HttpNetWork.h"
#include "facade/LuaHelper.h"
#include "platform/notification/LocalNotificationModule.h"

namespace Lumora::GameFramework {

using helper_detail::Require;

namespace {

// The body on success, else the error answer (a network error or an error status).
HttpNetWork::RequestAction AnswerTo(LuaHelper::TextAction actionResult) {
  return [actionResult = std::move(actionResult)](engine::WebRequest& request) {
    if (!actionResult) return;
    if (request.Result() == engine::WebRequestResult::Success) {
      actionResult(request.Text());
    } else {
      actionResult(HttpNetWork::ErrorAnswer(request.Error()));
    }
  };
}

void PostForm(const std::string& url, engine::WebForm form, LuaHelper::TextAction actionResult) {
  HttpNetWork::Instance().Post(url, std::move(form), AnswerTo(std::move(actionResult)));
}

}  // namespace

void LuaHelper::SetKingdom(int kingdom) {
  GameConfig::Kingdom = kingdom;
  engine::PlayerPrefs::SetInt(GameConfig::kKingdomKey, kingdom);
  engine::PlayerPrefs::Save();
}

void LuaHelper::SetLanguage(const std::string& lang) {
  GameConfig::Language = lang;
  engine::PlayerPrefs::SetString(GameConfig::kLanguageKey, lang);
  engine::PlayerPrefs::Save();
}

bool LuaHelper::IsNotificationStatus() { return false; }

void LuaHelper::ShowNotificationSettings() {}

void LuaHelper::AddNotificationDelay(const std::string& title, const std::string& message, int second,
                                     bool isDayRepeat, const std::string& intentData) {
  Require(LocalNotificationModule::Instance(), "LocalNotificationModule")
      .AddNotificationDelay(title, message, second, isDayRepeat, intentData);
}

void LuaHelper::AddNotificationTime(const std::string& title, const std::string& message, int hour, int minute,
                                    int second, bool isDayRepeat, const std::string& intentData) {
  Require(LocalNotificationModule::Instance(), "LocalNotificationModule")
      .AddNotificationTime(title, message, hour, minute, second, isDayRepeat, intentData);
}

void LuaHelper::CleanNotification() {
  Require(LocalNotificationModule::Instance(), "LocalNotificationModule").ClearNotification();
}

void LuaHelper::HttpGet(const Url& url, TextAction onComplete, std::optional<float> timeoutSeconds) {
  HttpNetWork::Instance().Get(url, std::move(onComplete), nullptr, timeoutSeconds);
}

int LuaHelper::HttpGetTexture(const Url& url, TextureAction actionResult) {
  return HttpNetWork::Instance().GetTexture(url, std::move(actionResult))->TaskID();
}

int LuaHelper::HttpGetSprite(const Url& url, SpriteAction actionResult) {
  auto onTexture = [actionResult = std::move(actionResult)](engine::Texture2D* texture) {
    if (!actionResult) return;
    if (!texture) {
      actionResult(true, nullptr);
      return;
    }
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    actionResult(false, engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, w, h), engine::Vector2(0.5f, 0.5f)));
  };
  return HttpNetWork::Instance().GetTexture(url, std::move(onTexture))->TaskID();
}

int LuaHelper::HttpDownloadFile(const Url& url, const Path& downloadFilePathAndName, BoolAction actionResult) {
  // An error status counts as a failure too: no file arrived.
  auto onDone = [actionResult = std::move(actionResult)](engine::WebRequest& request) {
    if (actionResult) actionResult(request.Result() != engine::WebRequestResult::Success);
  };
  return HttpNetWork::Instance().DownloadFile(url, downloadFilePathAndName.str(), std::move(onDone))->TaskID();
}

void LuaHelper::HttpPostFormData(const Url& url, const std::vector<std::pair<std::string, std::string>>& fields,
                                 TextAction actionResult) {
  engine::WebForm form;
  for (const auto& [name, value] : fields) form.AddField(name, value);
  PostForm(url, std::move(form), std::move(actionResult));
}

void LuaHelper::HttpPostJson(const Url& url, const std::string& jsonData, TextAction onComplete,
                             std::optional<float> timeoutSeconds) {
  HttpNetWork::Instance().PostJson(url, jsonData, std::move(onComplete), timeoutSeconds);
}

void LuaHelper::HttpPostCustomHead(const Url& url, const std::string& uid, const std::string& kid,
                                   const std::string& fpid, const std::string& abbr, const std::string& time,
                                   const std::string& token, const std::string& sign, const Path& imgPath,
                                   const Path& check_imgPath, TextAction actionResult) {
  const auto image = FileHelper::ReadBytesFromFile(imgPath.str());
  if (!image) {
    if (actionResult) actionResult(HttpNetWork::ErrorAnswer("上传文件不存在"));
    return;
  }
  const auto check = FileHelper::ReadBytesFromFile(check_imgPath.str());
  if (!check) {
    if (actionResult) actionResult(HttpNetWork::ErrorAnswer("上传check文件不存在"));
    return;
  }
  engine::WebForm form;
  form.AddField("sign", MD5(sign));
  form.AddField("time", time);
  form.AddField("token", token);
  form.AddField("uid", uid);
  form.AddField("kid", kid);
  form.AddField("fpid", fpid);
  form.AddField("env", abbr);
  form.AddBinaryData("file", *image, "upload_image.png", "image/png");
  form.AddBinaryData("check_file", *check, "check_image.png", "image/png");
  PostForm(url, std::move(form), std::move(actionResult));
}

void LuaHelper::HttpPostChatReport(const Url& url, const std::string& sign, const std::string& time,
                                   const std::string& uid, const std::string& kid, const std::string& env,
                                   const std::string& nickname, const std::string& level, const std::string& m_str,
                                   const std::string& m_type, const std::string& m_id, const std::string& report_type,
                                   TextAction actionResult) {
  engine::WebForm form;
  form.AddField("sign", MD5(sign));
  form.AddField("time", time);
  form.AddField("uid", uid);
  form.AddField("kid", kid);
  form.AddField("env", env);
  form.AddField("nickname", nickname);
  form.AddField("level", level);
  form.AddField("m_str", m_str);
  form.AddField("m_type", m_type);
  form.AddField("m_id", m_id);
  form.AddField("report_type", report_type);
  PostForm(url, std::move(form), std::move(actionResult));
}

void LuaHelper::HttpClientGetTexture(const Url& url, TextureAction actionResult) {
  HttpNetWork::Instance().HttpClientDownloadLoaderTexture2D(url, std::move(actionResult));
}

void LuaHelper::HttpClientCleanCache(uint32_t seconds, uint32_t size) {
  engine::HttpClient::SetLocalCache(std::make_shared<engine::HttpCache>(std::chrono::seconds(seconds), size));
}

void LuaHelper::HttpClientDeleteEntity(const Url& url, bool /*removeFromLib*/) {
  if (engine::HttpCache* cache = engine::HttpClient::LocalCache()) cache->Remove(url.str());
}

std::string LuaHelper::MD5(const std::string& str) { return MD5Helper::GetMd5(std::string_view(str)); }

bool LuaHelper::PingAddress(const std::string& ip, int port) {
  if (port < 0 || port > 65535) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) return false;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  // A refusal at once is an attempt that completed.
  if (errno == ECONNREFUSED) return true;
  if (errno != EINPROGRESS) return false;
  pollfd waiting{fd, POLLOUT, 0};
  const int ready = ::poll(&waiting, 1, 50);
  return ready > 0;
}

void LuaHelper::StartTime(const std::string& id) { watchMap[id].Restart(); }

double LuaHelper::StopTime(const std::string& id) {
  auto it = watchMap.find(id);
  if (it == watchMap.end()) return 0.0;
  it->second.Stop();
  return it->second.ElapsedSeconds() * 1000.0;
}

void LuaHelper::StartWatch(const std::string& /*message*/) {}

double LuaHelper::StopWatch(const std::string& /*message*/) { return Debuger::watch().ElapsedSeconds() * 1000.0; }

void LuaHelper::WriteLog(const std::string& title, const std::string& text) { FileHelper::WriteLog(title, text); }

}  // namespace Lumora::GameFramework
