// The signature switch resource, the check of a stored manifest against its
// ".sig" (through the real security library and through a scripted one),
// and the refresh of unsigned manifests by VersionManifestChecker.
#include <gtest/gtest.h>

#include "assets/AssetHelper.h"
#include "assets/DownloadTestSupport.h"
#include "assets/HttpMemoryGetWork.h"
#include "assets/KyrSecure.h"
#include "assets/SecurityTestSupport.h"
#include "assets/VersionManifestChecker.h"
#include "engine/Base64.h"
#include "engine/PlayerPrefs.h"

namespace {

using namespace download_testing;
using Lumora::GameFramework::Security::KyrSecure;
using security_testing::ScriptedNative;
namespace fs = std::filesystem;

std::string KeyText(size_t bytes) { return engine::Base64Encode(std::vector<uint8_t>(bytes, 0x5a)); }

TEST(ManifestKeySwitch, LinesOfTheSwitchText) {
  const std::string key32 = KeyText(32);
  ASSERT_EQ(key32.size(), 44u);
  struct Case {
    const char* what;
    std::string text;
    bool required;
    bool key;
    bool invalid;
  };
  const Case cases[] = {
      {"comment, TRUE and a key", "# signing of the hot update\nenabled = TRUE\npublicKey = " + key32 + "\n", true,
       true, false},
      {"CRLF, padding and key case", "\r\n  ENABLED=true  \r\n\tpublickey=\t" + key32 + "\r\n", true, true, false},
      {"false", "enabled = false\npublicKey = " + key32, false, false, false},
      {"no enabled line", "publicKey = " + key32, false, false, false},
      {"a line without '=' and one that starts with it", "enabled\n= true\npublicKey = " + key32, false, false, false},
      {"the later line wins", "enabled = true\nenabled = no\npublicKey = " + key32, false, false, false},
      {"the later key wins", "enabled = true\npublicKey = junk\npublicKey = " + key32, true, true, false},
      {"31 bytes", "enabled = true\npublicKey = " + KeyText(31), true, false, true},
      {"33 bytes", "enabled = true\npublicKey = " + KeyText(33), true, false, true},
      {"not Base64", "enabled = true\npublicKey = %%%not-base64%%%", true, false, true},
      {"no key", "enabled = true\n", true, false, true},
      {"a byte-order mark", "\xEF\xBB\xBF" "enabled = true\npublicKey = " + key32, true, true, false},
      {"a commented key", "enabled = true\n#publicKey = " + key32, true, false, true},
  };
  for (const auto& c : cases) {
    const auto config = HotUpdateManifestSignature::ParseConfig(c.text);
    EXPECT_EQ(config.required, c.required) << c.what;
    EXPECT_EQ(config.publicKey.has_value(), c.key) << c.what;
    EXPECT_EQ(config.invalidKey, c.invalid) << c.what;
  }
}

class ManifestSignatureTest : public DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    KyrSecure::SetKeyFile(security_testing::SharedKey().path.string());
    KyrSecure::Reset();
    keys = cobaltpack::GenerateSigningKeys();
    manifest = R"({"ui": {"main": {"ext": ".bundle", "code": "c", "size": 1}}})";
  }
  void EnableSigning(const std::string& keyText) {
    WriteResource(std::string(HotUpdateManifestSignature::kResourceName) + ".txt",
                  "# test build\nenabled = true\npublicKey = " + keyText + "\n");
    HotUpdateManifestSignature::Reset();
  }
  fs::path Stored() const { return Persistent() / AssetHelper::GetVersionManifestName("patch", 5); }
  void StorePair(const std::string& text, std::vector<uint8_t> signature) {
    WriteAll(Stored(), text);
    WriteAll(Stored().string() + ".sig", std::string(signature.begin(), signature.end()));
  }
  std::vector<uint8_t> Signed(const std::string& text) const {
    const auto sig = cobaltpack::Sign(keys.secretKey, std::vector<uint8_t>(text.begin(), text.end()));
    return {sig.begin(), sig.end()};
  }
  bool Verify() { return HotUpdateManifestSignature::VerifyStored("patch", Stored().filename().string(), 5); }

  cobaltpack::SigningKeys keys;
  std::string manifest;
};

TEST_F(ManifestSignatureTest, SigningOffTrustsEverythingWithoutReadingFiles) {
  EXPECT_FALSE(HotUpdateManifestSignature::IsRequired());
  EXPECT_FALSE(fs::exists(Stored()));
  EXPECT_TRUE(Verify());
}

