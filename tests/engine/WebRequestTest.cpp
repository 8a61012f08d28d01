#include "engine/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/EngineFixture.h"
#include "common/PngBytes.h"
#include "common/TestHttpServer.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Texture2D.h"

namespace {

using testing_support::TestHttpServer;

// The engine's frames drive the client's queue: no manual dispatch here.
class WebRequestTest : public testing_support::EngineTest {
 protected:
  void Wait(engine::WebRequest& request) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request.IsDone());
  }
  TestHttpServer server;
};

TEST_F(WebRequestTest, PolledGetAnswersWithStatusAndBody) {
  server.Serve("/info", 200, "{\"code\":1}");
  server.Serve("/empty", 204, "");
  auto request = engine::WebRequest::Get(server.Url("/info"));
  request->SetTimeout(5);
  request->SendWebRequest();
  EXPECT_FALSE(request->IsDone());
  Wait(*request);
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Text(), "{\"code\":1}");
  EXPECT_EQ(request->DownloadProgress(), 1.0f);
  EXPECT_TRUE(engine::GameObject::Find("HttpDispatcher"));

  // Any status is an answer, not an error.
  auto empty = engine::WebRequest::Get(server.Url("/empty"));
  empty->SendWebRequest();
  Wait(*empty);
  EXPECT_EQ(empty->Error(), "");
  EXPECT_EQ(empty->ResponseCode(), 204);
}

TEST_F(WebRequestTest, TimeOutAndUnreachableHostAreErrorTexts) {
  server.ServeLate("/slow", 5000, 200, "late");
  auto slow = engine::WebRequest::Get(server.Url("/slow"));
  slow->SetTimeout(1);
  slow->SendWebRequest();
  Wait(*slow);
  EXPECT_EQ(slow->Error(), "Request timeout");
  EXPECT_EQ(slow->ResponseCode(), 0);

  std::string deadUrl;
  {
    TestHttpServer gone;
    deadUrl = gone.Url("/x");
  }
  auto refused = engine::WebRequest::Get(deadUrl);
  refused->SendWebRequest();
  Wait(*refused);
  EXPECT_EQ(refused->Error(), "Cannot connect to destination host");
}

TEST_F(WebRequestTest, ReadsFileAddresses) {
  const auto file = m_dir / "local file.txt";
  std::ofstream(file) << "local text";
  // File addresses are percent-encoded, as FileHelper::GetFullPath writes them.
  auto request = engine::WebRequest::Get("file://" + (m_dir / "local%20file.txt").string());
  request->SendWebRequest();
  Wait(*request);
  EXPECT_EQ(request->Error(), "") << request->Url();
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Text(), "local text");

  auto missing = engine::WebRequest::Get("file://" + (m_dir / "nope.txt").string());
  missing->SendWebRequest();
  Wait(*missing);
  EXPECT_EQ(missing->Error(), "Cannot read file");
}

TEST_F(WebRequestTest, DisposeAbortsARequestInFlight) {
  server.ServeLate("/slow", 3000, 200, "late");
  auto request = engine::WebRequest::Get(server.Url("/slow"));
  request->SendWebRequest();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  request->Dispose();
  EXPECT_FALSE(request->IsDone());  // nothing held any more
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (engine::HttpClient::ActiveCount() > 0 && std::chrono::steady_clock::now() < until) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(engine::HttpClient::ActiveCount(), 0u);
}

// The result kind keeps an error status apart from success and from no answer.
TEST_F(WebRequestTest, ResultKindsAndTheStatusErrorText) {
  server.Serve("/ok", 200, "fine");
  server.Serve("/gone", 404, "gone");
  server.Serve("/broken", 503, "down");
  std::string deadUrl;
  {
    TestHttpServer gone;
    deadUrl = gone.Url("/x");
  }
  struct Case {
    std::string url;
    engine::WebRequestResult result;
    std::string error;
  };
  const Case cases[] = {
      {server.Url("/ok"), engine::WebRequestResult::Success, ""},
      {server.Url("/gone"), engine::WebRequestResult::ProtocolError, "HTTP/1.1 404 Not Found"},
      {server.Url("/broken"), engine::WebRequestResult::ProtocolError, "HTTP/1.1 503 Service Unavailable"},
      {deadUrl, engine::WebRequestResult::ConnectionError, "Cannot connect to destination host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = engine::WebRequest::Get(c.url);
    EXPECT_EQ(request->Result(), engine::WebRequestResult::InProgress);
    request->SendWebRequest();
    Wait(*request);
    EXPECT_EQ(request->Result(), c.result);
    EXPECT_EQ(request->Error(), c.error);
  }
}

TEST_F(WebRequestTest, ARawPostSendsItsBytesAndHeaders) {
  server.Handle("/json", [](const TestHttpServer::Request& r) {
    return TestHttpServer::Response{201, "got " + r.body, "application/json", {}};
  });
  auto request = engine::WebRequest::Post(server.Url("/json"), "{\"a\":\"é\"}");
  request->SetRequestHeader("Content-Type", "application/json");
  request->SetRequestHeader("X-Extra", "1");
  request->SendWebRequest();
  Wait(*request);
  EXPECT_EQ(request->Result(), engine::WebRequestResult::Success);
  EXPECT_EQ(request->Text(), "got {\"a\":\"é\"}");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].Header("X-Extra"), "1");
  EXPECT_EQ(requests[0].body, "{\"a\":\"é\"}");
}

