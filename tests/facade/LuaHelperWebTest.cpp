// The scripts' web requests (HttpNetWork through the facade) against the
// loopback HTTP server, the texture download's final states, the response
// cache, preferences, the reachability probe and the stopwatches, driven by
// tests/facade/scripts/LuaHelperWeb.lua where a script would call them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/FullListener.h"
#include "common/PngBytes.h"
#include "common/TestHttpServer.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "core/MD5Helper.h"
#include "core/TaskManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/PlayerPrefs.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "facade/HttpNetWork.h"
#include "facade/LuaHelper.h"
#include "facade/LuaHelperFixture.h"

namespace {

using namespace std::chrono_literals;
using namespace Lumora::GameFramework;
using testing_support::FullListener;
using testing_support::TestHttpServer;

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The entry component's stand-in: the host of the task routines.
class TaskHost final : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TaskHost"; }
};

// A listener on 127.0.0.1 that answers one request with the raw status line given.
class RawAnswer {
 public:
  explicit RawAnswer(std::string statusLine) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    ::listen(m_fd, 4);
    m_thread = std::thread([this, statusLine = std::move(statusLine)] {
      const int client = ::accept(m_fd, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[4096];
      // The headers, then as many body bytes as they announce.
      for (;;) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
        const size_t end = request.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        size_t announced = 0;
        if (const size_t at = request.find("Content-Length: "); at != std::string::npos) {
          announced = std::stoul(request.substr(at + 16));
        }
        if (request.size() >= end + 4 + announced) break;
      }
      const std::string answer = statusLine + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    });
  }
  ~RawAnswer() {
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
    m_thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  int m_fd = -1;
  int m_port = 0;
  std::thread m_thread;
};

class LuaHelperWebTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    engine::GameObject* go = engine::GameObject::Create("TaskHost");
    TaskManager::Instance().Init(go->AddComponent<TaskHost>());
    png = testing_support::SolidPng(3, 2);
    server.Serve("/text", 200, "plain text", "text/plain");
    server.Serve("/fail", 500, "broken", "text/plain");
    server.Serve("/image.png", 200, Text(png), "image/png");
    server.Serve("/file", 200, "new file body");
    server.Handle("/form", [](const TestHttpServer::Request&) { return TestHttpServer::Response{200, "form ok", "text/plain", {}}; });
    server.Handle("/upload", [](const TestHttpServer::Request&) { return TestHttpServer::Response{200, "uploaded", "text/plain", {}}; });
    server.Handle("/report", [](const TestHttpServer::Request&) { return TestHttpServer::Response{200, "reported", "text/plain", {}}; });
    server.ServeLate("/slow", 3000, 200, "late");
    OpenScript("LuaHelperWeb");
    state->SetGlobal("BASE", server.Base());
    target = (m_dir / "downloads" / "target.bin").string();
    state->SetGlobal("TARGET", target);
  }
  void TearDown() override {
    engine::HttpClient::SetLocalCache(nullptr);
    engine::HttpClient::ResetSettings();
    ScriptHost::TearDown();
  }
  // Frames until the condition holds (10 s at most).
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds within = 10s) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      Step();
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  bool Heard(const std::string& line) const {
    return std::find(recorded.begin(), recorded.end(), line) != recorded.end();
  }
  size_t CountStarting(const std::string& prefix) const {
    return static_cast<size_t>(std::count_if(recorded.begin(), recorded.end(),
                                             [&](const std::string& r) { return r.starts_with(prefix); }));
  }
  std::vector<TestHttpServer::Request> RequestsTo(const std::string& path) const {
    std::vector<TestHttpServer::Request> out;
    for (const auto& r : server.Requests()) {
      if (r.path == path) out.push_back(r);
    }
    return out;
  }

  TestHttpServer server;
  std::vector<uint8_t> png;
  std::string target;
};

