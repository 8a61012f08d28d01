#include "engine/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "common/EngineFixture.h"
#include "common/TestHttpServer.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"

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

}  // namespace