class WebRequestFileTest : public WebRequestTest {
 protected:
  std::string Read() const {
    std::ifstream in(target);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  size_t FilesBeside() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(target.parent_path())) ++n;
    return n;
  }
  std::filesystem::path target = m_dir / "dl" / "file.bin";
};

// The target changes only after a success status; nothing else stays beside it.
TEST_F(WebRequestFileTest, TheFileHandlerReplacesTheTargetOnlyAfterASuccess) {
  server.Serve("/file", 200, std::string(100000, 'n'));
  server.Serve("/missing", 404, "not this");
  std::filesystem::create_directories(target.parent_path());
  std::ofstream(target) << "old";

  auto missing = engine::WebRequest::Get(server.Url("/missing"));
  missing->SetDownloadFile(target.string());
  missing->SendWebRequest();
  Wait(*missing);
  EXPECT_EQ(missing->Result(), engine::WebRequestResult::ProtocolError);
  EXPECT_EQ(Read(), "old");
  EXPECT_EQ(FilesBeside(), 1u);

  auto file = engine::WebRequest::Get(server.Url("/file"));
  file->SetDownloadFile(target.string());
  file->SendWebRequest();
  Wait(*file);
  EXPECT_EQ(file->Result(), engine::WebRequestResult::Success);
  EXPECT_EQ(Read(), std::string(100000, 'n'));
  EXPECT_EQ(FilesBeside(), 1u);
}

TEST_F(WebRequestFileTest, AnAbortedOrDroppedDownloadLeavesNoFile) {
  server.ServeStall("/stall", std::string(50000, 's'), 20000);
  for (const bool dispose : {false, true}) {
    SCOPED_TRACE(dispose ? "disposed" : "aborted");
    auto request = engine::WebRequest::Get(server.Url("/stall"));
    request->SetDownloadFile(target.string());
    request->SendWebRequest();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request->DownloadProgress() <= 0.0f && std::chrono::steady_clock::now() < until) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (dispose) {
      request->Dispose();
    } else {
      request->Abort();
      Wait(*request);
      EXPECT_EQ(request->Result(), engine::WebRequestResult::ConnectionError);
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(FilesBeside(), 0u);
  }
  server.ReleaseStalls();
}

TEST_F(WebRequestTest, TheTextureHandlerDecodesASuccessOnly) {
  const auto png = testing_support::SolidPng(5, 4);
  server.Serve("/t.png", 200, std::string(png.begin(), png.end()), "image/png");
  server.Serve("/err.png", 500, std::string(png.begin(), png.end()), "image/png");
  server.Serve("/junk.png", 200, "<html>");
  auto ok = engine::WebRequest::Get(server.Url("/t.png"));
  auto err = engine::WebRequest::Get(server.Url("/err.png"));
  auto junk = engine::WebRequest::Get(server.Url("/junk.png"));
  for (auto* r : {ok.get(), err.get(), junk.get()}) {
    r->SetDownloadTexture();
    r->SendWebRequest();
  }
  for (auto* r : {ok.get(), err.get(), junk.get()}) Wait(*r);
  ASSERT_NE(ok->Texture(), nullptr);
  EXPECT_EQ(ok->Texture()->width(), 5);
  EXPECT_EQ(ok->Texture()->height(), 4);
  EXPECT_EQ(err->Texture(), nullptr);
  EXPECT_EQ(junk->Texture(), nullptr);
}

}  // namespace