TEST_F(LuaHelperWebTest, GetReachesTheServerOnlyAfterTheNextFrame) {
  Run("Get");
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(server.Hits("/text"), 0) << "the routine is first stepped next frame";
  EXPECT_TRUE(recorded.empty());
  ASSERT_TRUE(Pump([&] { return !recorded.empty(); }));
  EXPECT_EQ(recorded, std::vector<std::string>{"get plain text"});
  EXPECT_EQ(server.Hits("/text"), 1);
  EXPECT_EQ(TaskManager::Instance().Count(), 0u) << "the task left the registry";
}

TEST_F(LuaHelperWebTest, AUrlHoldingANulIsRefusedAndNothingGoesOut) {
  Run("UrlsHoldingANulAreRefused");
  ASSERT_TRUE(Pump([&] { return !recorded.empty(); }));
  Step(5);
  EXPECT_EQ(recorded, std::vector<std::string>{"json form ok"});
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/form");
  EXPECT_EQ(server.Requests()[0].body, std::string("{\"a\":\"\0\"}", 9));
}

TEST_F(LuaHelperWebTest, ProgressIsReportedEachFrameUntilTheResult) {
  std::vector<float> progress;
  std::string result;
  HttpNetWork::Instance().Get(server.Url("/text"), [&](const std::string& text) { result = text; },
                              [&](float p) { progress.push_back(p); });
  ASSERT_TRUE(Pump([&] { return !result.empty(); }));
  EXPECT_EQ(result, "plain text");
  ASSERT_FALSE(progress.empty());
  for (float p : progress) {
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 1.0f);
  }
}

TEST_F(LuaHelperWebTest, ARestartDuringAGetCutsTheTransferAndNeverCallsBack) {
  Run("GetSlow");
  ASSERT_TRUE(Pump([&] { return server.Hits("/slow") == 1; }));
  EXPECT_EQ(engine::HttpClient::ActiveCount(), 1u);
  Run("CleanTasks");
  ASSERT_TRUE(Pump([] { return engine::HttpClient::ActiveCount() == 0; }, 2s)) << "the request was aborted";
  Step(5);
  EXPECT_TRUE(recorded.empty()) << testing::PrintToString(recorded);
}

TEST_F(LuaHelperWebTest, PostJsonToA500LogsAndCallsBackOnceWithTheErrorAnswer) {
  Run("PostJsonFails");
  ASSERT_TRUE(Pump([&] { return !recorded.empty(); }));
  Step(5);
  EXPECT_EQ(recorded,
            std::vector<std::string>{R"(json {"code":0, "error_code":"HTTP/1.1 500 Internal Server Error"})"});
  EXPECT_TRUE(m_log.Contains("HTTP/1.1 500 Internal Server Error"));
  const auto requests = RequestsTo("/fail");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].Header("Accept"), "application/json");
  EXPECT_EQ(requests[0].body, "{\"名\":\"值\"}");
}

TEST_F(LuaHelperWebTest, AnErrorTextWithAQuoteStillGivesValidJson) {
  RawAnswer quoting("HTTP/1.1 500 Bad \"quoted\" {\"x\":1}");
  state->SetGlobal("QUOTE", quoting.Url());
  Run("PostJsonToQuote");
  ASSERT_TRUE(Pump([&] { return !recorded.empty(); }));
  ASSERT_TRUE(recorded[0].starts_with("json "));
  const auto json = nlohmann::json::parse(recorded[0].substr(5));
  EXPECT_EQ(json.size(), 2u) << "no key was added";
  EXPECT_EQ(json["code"], 0);
  EXPECT_EQ(json["error_code"], "HTTP/1.1 500 Bad \"quoted\" {\"x\":1}");
}