TEST_F(ManifestSignatureTest, ASignedPairVerifiesAndAFlippedByteIsRefused) {
  EnableSigning(engine::Base64Encode(keys.publicKey));
  ASSERT_TRUE(HotUpdateManifestSignature::IsRequired());
  StorePair(manifest, Signed(manifest));
  EXPECT_TRUE(Verify());

  std::string flipped = manifest;
  flipped[5] ^= 0x01;
  StorePair(flipped, Signed(manifest));
  EXPECT_FALSE(Verify()) << "manifest byte flipped";

  auto signature = Signed(manifest);
  signature[10] ^= 0x80;
  StorePair(manifest, signature);
  EXPECT_FALSE(Verify()) << "signature byte flipped";

  const auto stranger = cobaltpack::GenerateSigningKeys();
  const auto foreign = cobaltpack::Sign(stranger.secretKey, std::vector<uint8_t>(manifest.begin(), manifest.end()));
  StorePair(manifest, {foreign.begin(), foreign.end()});
  EXPECT_FALSE(Verify()) << "signed by another key";
  // Refusing deletes nothing: the callers do.
  EXPECT_TRUE(fs::exists(Stored()));
}

TEST_F(ManifestSignatureTest, MissingFilesAreRefused) {
  EnableSigning(engine::Base64Encode(keys.publicKey));
  WriteAll(Stored(), manifest);
  EXPECT_FALSE(Verify()) << "no signature";
  fs::remove(Stored());
  WriteAll(Stored().string() + ".sig", std::string(64, 'x'));
  EXPECT_FALSE(Verify()) << "no manifest";
}

TEST_F(ManifestSignatureTest, SignaturesOf63And65BytesNeverReachTheLibrary) {
  EnableSigning(engine::Base64Encode(keys.publicKey));
  ScriptedNative::Install();
  ScriptedNative::result = 0;  // the library would accept anything
  for (size_t length : {63u, 65u, 0u}) {
    StorePair(manifest, std::vector<uint8_t>(length, 1));
    EXPECT_FALSE(Verify()) << length;
  }
  EXPECT_EQ(ScriptedNative::calls, 0);
  StorePair(manifest, std::vector<uint8_t>(64, 1));
  EXPECT_TRUE(Verify());
  EXPECT_EQ(ScriptedNative::calls, 1);
}

TEST_F(ManifestSignatureTest, SigningOnWithABadKeyRefusesEveryManifest) {
  for (const std::string& bad : {KeyText(31), KeyText(33), std::string("not base64!")}) {
    EnableSigning(bad);
    m_log.Clear();
    ASSERT_TRUE(HotUpdateManifestSignature::IsRequired());
    EXPECT_TRUE(m_log.Contains("热更签名已启用，但公钥配置无效；将拒绝所有热更描述文件。"));
    ScriptedNative::Install();
    StorePair(manifest, std::vector<uint8_t>(64, 1));
    EXPECT_FALSE(Verify()) << bad;
    EXPECT_EQ(ScriptedNative::calls, 0);
  }
}

TEST_F(ManifestSignatureTest, TheSwitchIsReadOncePerProcess) {
  EXPECT_FALSE(HotUpdateManifestSignature::IsRequired());
  EnableSigning(engine::Base64Encode(keys.publicKey));
  HotUpdateManifestSignature::LoadConfig();
  EXPECT_TRUE(HotUpdateManifestSignature::IsRequired());
  WriteResource(std::string(HotUpdateManifestSignature::kResourceName) + ".txt", "enabled = false\n");
  EXPECT_TRUE(HotUpdateManifestSignature::IsRequired()) << "fixed once read";
}

TEST_F(ManifestSignatureTest, DeleteStoredRemovesThePair) {
  StorePair(manifest, Signed(manifest));
  HotUpdateManifestSignature::DeleteStored("patch", 5);
  EXPECT_FALSE(fs::exists(Stored()));
  EXPECT_FALSE(fs::exists(Stored().string() + ".sig"));
  HotUpdateManifestSignature::DeleteStored("patch", 5);  // nothing there: no error
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

// ---------------------------------------------------------------------------
// VersionManifestChecker

class VersionManifestCheckerTest : public DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    HotFixConfig::State().curResVersion = 8;
    CDNConfig::Init(server.Url("/cdn/"), "", {}, false);
  }
  std::string Remote() const { return "/cdn/split/split_1.2.3_45_8"; }
  fs::path Stored() const { return Persistent() / "split_1.2.3_45_8"; }
  std::string Key() const { return VersionManifestChecker::PrefsKey("split"); }
  // Runs the check until its request (if any) has ended.
  void RunCheck(VersionManifestChecker& checker) {
    checker.Run();
    if (checker.Work()) {
      ASSERT_TRUE(RunUntil([&] { return checker.Work()->IsFinish; }));
    }
  }

  std::vector<std::string> handed;
  VersionManifestChecker::InitManifestHandler Handler() {
    return [this](const std::string& text) { handed.push_back(text); };
  }
};

