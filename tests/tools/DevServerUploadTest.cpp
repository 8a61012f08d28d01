// The dev server's snapshot upload route: a form POSTed to ".../upload" is
// answered 200 and its part names reach the request log in order.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "tools/DevServer.h"

namespace {

TEST(DevServerUpload, AFormIsAnsweredAndItsPartNamesAreLoggedInOrder) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "root");
  std::ostringstream log;
  devserver::Options options;
  options.root = dir.Path() / "root";
  options.log = &log;
  devserver::DevServer server(options);
  server.Start();
  httplib::Client client("127.0.0.1", server.Port());
  const httplib::MultipartFormDataItems items = {
      {"key", "0123", "", ""}, {"project", "kyr", "", ""}, {"type", "1", "", ""},
      {"data", "{}", "", ""},  {"file", "body", "lua_1.txt", "text/plain"},
  };
  auto result = client.Post("/upload", items);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(client.Post("/svc/upload", items)->status, 200);
  server.Stop();
  const std::vector<devserver::RequestRecord> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].parts, (std::vector<std::string>{"key", "project", "type", "data", "file"}));
  EXPECT_NE(log.str().find("cobalt-devserver: POST /upload parts key,project,type,data,file -> 200"),
            std::string::npos)
      << log.str();
}

}  // namespace
