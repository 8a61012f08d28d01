// The demo's content network as the build packs it, served by the
// development server and read the way the client reads it: the version reply
// names the server, the manifests verify with the packaged public key, every
// listed file is where the client asks for it with the listed MD5 and size,
// and the patch's game scripts are newer than the packaged ones.
#include "tools/DevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "assets/AssetHelper.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/KyrSecure.h"
#include "core/MD5Helper.h"

namespace {

namespace fs = std::filesystem;
using namespace Lumora::GameFramework;
using Lumora::GameFramework::Security::KyrSecure;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

std::span<const uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct Entry {
  std::string subPath, name, ext, code;
  uint32_t size;
};

class DemoContentNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    devserver::Options options;
    options.root = COBALT_DEMO_CONTENTNET;
    server = std::make_unique<devserver::DevServer>(options);
    server->Start();
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
  }

  std::string Get(const std::string& path, int expectStatus = 200) {
    auto r = client->Get(path.c_str());
    EXPECT_TRUE(r) << path;
    if (!r) return {};
    EXPECT_EQ(r->status, expectStatus) << path;
    return r->body;
  }

  // The manifest of the group below the hot-update path, checked against the
  // packaged key, and the files it lists, each fetched and checked.
  std::vector<Entry> CheckGroup(const std::string& hotFixPath, const std::string& group, int resVersion) {
    const nlohmann::json config = nlohmann::json::parse(ReadText(fs::path(COBALT_DEMO_PACKAGED) / "Resources/config.json"));
    const std::string name = AssetHelper::GetVersionManifestName(
        group, config.at("Version").get<std::string>(), std::stoi(config.at("VersionCode").get<std::string>()),
        resVersion);
    const std::string manifest = Get(hotFixPath + group + "/" + name);
    const std::string signature = Get(hotFixPath + group + "/" + HotUpdateManifestSignature::GetSignatureFileName(name));
    const auto keyConfig = HotUpdateManifestSignature::ParseConfig(
        ReadText(fs::path(COBALT_DEMO_PACKAGED) / "Resources/KyrSecurity/HotUpdateManifestPublicKey.txt"));
    EXPECT_TRUE(keyConfig.required);
    EXPECT_TRUE(keyConfig.publicKey.has_value());
    if (keyConfig.publicKey) {
      EXPECT_TRUE(KyrSecure::Initialize());
      EXPECT_TRUE(KyrSecure::VerifyEd25519(AsBytes(manifest), AsBytes(signature), *keyConfig.publicKey)) << name;
    }
    std::vector<Entry> entries;
    const auto handler = [&](std::string_view subPath, std::string_view fileName, std::string_view ext,
                             std::string_view code, uint32_t size, uint8_t, const auto&, AssetMark) {
      entries.push_back({std::string(subPath), std::string(fileName), std::string(ext), std::string(code), size});
    };
    const bool parsed = group == "split" ? AssetHelper::ParseSplitVersionContent(manifest, handler, nullptr)
                                         : AssetHelper::ParseVersionContent(manifest, handler);
    EXPECT_TRUE(parsed) << name;
    for (const Entry& e : entries) {
      const std::string body = Get(hotFixPath + group + "/" + e.subPath + "/" + e.name + "_" + e.code + e.ext);
      EXPECT_EQ(MD5Helper::GetMd5(std::string_view(body)), e.code) << e.name;
      EXPECT_EQ(body.size(), e.size) << e.name;
    }
    return entries;
  }

  std::unique_ptr<devserver::DevServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(DemoContentNetwork, CarriesASignedHotUpdateWithNewerGameScripts) {
  const nlohmann::json reply =
      nlohmann::json::parse(Get("/client-api/version/info?platform=android&version=9.0&kingdom=0&language=en"));
  ASSERT_EQ(reply.at("code"), 1);
  const nlohmann::json& hotFix = reply.at("data").at("hotFix");
  const int resVersion = hotFix.at("resVersion").get<int>();
  EXPECT_GT(resVersion, 1) << "a fresh client stores 1, so the patch must be newer";
  const std::string url = hotFix.at("url").get<std::string>();
  ASSERT_TRUE(url.starts_with(server->Base() + "/") && url.ends_with("/")) << url;
  const std::string hotFixPath = url.substr(server->Base().size());
  EXPECT_EQ(Get("/TEST/WebUrl/Web1.txt"), server->Base());
  EXPECT_FALSE(Get("/client-api/maintain_data?kingdom=0&language=en").empty());

  const std::vector<Entry> patch = CheckGroup(hotFixPath, "patch", resVersion);
  const std::vector<Entry> split = CheckGroup(hotFixPath, "split", resVersion);
  EXPECT_GE(patch.size(), 2u);
  EXPECT_GE(split.size(), 2u);

  // The packaged table lists the game scripts under another MD5: the hot
  // update replaces them.
  const nlohmann::json table = nlohmann::json::parse(ReadText(fs::path(COBALT_DEMO_PACKAGED) / "Resources/version.json"));
  std::string packagedCode;
  for (const auto& data : table.at("datas")) {
    for (const auto& item : data.at("items")) {
      if (item.at("name") == "luapackage_64") packagedCode = item.at("code").get<std::string>();
    }
  }
  ASSERT_FALSE(packagedCode.empty());
  bool scriptsInPatch = false;
  for (const Entry& e : patch) {
    if (e.subPath == "lua" && e.name == "luapackage_64") {
      scriptsInPatch = true;
      EXPECT_NE(e.code, packagedCode);
    }
  }
  EXPECT_TRUE(scriptsInPatch);
}

}  // namespace