TEST_F(VersionManifestCheckerTest, AStoredManifestLastTakenFromTheNetworkMakesNoRequest) {
  EXPECT_EQ(Key(), "__KEY_MD5_SPLIT__");
  WriteAll(Stored(), "{\"stored\":1}");
  engine::PlayerPrefs::SetString(Key(), Md5("{\"stored\":1}"));
  VersionManifestChecker checker("split", Handler());
  RunCheck(checker);
  EXPECT_EQ(checker.Work(), nullptr);
  EXPECT_EQ(server.Requests().size(), 0u);
  EXPECT_TRUE(handed.empty());
}

TEST_F(VersionManifestCheckerTest, AnIdenticalRemoteManifestOnlyUpdatesThePreference) {
  WriteAll(Stored(), "{\"same\":1}");
  engine::PlayerPrefs::SetString(Key(), "an older md5");
  server.Serve(Remote(), 200, "{\"same\":1}");
  VersionManifestChecker checker("split", Handler());
  RunCheck(checker);
  EXPECT_EQ(server.Hits(Remote()), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetString(Key()), Md5("{\"same\":1}"));
  EXPECT_TRUE(handed.empty());
}

TEST_F(VersionManifestCheckerTest, ANewRemoteManifestReplacesTheStoredOneAndIsHandedToTheOwner) {
  WriteAll(Stored(), "{\"old\":1, \"padding\": \"longer than the new one\"}");
  server.Serve(Remote(), 200, "{\"new\":2}");
  VersionManifestChecker checker("split", Handler());
  RunCheck(checker);
  EXPECT_EQ(ReadAll(Stored()), "{\"new\":2}");
  EXPECT_FALSE(fs::exists(Stored().string() + ".temp"));
  EXPECT_EQ(engine::PlayerPrefs::GetString(Key()), Md5("{\"new\":2}"));
  EXPECT_EQ(handed, std::vector<std::string>{"{\"new\":2}"});
}

TEST_F(VersionManifestCheckerTest, AFailedOverwriteIsLoggedAndTheContentStillHandedOver) {
  fs::create_directories(Stored());  // a folder where the manifest should be
  server.Serve(Remote(), 200, "{\"new\":3}");
  VersionManifestChecker checker("split", Handler());
  RunCheck(checker);
  EXPECT_TRUE(m_log.Contains("覆盖描述文件失败,name:split md5: - " + Md5("{\"new\":3}")));
  EXPECT_EQ(engine::PlayerPrefs::GetString(Key(), "unset"), "unset");
  EXPECT_EQ(handed, std::vector<std::string>{"{\"new\":3}"});
}

TEST_F(VersionManifestCheckerTest, FailingOnEveryNetworkChangesNothing) {
  WriteAll(Stored(), "{\"kept\":1}");
  server.Serve(Remote(), 500, "down");
  VersionManifestChecker checker("split", Handler());
  RunCheck(checker);
  EXPECT_EQ(server.Hits(Remote()), 2);
  EXPECT_EQ(ReadAll(Stored()), "{\"kept\":1}");
  EXPECT_TRUE(handed.empty());
  EXPECT_EQ(engine::PlayerPrefs::GetString(Key(), "unset"), "unset");
}

TEST_F(VersionManifestCheckerTest, SigningOnLeavesSignedManifestsAlone) {
  WriteResource(std::string(HotUpdateManifestSignature::kResourceName) + ".txt",
                "enabled = true\npublicKey = " + KeyText(32) + "\n");
  server.Serve(Remote(), 200, "{\"new\":2}");
  VersionManifestChecker checker("split", Handler());
  RunCheck(checker);
  EXPECT_EQ(server.Requests().size(), 0u);
  EXPECT_TRUE(handed.empty());
}

}  // namespace