// The peer accepts and never answers: without a time-out the two waited for ever.
TEST_F(LuaHelperWebTest, GetAndPostJsonGiveUpOnASilentPeerAsOnAFailedConnection) {
  server.ServeLate("/silent", 600'000, 200, "never");
  state->SetGlobal("PEER", server.Url("/silent"));
  std::string dead;
  {
    TestHttpServer gone;
    dead = gone.Url("/x");
  }
  state->SetGlobal("DEAD", dead);
  Run("FailToConnect");
  ASSERT_TRUE(Pump([&] { return recorded.size() == 2; }));
  const auto start = std::chrono::steady_clock::now();
  Run("GiveUpOnASilentPeer");
  // The texture GET behind HttpGetTexture and HttpGetSprite waited for ever too.
  bool textureAnswered = false;
  HttpNetWork::Instance().GetTexture(server.Url("/silent"), [&](engine::Texture2D* t) {
    textureAnswered = true;
    EXPECT_EQ(t, nullptr);
  }, 0.3f);
  ASSERT_TRUE(Pump([&] { return recorded.size() == 4 && textureAnswered; }, 5s)) << testing::PrintToString(recorded);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_EQ(server.Hits("/silent"), 3) << "each reached the peer";
  // As a failed connection is answered: the GET's empty body, the POST's error answer.
  EXPECT_TRUE(Heard("get refused "));
  EXPECT_TRUE(Heard("get silent "));
  EXPECT_TRUE(Heard(R"(json refused {"code":0, "error_code":"Cannot connect to destination host"})"));
  EXPECT_TRUE(Heard(R"(json silent {"code":0, "error_code":"Request timeout"})"));
  EXPECT_TRUE(m_log.Contains("Request timeout"));
}

TEST(HttpNetWorkTimeoutTest, TheDefaultIsTheTextureRequestsAndStandsInForAnUnusableOne) {
  EXPECT_EQ(engine::HttpRequest::kDefaultTimeout, 60.0f);
  EXPECT_EQ(engine::HttpRequest::Get("http://127.0.0.1/x.png")->Timeout(), engine::HttpRequest::kDefaultTimeout);
  const float nan = std::nanf("");
  const std::pair<std::optional<float>, float> cases[] = {
      {std::nullopt, 60.0f}, {0.0f, 60.0f},   {-1.0f, 60.0f},  {nan, 60.0f},
      {INFINITY, 60.0f},     {0.3f, 0.3f},    {600.0f, 600.0f},
  };
  for (const auto& [given, used] : cases) {
    EXPECT_EQ(HttpNetWork::RequestTimeout(given), used) << (given ? *given : -999.0f);
  }
}

TEST(HttpNetWorkErrorAnswerTest, EscapesOnlyWhatJsonNeeds) {
  struct Case {
    const char* error;
    const char* answer;
  };
  const Case cases[] = {
      {"Request timeout", R"({"code":0, "error_code":"Request timeout"})"},
      {"上传文件不存在", R"({"code":0, "error_code":"上传文件不存在"})"},
      {"a \"b\" \\ c", R"({"code":0, "error_code":"a \"b\" \\ c"})"},
      {"line\nnext\x01", R"({"code":0, "error_code":"line\nnext\u0001"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpNetWork::ErrorAnswer(c.error), c.answer) << c.error;
}

TEST_F(LuaHelperWebTest, TexturesAndSpritesOfAFailingAddressAreNil) {
  Run("GetTextureMissing");
  Run("GetSprites");
  ASSERT_TRUE(Pump([&] { return recorded.size() == 3; }));
  EXPECT_TRUE(Heard("texture nil"));
  EXPECT_TRUE(Heard("missing true nil"));
  EXPECT_TRUE(Heard("image false true"));
  EXPECT_TRUE(m_log.Contains("HTTP/1.1 404 Not Found"));
  engine::Sprite* sprite = nullptr;
  LuaHelper::HttpGetSprite(server.Url("/image.png"), [&](bool failed, engine::Sprite* s) {
    EXPECT_FALSE(failed);
    sprite = s;
  });
  ASSERT_TRUE(Pump([&] { return sprite != nullptr; }));
  EXPECT_EQ(sprite->rect().width, 3.0f);
  EXPECT_EQ(sprite->rect().height, 2.0f);
  EXPECT_EQ(sprite->pivot().x, 1.5f);  // (0.5, 0.5) of the rect, in pixels
  EXPECT_EQ(sprite->pivot().y, 1.0f);
  ASSERT_NE(sprite->texture(), nullptr);
  EXPECT_EQ(sprite->texture()->width(), 3);
}

TEST_F(LuaHelperWebTest, DownloadsReplaceTheFileOnlyAfterASuccess) {
  std::filesystem::create_directories(std::filesystem::path(target).parent_path());
  std::ofstream(target) << "old";
  auto contents = [&] {
    std::ifstream in(target);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Run("DownloadMissing");
  ASSERT_TRUE(Pump([&] { return !recorded.empty(); }));
  EXPECT_EQ(recorded.back(), "download true") << "an error status is a failure too";
  EXPECT_EQ(contents(), "old");
  Run("Download");
  ASSERT_TRUE(Pump([&] { return recorded.size() == 2; }));
  EXPECT_EQ(recorded.back(), "download false");
  EXPECT_EQ(contents(), "new file body");
  // Nothing else was left beside the target.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(target).parent_path())) {
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(LuaHelperWebTest, FormDataGoesInTraversalOrderInTextForms) {
  Run("PostForm");
  ASSERT_TRUE(Pump([&] { return CountStarting("form ") == 1; }));
  EXPECT_TRUE(Heard("form form ok"));
  const std::map<std::string, std::pair<std::string, std::string>> expected{
      {"key a", {"a", "1"}}, {"key b", {"b", "True"}}, {"key c", {"c", "x"}}, {"key 2", {"2", "1.5"}}};
  std::vector<std::pair<std::string, std::string>> want;
  for (const auto& r : recorded) {
    if (auto it = expected.find(r); it != expected.end()) want.push_back(it->second);
  }
  const auto requests = RequestsTo("/form");
  ASSERT_EQ(requests.size(), 1u);
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& part : requests[0].parts) got.emplace_back(part.name, part.data);
  EXPECT_EQ(got, want);

  Run("PostFormFails");
  ASSERT_TRUE(Pump([&] { return CountStarting("form ") == 2; }));
  EXPECT_TRUE(Heard(R"(form {"code":0, "error_code":"HTTP/1.1 500 Internal Server Error"})"));
}

TEST_F(LuaHelperWebTest, TheUploadSendsItsNineParts) {
  const auto img = m_dir / "img.png";
  const auto check = m_dir / "check.png";
  std::ofstream(img) << "IMAGE";
  std::ofstream(check) << "CHECK";
  state->SetGlobal("IMG", img.string());
  state->SetGlobal("CHECK", check.string());
  Run("Upload");
  ASSERT_TRUE(Pump([&] { return !recorded.empty(); }));
  EXPECT_EQ(recorded, std::vector<std::string>{"upload uploaded"});
  const auto requests = RequestsTo("/upload");
  ASSERT_EQ(requests.size(), 1u);
  struct Part {
    std::string name, data, fileName, type;
    bool operator==(const Part&) const = default;
  };
  std::vector<Part> got;
  for (const auto& p : requests[0].parts) got.push_back({p.name, p.data, p.fileName, p.contentType});
  const std::string sign = MD5Helper::GetMd5(std::string_view("secret"));
  const std::vector<Part> want{{"sign", sign, "", ""},
                               {"time", "t4", "", ""},
                               {"token", "tok", "", ""},
                               {"uid", "u1", "", ""},
                               {"kid", "k2", "", ""},
                               {"fpid", "f3", "", ""},
                               {"env", "abbr", "", ""},
                               {"file", "IMAGE", "upload_image.png", "image/png"},
                               {"check_file", "CHECK", "check_image.png", "image/png"}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].name, want[i].name) << i;
    EXPECT_EQ(got[i].data, want[i].data) << i;
    EXPECT_EQ(got[i].fileName, want[i].fileName) << i;
    EXPECT_EQ(got[i].type, want[i].type) << i;
  }
}

TEST_F(LuaHelperWebTest, AMissingImageIsAnsweredBeforeAnythingIsSent) {
  const auto check = m_dir / "check.png";
  std::ofstream(check) << "CHECK";
  state->SetGlobal("IMG", check.string());
  state->SetGlobal("CHECK", check.string());
  state->SetGlobal("MISSING", (m_dir / "none.png").string());
  Run("UploadMissing");
  EXPECT_EQ(recorded, (std::vector<std::string>{R"(upload {"code":0, "error_code":"上传文件不存在"})",
                                                R"(upload {"code":0, "error_code":"上传check文件不存在"})"}));
  Step(3);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server.Hits("/upload"), 0);
}

