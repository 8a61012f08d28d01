// The development content server on 127.0.0.1: files and ranges, the web
// documents, the fault injection and a bounded stop.
#include "tools/DevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <latch>
#include <mutex>
#include <random>
#include <vector>

#include <fmt/format.h>

#include "common/TempDir.h"

namespace {
namespace dev_server_test {

namespace fs = std::filesystem;
using devserver::DevServer;
using devserver::Fault;
using devserver::FaultKind;

devserver::Options Options(const fs::path& root, int port = 0) {
  devserver::Options options;
  options.root = root;
  options.port = port;
  return options;
}

std::string Bytes(size_t size) {
  std::mt19937 rng(11);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xff);
  return out;
}

class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    body = Bytes(200000);
    Write("TEST/android/patch/lua/big.bundle", body);
    Write("client-api/version/info.json", R"({"code": 1, "data": {"hotFix": {"url": "{{base}}/TEST/android/"}}})");
    Write("client-api/maintain_data.json", R"({"code": 1, "data": {"title": "t"}})");
    server = std::make_unique<DevServer>(Options(dir / "root"));
    server->Start();
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    client->set_read_timeout(10, 0);
  }

  void Write(const std::string& relative, const std::string& bytes) {
    const fs::path file = dir / "root" / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }

  httplib::Result Get(const std::string& path, const std::string& range = {}) {
    httplib::Headers headers;
    if (!range.empty()) headers.emplace("Range", range);
    return client->Get(path.c_str(), headers);
  }

  // Body bytes that arrived before the answer ended or broke off.
  std::string Received(const std::string& path, bool* complete) {
    std::string got;
    auto result = client->Get(path.c_str(), [&](const char* data, size_t length) {
      got.append(data, length);
      return true;
    });
    *complete = result && result->status == 200 && got.size() == body.size();
    return got;
  }

  testing_support::TempDir dir;
  std::string body;
  std::unique_ptr<DevServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(DevServerTest, FilesAnswerRangesAsTheDownloadsAskForThem) {
  const std::string path = "/TEST/android/patch/lua/big.bundle";
  const std::string size = std::to_string(body.size());
  struct Case {
    std::string range;
    int status;
    size_t first, length;
    std::string contentRange;
  } cases[] = {
      {"", 200, 0, body.size(), ""},
      {"bytes=0-", 206, 0, body.size(), "bytes 0-199999/" + size},
      {"bytes=150000-", 206, 150000, 50000, "bytes 150000-199999/" + size},
      {"bytes=10-19", 206, 10, 10, "bytes 10-19/" + size},
      {"bytes=199990-300000", 206, 199990, 10, "bytes 199990-199999/" + size},  // end past the file
      {"bytes=-5", 206, 199995, 5, "bytes 199995-199999/" + size},
      {"bytes=200000-", 416, 0, 0, "bytes */" + size},  // the temporary file is already whole
      {"bytes=0-1,5-6", 200, 0, body.size(), ""},       // several ranges: the whole file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    auto r = Get(path, c.range);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->get_header_value("Content-Range"), c.contentRange);
    EXPECT_TRUE(r->body == body.substr(c.first, c.length)) << r->body.size() << " bytes";
  }
}

TEST_F(DevServerTest, OnlyFilesBelowTheRootAreServed) {
  std::ofstream(dir / "secret.txt") << "outside";
  for (const char* path : {"/TEST/android/patch/lua/missing.bundle", "/TEST/android/patch", "/", "/../secret.txt",
                           "/TEST/../../secret.txt", "/%2e%2e/secret.txt", "/TEST\\..\\..\\secret.txt"}) {
    SCOPED_TRACE(path);
    auto r = Get(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->body.find("outside"), std::string::npos);
  }
}

