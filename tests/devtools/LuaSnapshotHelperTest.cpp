// The snapshot upload against a loopback server that reads the multipart form
// part by part, in the order the parts arrive.
#include "devtools/LuaSnapshotHelper.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "assets/config/HotFixConfig.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/MD5Helper.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "common/TestHttpServer.h"
#include "engine/Log.h"

namespace {

using namespace Lumora::GameFramework;
using engine::LogType;

// A form is kept as a vector of these rather than a map by name, because the order of the parts is
// itself under test. fileName and contentType stay empty for plain fields.
struct Part {
  std::string name;
  std::string content;
  std::string fileName;
  std::string contentType;
};

// Every form posted to "/upload", as it arrived.
class FormServer {
 public:
  // Returns once the server accepts requests, or after about two seconds of waiting, so a test can
  // upload straight away.
  FormServer() {
    // The overload with a ContentReader hands the parts over while the body is read. That keeps
    // their arrival order, which httplib's collection keyed by name would not give.
    m_server.Post("/upload", [this](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
      std::vector<Part> parts;
      if (req.is_multipart_form_data()) {
        reader(
            [&](const httplib::MultipartFormData& head) {
              parts.push_back({head.name, {}, head.filename, head.content_type});
              return true;
            },
            [&](const char* data, size_t size) {
              // The data callback may run several times for one part, so each block is appended to
              // the part its header callback opened last.
              parts.back().content.append(data, size);
              return true;
            });
      }
      {
        // Handlers run on the server's threads while the test thread reads the forms.
        std::lock_guard lock(m_mutex);
        // A post that is not multipart is stored as an empty form, so the number of forms equals
        // the number of posts. The form is stored before the answer is filled in, so a client that
        // has its answer can rely on finding it.
        m_forms.push_back(std::move(parts));
      }
      res.set_content("ok", "text/plain");
    });
    // One request per connection, so stopping does not wait on an idle keep-alive.
    m_server.set_keep_alive_max_count(1);
    // Binding comes before the thread starts, so the port is known and Base() is valid as soon as
    // the constructor returns.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    for (int i = 0; i < 2000 && !m_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FormServer() {
    // Stopping makes listen_after_bind return. The join has to follow, since destroying a
    // std::thread that is still joinable ends the process.
    m_server.stop();
    m_thread.join();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  // Returns a copy made under the lock, so the caller can go through it while the server keeps
  // receiving.
  std::vector<std::vector<Part>> Forms() const {
    std::lock_guard lock(m_mutex);
    return m_forms;
  }

 private:
  httplib::Server m_server;
  int m_port = 0;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::vector<std::vector<Part>> m_forms;
};

// A loopback port bound but not listening: connections to it are refused.
class RefusingPort {
 public:
  // The port is left at zero, so the system picks a free one and getsockname reads it back. The
  // socket stays open for the object's lifetime, which keeps the port reserved.
  RefusingPort() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(m_fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
  }
  ~RefusingPort() { close(m_fd); }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

 private:
  int m_fd = -1;
  int m_port = 0;
};

class LuaSnapshotHelperTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
    device.SetDeviceModel("Bench Rig");
    // The quotes in the name check that the device data is escaped when it is written as JSON.
    device.SetDeviceName("dev \"box\"");
    snapshot = m_dir / "snapshots" / "lua_1.txt";
    // The control byte and the byte 0xff, which is not valid UTF-8, show that the file travels as
    // raw bytes and not as text.
    WriteFile(snapshot, "snapshot body\n\x01\xff");
  }
  void TearDown() override {
    engine::DevicePlatform::Uninstall();
    CoreTest::TearDown();
  }