TEST_F(LuaHelperWebTest, TheChatReportSendsElevenTextParts) {
  Run("ChatReport");
  ASSERT_TRUE(Pump([&] { return !recorded.empty(); }));
  EXPECT_EQ(recorded, std::vector<std::string>{"report reported"});
  const auto requests = RequestsTo("/report");
  ASSERT_EQ(requests.size(), 1u);
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& p : requests[0].parts) {
    EXPECT_EQ(p.fileName, "") << p.name;
    got.emplace_back(p.name, p.data);
  }
  const std::vector<std::pair<std::string, std::string>> want{
      {"sign", MD5Helper::GetMd5(std::string_view("secret"))},
      {"time", "t"}, {"uid", "u"}, {"kid", "k"}, {"env", "e"}, {"nickname", "nick"}, {"level", "9"},
      {"m_str", "hello"}, {"m_type", "1"}, {"m_id", "m7"}, {"report_type", "3"}};
  EXPECT_EQ(got, want);
}

TEST_F(LuaHelperWebTest, TheInstalledCacheServesASecondTextureUntilItsEntryIsDeleted) {
  Run("CachedTexture");
  ASSERT_TRUE(Pump([&] { return recorded.size() == 1; }));
  Run("FetchTextureAgain");
  ASSERT_TRUE(Pump([&] { return recorded.size() == 2; }));
  EXPECT_EQ(recorded, (std::vector<std::string>{"cached true", "cached true"}));
  EXPECT_EQ(server.Hits("/image.png"), 1) << "the second came from the cache";
  Run("DeleteEntity");
  Run("FetchTextureAgain");
  ASSERT_TRUE(Pump([&] { return recorded.size() == 3; }));
  EXPECT_EQ(recorded.back(), "cached true");
  EXPECT_EQ(server.Hits("/image.png"), 2);
}