// Request paths are percent-decoded once, segment by segment, as the client
// encodes its names; a decoded path still cannot leave the root.
TEST_F(DevServerTest, RequestPathsAreDecodedOnceAndStayBelowTheRoot) {
  client->set_url_encode(false);  // the paths below go out exactly as written
  std::ofstream(dir / "secret.txt") << "outside";
  Write("odd dir/a b#c?d%41e+f&'\"\xC3\xA9\xF0\x9F\x9A\xA2.bin", "special");
  Write("odd dir/a bAe.bin", "decoded twice");
  Write("plus/a+b.txt", "plus");
  Write("plus/a b.txt", "space");
  Write("u/pA.txt", "not this one");
  struct Case {
    const char* path;
    int status;
    const char* body;
  } cases[] = {
      {"/odd%20dir/a%20b%23c%3Fd%2541e%2Bf%26%27%22%C3%A9%F0%9F%9A%A2.bin", 200, "special"},
      {"/odd%20dir/a%20b%41e.bin", 200, "decoded twice"},  // "%41" is "A", once
      {"/plus/a+b.txt", 200, "plus"},                      // "+" is no space in a path
      {"/plus/a%2Bb.txt", 200, "plus"},
      {"/plus/a%20b.txt", 200, "space"},
      {"/u/p%u0041.txt", 400, nullptr},  // not an escape
      {"/u/p%4.txt", 400, nullptr},
      {"/u/p%G1.txt", 400, nullptr},
      {"/%2e%2e/secret.txt", 404, nullptr},
      {"/plus/%2E%2E/%2E%2E/secret.txt", 404, nullptr},
      {"/plus%2F..%2F..%2Fsecret.txt", 404, nullptr},  // an encoded "/" joins no segments
      {"/plus%2Fa+b.txt", 404, nullptr},
      {"/plus/..%5C..%5Csecret.txt", 404, nullptr},
      {"/plus/a+b.txt%00.png", 404, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = Get(c.path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    if (c.body) {
      EXPECT_EQ(r->body, c.body);
    }
    EXPECT_EQ(r->body.find("outside"), std::string::npos);
  }
  // Faults and the request log see the decoded path.
  server->AddFault(Fault{FaultKind::NotFound, "/plus/a b.txt", 0, 0, 1});
  EXPECT_EQ(Get("/plus/a%20b.txt")->status, 404);
  EXPECT_EQ(server->Requests().back().path, "/plus/a b.txt");
  EXPECT_EQ(server->Requests().back().fault, "404");
  EXPECT_EQ(server->Hits("/odd dir/*"), 2);
}

TEST_F(DevServerTest, WebDocumentsNameTheServerAndContentGoesOutAsItIs) {
  const std::string base = server->Base();
  auto info = Get("/client-api/version/info?platform=android&version=9.0&kingdom=0&language=en");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->status, 200);
  EXPECT_EQ(info->body, R"({"code": 1, "data": {"hotFix": {"url": ")" + base + R"(/TEST/android/"}}})");
  EXPECT_EQ(info->get_header_value("Content-Type"), "application/json");
  auto notice = Get("/client-api/maintain_data?kingdom=0&language=en");
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->body, R"({"code": 1, "data": {"title": "t"}})");

  // Without a file the web-base document names this server; a file wins.
  auto web1 = Get("/TEST/WebUrl/Web1.txt");
  ASSERT_TRUE(web1);
  EXPECT_EQ(web1->status, 200);
  EXPECT_EQ(web1->body, base);
  Write("TEST/WebUrl/Web2.txt", "{{base}}/svc\n");
  EXPECT_EQ(Get("/TEST/WebUrl/Web2.txt")->body, base + "/svc\n");
  EXPECT_EQ(Get("/TEST/WebUrl/Other.txt")->status, 404);

  // A web base below a path reads the documents below that path.
  Write("svc/client-api/version/info.json", "{\"code\": 2}");
  EXPECT_EQ(Get("/svc/client-api/version/info?x=1")->body, "{\"code\": 2}");
  fs::remove(dir / "root/client-api/maintain_data.json");
  EXPECT_EQ(Get("/client-api/maintain_data")->status, 404);

  // Signed content must stay byte for byte, "{{base}}" included.
  Write("TEST/android/patch/patch_9.0_1_2", "{{base}}");
  EXPECT_EQ(Get("/TEST/android/patch/patch_9.0_1_2")->body, "{{base}}");
}