  static void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the content is on disk when the function returns.
    std::ofstream(file, std::ios::binary) << text;
  }
  // Writes "config" with these service addresses and drops the held configuration.
  static void WriteConfig(const std::string& addresses) {
    WriteFile(std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources" / "config.json",
              R"({"Release": "TEST", "ServiceAddresses": {)" + addresses + "}}");
    ConfigData::Reset();
  }
  // The base is pasted into the JSON as it stands, so it must not contain quotes or backslashes.
  static void Configure(const std::string& base) { WriteConfig(R"("SnapshotServiceBase": ")" + base + "\""); }

  // Frames until every upload has completed.
  void WaitForUploads() {
    // The deadline turns an upload that never completes into a failure after ten seconds instead
    // of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (LuaSnapshotHelper::PendingCount() > 0 && std::chrono::steady_clock::now() < until) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT leaves this helper but not the calling test, whose own checks still run
    // afterwards.
    ASSERT_EQ(LuaSnapshotHelper::PendingCount(), 0u);
  }

  static std::vector<std::string> Names(const std::vector<Part>& parts) {
    std::vector<std::string> names;
    for (const Part& part : parts) names.push_back(part.name);
    return names;
  }

  std::filesystem::path snapshot;
  // A member, so it exists before SetUp runs and outlives TearDown. Each test gets its own server,
  // with no forms from other tests.
  FormServer server;
};

TEST_F(LuaSnapshotHelperTest, TheFormCarriesItsPartsInOrderAndOnlyTheGivenOptionalOnes) {
  struct Case {
    const char* note;
    const char* depend;
    std::vector<std::string> names;
  };
  // The columns follow UploadFile's arguments, note before depend, but the form carries depend
  // before note. An empty string leaves its part out altogether instead of sending it empty.
  const Case cases[] = {
      {"", "", {"key", "project", "type", "data", "file"}},
      {"after login", "base.txt", {"key", "project", "type", "data", "depend", "note", "file"}},
      {"only a note", "", {"key", "project", "type", "data", "note", "file"}},
      {"", "only.txt", {"key", "project", "type", "data", "depend", "file"}},
  };
  Configure(server.Base());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.size());
    // The server keeps the forms of all earlier cases, so each case checks for one more than
    // before.
    const size_t before = server.Forms().size();
    LuaSnapshotHelper::UploadFile(7, snapshot.string(), c.note, c.depend);
    WaitForUploads();
    ASSERT_EQ(server.Forms().size(), before + 1);
    const std::vector<Part> parts = server.Forms().back();
    ASSERT_EQ(Names(parts), c.names);
    for (const Part& part : parts) {
      if (part.name == "note") {
        EXPECT_EQ(part.content, c.note);
      } else if (part.name == "depend") {
        EXPECT_EQ(part.content, c.depend);
      }
    }
  }
  EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(LuaSnapshotHelperTest, FieldValuesAndTheFilePart) {
  Configure(server.Base() + "/");  // a trailing "/" in the configuration is not doubled
  EXPECT_EQ(LuaSnapshotHelper::URL(), server.Base() + "/");
  // A negative type has to arrive as the decimal text "-3".
  LuaSnapshotHelper::UploadFile(-3, snapshot.string(), "n", "d");
  WaitForUploads();
  ASSERT_EQ(server.Forms().size(), 1u);
  const std::vector<Part> parts = server.Forms()[0];
  ASSERT_EQ(parts.size(), 7u);
  const std::string body = "snapshot body\n\x01\xff";
  // The key is the MD5 of the file's content. It is computed once from the literal and once from
  // the file, so the two helpers have to agree as well.
  EXPECT_EQ(parts[0].content, MD5Helper::GetMd5(std::string_view(body)));
  EXPECT_EQ(parts[0].content, MD5Helper::GetFileMd5(snapshot.string()));
  EXPECT_EQ(parts[1].content, "kyr");
  EXPECT_EQ(parts[2].content, "-3");
  EXPECT_EQ(parts[3].content, R"({"model":"Bench Rig","name":"dev \"box\""})");
  // Covers each part but the last, which is the file. Writing i + 1 < size avoids the unsigned
  // wrap that size - 1 would give for an empty list.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    EXPECT_EQ(parts[i].fileName, "") << parts[i].name;
    EXPECT_EQ(parts[i].contentType, "") << parts[i].name;
  }
  const Part& file = parts.back();
  EXPECT_EQ(file.fileName, "lua_1.txt");
  EXPECT_EQ(file.contentType, "text/plain");
  EXPECT_EQ(file.content, body);
  EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(LuaSnapshotHelperTest, AMissingFileSendsNothingAndLogsNothing) {
  Configure(server.Base());
  LuaSnapshotHelper::UploadFile(1, (m_dir / "snapshots" / "absent.txt").string(), "n", "d");
  LuaSnapshotHelper::UploadFile(1, (m_dir / "snapshots").string(), "", "");  // a folder is no file
  // The check for a file happens inside the call, so nothing is pending even before a frame has
  // run.
  EXPECT_EQ(LuaSnapshotHelper::PendingCount(), 0u);
  // Extra frames give a request sent by mistake the chance to arrive before the list is checked.
  Step(5);
  EXPECT_TRUE(server.Forms().empty());
  EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(LuaSnapshotHelperTest, ARefusedConnectionIsLoggedWithTheErrorText) {
  RefusingPort refusing;
  Configure(refusing.Base());
  LuaSnapshotHelper::UploadFile(1, snapshot.string(), "", "");
  WaitForUploads();
  // Comparing the whole list also proves that the failure is logged once.
  EXPECT_EQ(m_log.Messages(LogType::Error),
            std::vector<std::string>{"上传失败:Cannot connect to destination host"});
}

TEST_F(LuaSnapshotHelperTest, WithoutAConfiguredServiceEachUploadLogsOneErrorAndSendsNothing) {
  // A different service points at the working server. If its address were used as a fallback, the
  // upload would show up in Forms().
  WriteConfig(R"("WebServiceBase": ")" + server.Base() + "\"");
  EXPECT_EQ(LuaSnapshotHelper::URL(), "");
  LuaSnapshotHelper::UploadFile(1, snapshot.string(), "", "");
  EXPECT_EQ(LuaSnapshotHelper::PendingCount(), 0u);
  Step(5);
  EXPECT_TRUE(server.Forms().empty());
  EXPECT_EQ(m_log.Messages(LogType::Error),
            std::vector<std::string>{"上传失败:SnapshotServiceBase is not configured"});
}