TEST_F(LuaHelperWebTest, TheTextureLoaderWithoutAnActionStillSendsAndLogs) {
  Run("TextureWithoutAction");
  ASSERT_TRUE(Pump([&] { return server.Hits("/missing.png") == 1 && engine::HttpClient::ActiveCount() == 0; }));
  Step(2);
  EXPECT_TRUE(m_log.Contains(
      "Request finished Successfully, but the server sent an error. Status Code: 404-Not Found Message: not found"));
}

// The completion's table, one final state each, on requests made as the loader makes them.
TEST_F(LuaHelperWebTest, EachFinalStateOfTheTextureLoader) {
  struct Outcome {
    bool called = false;
    engine::Texture2D* texture = nullptr;
  };
  auto send = [&](const std::string& url, float timeout, Outcome& outcome) {
    auto request = engine::HttpRequest::Get(url, &HttpNetWork::HttpClientTexture2DDownloaded);
    request->SetTimeout(timeout);
    request->SetTag(HttpNetWork::TextureAction([&outcome](engine::Texture2D* t) {
      outcome.called = true;
      outcome.texture = t;
    }));
    request->Send();
    return request;
  };
  std::string dead;
  {
    TestHttpServer gone;
    dead = gone.Url("/x.png");
  }
  FullListener full;
  engine::HttpClient::GetHostSettings("127.0.0.1").connectTimeout = 30.0f;
  Outcome ok, missing, refused, aborted, slow;
  send(server.Url("/image.png"), 10, ok);
  send(server.Url("/missing.png"), 10, missing);
  send(dead, 10, refused);
  send(server.Url("/slow"), 0.3f, slow);
  auto abort = send(server.Url("/slow"), 10, aborted);
  abort->Abort();
  ASSERT_TRUE(Pump([&] { return ok.called && missing.called && refused.called && aborted.called && slow.called; }));
  ASSERT_NE(ok.texture, nullptr);
  EXPECT_EQ(ok.texture->width(), 3);
  for (const Outcome* o : {&missing, &refused, &aborted, &slow}) EXPECT_EQ(o->texture, nullptr);
  EXPECT_TRUE(m_log.Contains("Status Code: 404-Not Found Message: not found"));
  EXPECT_TRUE(m_log.Contains("Request Finished with Error! "));
  EXPECT_TRUE(m_log.Contains("Request Aborted!"));
  EXPECT_TRUE(m_log.Contains("Processing the request Timed Out!"));

  // No connection: the listener's queue is full.
  engine::HttpClient::GetHostSettings("127.0.0.1").connectTimeout = 0.3f;
  Outcome unconnected;
  send("http://127.0.0.1:" + std::to_string(full.Port()) + "/x.png", 10, unconnected);
  ASSERT_TRUE(Pump([&] { return unconnected.called; }));
  EXPECT_EQ(unconnected.texture, nullptr);
  EXPECT_TRUE(m_log.Contains("Connection Timed Out!"));
}