TEST(DevServerVars, VariablesAreFilledInWhereTheBaseIs) {
  testing_support::TempDir dir;
  const auto write = [&](const std::string& relative, const std::string& text) {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative, std::ios::binary) << text;
  };
  write("client-api/version/info.json", R"({"ws_rtm_ip": ["{{chat_gate}}"], "base": "{{base}}", "x": "{{other}}"})");
  write("TEST/WebUrl/Web1.txt", "{{chat_gate}}");
  write("TEST/android/patch/file", "{{chat_gate}}");
  devserver::Options options = Options(dir.Path());
  options.vars = {{"chat_gate", "127.0.0.1:13321"}};
  DevServer server(options);
  server.Start();
  httplib::Client client("127.0.0.1", server.Port());
  EXPECT_EQ(client.Get("/client-api/version/info")->body,
            R"({"ws_rtm_ip": ["127.0.0.1:13321"], "base": ")" + server.Base() + R"(", "x": "{{other}}"})");
  EXPECT_EQ(client.Get("/TEST/WebUrl/Web1.txt")->body, "127.0.0.1:13321");
  // Content stays byte for byte.
  EXPECT_EQ(client.Get("/TEST/android/patch/file")->body, "{{chat_gate}}");
}

TEST_F(DevServerTest, DropCutsTheBodyAndTheNextAttemptResumes) {
  server->AddFault(Fault{FaultKind::Drop, "/TEST/android/patch/*", 70000, 0, 1});
  bool complete = true;
  const std::string first = Received("/TEST/android/patch/lua/big.bundle", &complete);
  EXPECT_FALSE(complete);
  EXPECT_EQ(first, body.substr(0, 70000));
  // The fault was for one request: the resume gets the rest.
  auto rest = Get("/TEST/android/patch/lua/big.bundle", "bytes=70000-");
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->status, 206);
  EXPECT_TRUE(first + rest->body == body);
  const auto log = server->Requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].fault, "drop");
  EXPECT_EQ(log[1].fault, "");
  EXPECT_EQ(log[1].range, "bytes=70000-");
  EXPECT_EQ(log[1].status, 206);
}

TEST_F(DevServerTest, WrongBytesKeepTheLengthAndSpoilTheRest) {
  server->AddFault(Fault{FaultKind::WrongBytes, "*.bundle", 100, 0, 0});
  auto r = Get("/TEST/android/patch/lua/big.bundle");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  ASSERT_EQ(r->body.size(), body.size());
  EXPECT_EQ(r->body.substr(0, 100), body.substr(0, 100));
  for (size_t i = 100; i < body.size(); i += 9973) {
    EXPECT_EQ(static_cast<unsigned char>(r->body[i]), static_cast<unsigned char>(~body[i]) & 0xff) << i;
  }
  // Every request, as times is 0; counted on the answer's own bytes.
  auto ranged = Get("/TEST/android/patch/lua/big.bundle", "bytes=50-249");
  ASSERT_TRUE(ranged);
  EXPECT_EQ(ranged->body.substr(0, 100), body.substr(50, 100));
  EXPECT_NE(ranged->body.substr(100), body.substr(150, 100));
}

TEST_F(DevServerTest, NotFoundHidesExistingFilesForAsManyRequestsAsAsked) {
  server->AddFault(Fault{FaultKind::NotFound, "/client-api/version/info", 0, 0, 2});
  EXPECT_EQ(Get("/client-api/version/info?a=1")->status, 404);
  EXPECT_EQ(Get("/client-api/version/info?a=2")->status, 404);
  EXPECT_EQ(Get("/client-api/version/info?a=3")->status, 200);
  EXPECT_EQ(server->Hits("/client-api/*"), 3);
  server->AddFault(Fault{FaultKind::NotFound, "*", 0, 0, 0});
  EXPECT_EQ(Get("/TEST/android/patch/lua/big.bundle")->status, 404);
  server->ClearFaults();
  EXPECT_EQ(Get("/TEST/android/patch/lua/big.bundle")->status, 200);
}

TEST_F(DevServerTest, StallPausesMidBodyThenSendsTheRest) {
  server->AddFault(Fault{FaultKind::Stall, "*big*", 1000, 300, 1});
  const auto start = std::chrono::steady_clock::now();
  auto r = Get("/TEST/android/patch/lua/big.bundle");
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->body == body);
  EXPECT_GE(took, std::chrono::milliseconds(300));
}