TEST_F(LuaSnapshotHelperTest, TheServiceBaseOverrideAppliesAndTheAddressIsTakenOnce) {
  // Leaves the service addresses empty, so the address read below can come from nothing but the
  // override.
  WriteConfig("");
  ASSERT_EQ(HotFixConfig::OverrideBaseAddresses(server.Base()), "");
  // This call is what takes the address. Without it the second override would already be in force
  // when the upload first asks for one.
  EXPECT_EQ(LuaSnapshotHelper::URL(), server.Base() + "/");
  // Later changes do not reach an address already taken.
  ASSERT_EQ(HotFixConfig::OverrideBaseAddresses("http://10.255.255.1:9"), "");
  LuaSnapshotHelper::UploadFile(2, snapshot.string(), "", "");
  WaitForUploads();
  EXPECT_EQ(server.Forms().size(), 1u);
  EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST(SnapshotServiceBaseConfig, ReadFromTheServiceAddressesAndChecked) {
  EXPECT_EQ(ConfigData{}.ServiceAddresses.SnapshotServiceBase, "");
  auto config = ConfigData::FromJson(R"({"ServiceAddresses": {"SnapshotServiceBase": "https://snap.dev//"}})");
  ASSERT_TRUE(config);
  // Both trailing slashes are trimmed on reading; URL() puts a single one back when the address is
  // used.
  EXPECT_EQ(config->ServiceAddresses.SnapshotServiceBase, "https://snap.dev");
  std::string error;
  // An unsupported scheme makes the whole parse fail, and the error names the full path of the
  // field.
  EXPECT_FALSE(ConfigData::FromJson(R"({"ServiceAddresses": {"SnapshotServiceBase": "ftp://snap"}})", &error));
  EXPECT_NE(error.find("ServiceAddresses.SnapshotServiceBase"), std::string::npos) << error;
}

}  // namespace

namespace {

// The upload's gates: store builds and plain-text addresses off this machine
// send nothing; error answers are logged.
class LuaSnapshotGateTest : public LuaSnapshotHelperTest {
 protected:
  // Unlike Configure, which fixes the release to TEST, this lets a test choose the release and the
  // address together.
  void WriteRelease(const std::string& release, const std::string& base) {
    WriteFile(std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources" / "config.json",
              R"({"Release": ")" + release + R"(", "ServiceAddresses": {"SnapshotServiceBase": ")" + base + "\"}}");
    ConfigData::Reset();
  }
};

TEST(SnapshotAddress, HttpsAnywhereAndPlainHttpOnlyOnLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The decision rests on the parsed host, not on how the text begins. User information before "@"
  // is dropped, so one such address is left with a loopback host and another with no host at all.
  // A name that merely starts with a loopback address is still a remote name, and an octet of 256
  // makes no valid address. The scheme is compared without regard to case.
  const Case cases[] = {
      {"https://snap.example.com/", true},
      {"HTTPS://snap.example.com:8443/", true},
      {"http://127.0.0.1:8088/", true},
      {"http://127.9.8.7/", true},
      {"http://localhost:9/", true},
      {"http://[::1]:9/", true},
      {"http://user@127.0.0.1/", true},
      {"http://snap.example.com/", false},
      {"http://10.0.0.1/", false},
      {"http://127.0.0.1.evil.com/", false},
      {"http://evil.com@/", false},
      {"http://localhost.evil.com/", false},
      {"http://128.0.0.1/", false},
      {"http://127.0.0.256/", false},
      {"ftp://127.0.0.1/", false},
      {"https://", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LuaSnapshotHelper::IsAllowedAddress(c.url), c.allowed) << c.url;
}

TEST_F(LuaSnapshotGateTest, AReleaseBuildSendsNothingAndWarnsOnce) {
  // The server's loopback address would pass the address check, so the release value is what stops
  // this upload.
  WriteRelease("RELEASE", server.Base());
  LuaSnapshotHelper::UploadFile(1, snapshot.string(), "n", "");
  EXPECT_EQ(LuaSnapshotHelper::PendingCount(), 0u);
  Step(5);
  EXPECT_TRUE(server.Forms().empty());
  EXPECT_EQ(m_log.Count(LogType::Warning), 1u);
  EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(LuaSnapshotGateTest, APlainAddressOffLoopbackSendsNothingWithOneError) {
  WriteRelease("TEST", "http://10.255.255.1:9");
  LuaSnapshotHelper::UploadFile(1, snapshot.string(), "", "");
  // The address is refused before a request is created, so this test does not depend on any
  // network.
  EXPECT_EQ(LuaSnapshotHelper::PendingCount(), 0u);
  EXPECT_EQ(m_log.Messages(LogType::Error),
            std::vector<std::string>{
                "上传失败:SnapshotServiceBase must be an https:// address unless its host is a loopback one"});
}

TEST_F(LuaSnapshotGateTest, AnHttpsAddressIsSentTo) {
  RefusingPort refusing;
  // The base has two colons, one after the scheme and one before the port. rfind takes the last,
  // and + 1 skips it: a base ending in ":5000" yields "5000".
  WriteRelease("INNER", "https://127.0.0.1:" + refusing.Base().substr(refusing.Base().rfind(':') + 1));
  LuaSnapshotHelper::UploadFile(1, snapshot.string(), "", "");
  EXPECT_EQ(LuaSnapshotHelper::PendingCount(), 1u) << "the request went out";
  WaitForUploads();
  // The connection error shows that the upload got past both gates and tried to connect.
  EXPECT_EQ(m_log.Messages(LogType::Error),
            std::vector<std::string>{"上传失败:Cannot connect to destination host"});
}

TEST_F(LuaSnapshotGateTest, AnErrorStatusIsLoggedWithItsError) {
  testing_support::TestHttpServer failing;
  failing.Serve("/upload", 500, "broken", "text/plain");
  WriteRelease("TEST", failing.Base());
  LuaSnapshotHelper::UploadFile(1, snapshot.string(), "", "");
  WaitForUploads();
  // One hit means that an error status is not retried.
  EXPECT_EQ(failing.Hits("/upload"), 1);
  const auto errors = m_log.Messages(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // Only the start is compared: the message opens with the status line, and what follows is left
  // open.
  EXPECT_TRUE(errors[0].starts_with("上传失败:HTTP/1.1 500")) << errors[0];
}

}  // namespace