TEST_F(LuaHelperWebTest, PreferencesAreStoredAtOnce) {
  Run("Preferences");
  EXPECT_EQ(GameConfig::Language, "fr");
  EXPECT_EQ(GameConfig::Kingdom, 17);
  EXPECT_EQ(engine::PlayerPrefs::GetString(GameConfig::kLanguageKey), "fr");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameConfig::kKingdomKey), 17);
  EXPECT_EQ(LuaHelper::watchMap.count("never"), 0u) << "an unknown name creates nothing";
}

TEST(PingAddressTest, TrueOnlyWhenTheAttemptCompletes) {
  // A refused port: the attempt completed.
  int refusedPort = 0;
  {
    TestHttpServer gone;
    refusedPort = gone.Port();
  }
  EXPECT_TRUE(LuaHelper::PingAddress("127.0.0.1", refusedPort));
  TestHttpServer open;
  EXPECT_TRUE(LuaHelper::PingAddress("127.0.0.1", open.Port()));
  FullListener full;
  EXPECT_FALSE(LuaHelper::PingAddress("127.0.0.1", full.Port()));
  EXPECT_FALSE(LuaHelper::PingAddress("not-an-ip", 80));
  EXPECT_FALSE(LuaHelper::PingAddress("127.0.0.1", 70000));
  EXPECT_FALSE(LuaHelper::PingAddress("127.0.0.1", -1));
  EXPECT_FALSE(LuaHelper::PingAddress("::1", 80)) << "IPv4 only";
}

TEST(StopTimeTest, StopsOnceAndRestartsFromZero) {
  LuaHelper::watchMap.clear();
  LuaHelper::StartTime("load");
  std::this_thread::sleep_for(20ms);
  const double first = LuaHelper::StopTime("load");
  std::this_thread::sleep_for(10ms);
  EXPECT_EQ(LuaHelper::StopTime("load"), first);
  EXPECT_GE(first, 19.0);
  LuaHelper::StartTime("load");
  EXPECT_LT(LuaHelper::StopTime("load"), first);
  EXPECT_EQ(LuaHelper::StopTime("other"), 0.0);
  EXPECT_EQ(LuaHelper::watchMap.count("other"), 0u);
  LuaHelper::watchMap.clear();
}

}  // namespace