TEST_F(DevServerTest, StopEndsAStallThatWouldLastForeverWithinBounds) {
  server->AddFault(Fault{FaultKind::Stall, "*", 1000, 0, 0});
  auto pending = std::async(std::launch::async, [this] {
    httplib::Client other("127.0.0.1", server->Port());
    other.set_read_timeout(30, 0);
    std::string got;
    auto result = other.Get("/TEST/android/patch/lua/big.bundle", [&](const char* data, size_t length) {
      got.append(data, length);
      return true;
    });
    return std::make_pair(static_cast<bool>(result), got.size());
  });
  // An idle kept-alive connection must not hold the stop up either.
  ASSERT_TRUE(Get("/TEST/WebUrl/Web1.txt"));
  while (server->Hits("*big*") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  server->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  ASSERT_EQ(pending.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const auto [ok, received] = pending.get();
  EXPECT_FALSE(ok);
  EXPECT_EQ(received, 1000u);
  EXPECT_FALSE(server->Running());
}

// An answer goes out in more than one write (headers, then the body): with
// the small writes held back for the peer's delayed acknowledgement, every
// request after the first on a connection would wait about 40 ms.
TEST_F(DevServerTest, AKeptAliveConnectionAnswersEveryRequestAtOnce) {
  client->set_keep_alive(true);
  ASSERT_TRUE(Get("/TEST/WebUrl/Web1.txt"));
  constexpr int kRequests = 10;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRequests; ++i) {
    auto r = Get("/client-api/version/info");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LT(took.count(), 100) << kRequests << " requests on one connection";
  EXPECT_EQ(server->Hits("*"), kRequests + 1);
}

// A hot update as each client of a crowd makes it: the two web-service
// queries, the web base and a few bundles (about 90 KB), on one kept-alive
// connection that then stays open while the client plays on. The worker pool
// must not be held by such open connections while the others queue: before,
// every client past the pool's size waited a keep-alive time-out or more.
TEST_F(DevServerTest, FiftyKeptAliveClientsAreEachServedAboutAsFastAsOneAlone) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 6; ++i) {
    files.emplace_back(fmt::format("/TEST/android/patch/lua/update{}.bundle", i), body.substr(i * 15000, 15000));
    Write(files.back().first.substr(1), files.back().second);
  }
  // One client's update; false when an answer is missing or wrong.
  const auto update = [&](httplib::Client& c) {
    for (const char* path : {"/client-api/version/info", "/client-api/maintain_data", "/TEST/WebUrl/Web1.txt"}) {
      auto r = c.Get(path);
      if (!r || r->status != 200) return false;
    }
    for (const auto& [path, bytes] : files) {
      auto r = c.Get(path.c_str());
      if (!r || r->status != 200 || r->body != bytes) return false;
    }
    return true;
  };
  const auto newClient = [this] {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    c->set_keep_alive(true);
    c->set_read_timeout(20, 0);
    return c;
  };
  using Clock = std::chrono::steady_clock;
  using Ms = std::chrono::duration<double, std::milli>;

  Ms lone = Ms::max();
  for (int i = 0; i < 3; ++i) {
    auto c = newClient();
    const auto start = Clock::now();
    ASSERT_TRUE(update(*c));
    lone = std::min(lone, Ms(Clock::now() - start));
  }

  constexpr int kClients = 50;
  std::latch go(kClients);
  std::mutex mutex;
  std::condition_variable allDone;
  int done = 0;
  std::vector<std::future<std::pair<bool, Ms>>> crowd;
  for (int i = 0; i < kClients; ++i) {
    crowd.push_back(std::async(std::launch::async, [&] {
      auto c = newClient();
      go.arrive_and_wait();
      const auto start = Clock::now();
      const bool ok = update(*c);
      const Ms took = Clock::now() - start;
      // The connection stays open until every client has its update.
      std::unique_lock lock(mutex);
      ++done;
      allDone.notify_all();
      allDone.wait_for(lock, std::chrono::seconds(30), [&] { return done == kClients; });
      return std::make_pair(ok, took);
    }));
  }
  std::vector<double> took;
  for (auto& one : crowd) {
    ASSERT_EQ(one.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const auto [ok, ms] = one.get();
    EXPECT_TRUE(ok);
    took.push_back(ms.count());
  }
  std::sort(took.begin(), took.end());
  // A few times a lone client, with a floor for a loaded machine that is still
  // well below the one-second keep-alive time-out a queued client waited.
  const double bound = std::max(10 * lone.count(), 600.0);
  EXPECT_LT(took.back(), bound) << "a lone client took " << lone.count() << " ms; the crowd's median "
                                << took[kClients / 2] << " ms, slowest " << took.back() << " ms";
}

TEST(DevServerFault, SpecsAndPatterns) {
  struct Case {
    const char* text;
    bool ok;
    FaultKind kind;
    const char* pattern;
    uint64_t bytes;
    int ms, times;
  } cases[] = {
      {"drop:/TEST/*:bytes=1000,times=1", true, FaultKind::Drop, "/TEST/*", 1000, 0, 1},
      {"stall:*.bundle:bytes=10,ms=250", true, FaultKind::Stall, "*.bundle", 10, 250, 0},
      {"wrong:/a", true, FaultKind::WrongBytes, "/a", 0, 0, 0},
      {"404:/client-api/version/info:times=3", true, FaultKind::NotFound, "/client-api/version/info", 0, 0, 3},
      {"drop", false, {}, "", 0, 0, 0},
      {"cut:/a", false, {}, "", 0, 0, 0},
      {"drop::bytes=1", false, {}, "", 0, 0, 0},
      {"drop:/a:bytes=x", false, {}, "", 0, 0, 0},
      {"drop:/a:times=-1", false, {}, "", 0, 0, 0},
      {"drop:/a:size=1", false, {}, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto fault = devserver::ParseFault(c.text, &error);
    ASSERT_EQ(fault.has_value(), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(fault->kind, c.kind);
    EXPECT_EQ(fault->pattern, c.pattern);
    EXPECT_EQ(fault->afterBytes, c.bytes);
    EXPECT_EQ(fault->stallMs, c.ms);
    EXPECT_EQ(fault->times, c.times);
  }

  struct Match {
    const char* pattern;
    const char* path;
    bool matches;
  } matches[] = {
      {"*", "/anything/at/all", true},
      {"/TEST/*", "/TEST/android/patch/x", true},
      {"/TEST/*", "/INNER/x", false},
      {"*.bundle", "/a/b_0123.bundle", true},
      {"*.bundle", "/a/b.bundle.sig", false},
      {"/a/*/c*", "/a/b/x/cd", true},
      {"/Web?.txt", "/Web1.txt", true},
      {"/Web?.txt", "/Web12.txt", false},
      {"/exact", "/exact", true},
      {"/exact", "/exact/more", false},
  };
  for (const Match& m : matches) {
    EXPECT_EQ(devserver::PathMatches(m.pattern, m.path), m.matches) << m.pattern << " " << m.path;
  }
}

TEST(DevServerCommandLine, OptionsAndMistakes) {
  auto ok = devserver::ParseCommandLine({"--root", "/srv", "--port", "8088", "--fault", "404:/x", "--fault",
                                         "drop:/y:bytes=5", "--quiet"});
  ASSERT_TRUE(ok.options) << ok.error;
  EXPECT_EQ(ok.options->root, "/srv");
  EXPECT_EQ(ok.options->port, 8088);
  ASSERT_EQ(ok.options->faults.size(), 2u);
  EXPECT_EQ(ok.options->faults[1].afterBytes, 5u);
  EXPECT_TRUE(ok.quiet);
  EXPECT_TRUE(devserver::ParseCommandLine({"--help"}).help);
  auto vars = devserver::ParseCommandLine({"--root", "/srv", "--var", "chat_gate=127.0.0.1:1", "--var", "e="});
  ASSERT_TRUE(vars.options) << vars.error;
  EXPECT_EQ(vars.options->vars, (std::vector<std::pair<std::string, std::string>>{{"chat_gate", "127.0.0.1:1"},
                                                                                  {"e", ""}}));
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {}, {"--port", "0"}, {"--root"}, {"--root", "/srv", "--port", "70000"}, {"--root", "/srv", "--port", "x"},
           {"--root", "/srv", "--fault", "boom"}, {"--root", "/srv", "--host", "0.0.0.0"},
           {"--root", "/srv", "--var", "novalue"}, {"--root", "/srv", "--var", "=x"},
           {"--root", "/srv", "--var", "base=x"}, {"--root", "/srv", "--var", "a-b=x"}}) {
    const auto r = devserver::ParseCommandLine(bad);
    EXPECT_FALSE(r.options);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(DevServerStart, AMissingFolderOrABusyPortIsAnError) {
  testing_support::TempDir dir;
  DevServer missing(Options(dir / "nowhere"));
  EXPECT_THROW(missing.Start(), std::runtime_error);
  DevServer first(Options(dir.Path()));
  first.Start();
  DevServer second(Options(dir.Path(), first.Port()));
  EXPECT_THROW(second.Start(), std::runtime_error);
  EXPECT_TRUE(first.Running());
}

}  // namespace dev_server_test
}  // namespace
