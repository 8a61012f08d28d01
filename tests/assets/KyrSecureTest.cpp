#include "assets/KyrSecure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "assets/SecurityTestSupport.h"
#include "common/EngineFixture.h"
#include "common/ProcessReset.h"

namespace {

using Lumora::GameFramework::Security::KyrSecure;
using security_testing::ScriptedNative;
using security_testing::SharedKey;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class KyrSecureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetClientProcess();
    KyrSecure::SetKeyFile(SharedKey().path.string());
  }
  // The key file is the environment's, not the process state's: put back for the tests after.
  void TearDown() override {
    KyrSecure::SetKeyFile(SharedKey().path.string());
    testing_support::ResetClientProcess();
  }
  testing_support::LogCapture m_log;
};

TEST_F(KyrSecureTest, ChunkFromTheToolDecryptsWithoutInitialiseAndTamperingIsRefused) {
  const auto chunk = Bytes("print('hello from a protected chunk')");
  const auto payload = cobaltpack::EncipherLua(SharedKey().key, "ui/main", chunk);
  ASSERT_EQ(std::string(payload.begin(), payload.begin() + 4), "KLUA");

  std::vector<uint8_t> plain;
  ASSERT_TRUE(KyrSecure::TryDecryptLua("ui/main", payload, plain));  // no Initialize first
  EXPECT_EQ(plain, chunk);

  auto tampered = payload;
  tampered[tampered.size() / 2] ^= 0x01;
  EXPECT_FALSE(KyrSecure::TryDecryptLua("ui/main", tampered, plain));
  EXPECT_TRUE(plain.empty());
  EXPECT_FALSE(KyrSecure::TryDecryptLua("ui/other", payload, plain)) << "bound to its resource id";
  EXPECT_FALSE(KyrSecure::TryDecryptBundle("ui/main", payload, plain)) << "a Lua chunk is no bundle";
  EXPECT_FALSE(KyrSecure::TryDecryptLua("", payload, plain));
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(KyrSecureTest, AnotherKeyOpensNothing) {
  const auto payload = cobaltpack::EncipherLua(cobaltpack::GenerateCipherKey(), "main", Bytes("x = 1"));
  std::vector<uint8_t> plain;
  ASSERT_TRUE(KyrSecure::Initialize());
  EXPECT_FALSE(KyrSecure::TryDecryptLua("main", payload, plain));
}

TEST_F(KyrSecureTest, MalformedKeyFileFailsInitialise) {
  testing_support::TempDir dir;
  std::ofstream(dir / "bad.key") << "not a key";
  KyrSecure::SetKeyFile((dir / "bad.key").string());
  EXPECT_FALSE(KyrSecure::Initialize());
  unsetenv(KyrSecure::kKeyFileVariable);
  EXPECT_TRUE(KyrSecure::Initialize()) << "verification needs no key";
}

TEST_F(KyrSecureTest, VerifiesDetachedSignaturesOfTheTool) {
  const auto keys = cobaltpack::GenerateSigningKeys();
  const auto manifest = Bytes("{\"ui\":{}}");
  const auto signature = cobaltpack::Sign(keys.secretKey, manifest);
  ASSERT_TRUE(KyrSecure::Initialize());
  EXPECT_TRUE(KyrSecure::VerifyEd25519(manifest, signature, keys.publicKey));
  auto other = manifest;
  other.push_back(' ');
  EXPECT_FALSE(KyrSecure::VerifyEd25519(other, signature, keys.publicKey));
  const auto stranger = cobaltpack::GenerateSigningKeys();
  EXPECT_FALSE(KyrSecure::VerifyEd25519(manifest, signature, stranger.publicKey));
}

TEST_F(KyrSecureTest, BridgeRefusesBadLengthsBeforeTheLibrary) {
  ScriptedNative::Install();
  const std::vector<uint8_t> key(32, 1), signature(64, 2), shortSignature(63, 2), shortKey(31, 1);
  EXPECT_FALSE(KyrSecure::VerifyEd25519(Bytes("m"), shortSignature, key));
  EXPECT_FALSE(KyrSecure::VerifyEd25519(Bytes("m"), signature, shortKey));
  EXPECT_EQ(ScriptedNative::calls, 0);
  EXPECT_TRUE(KyrSecure::VerifyEd25519(Bytes("m"), signature, key));
  EXPECT_EQ(ScriptedNative::calls, 1);

  std::vector<uint8_t> plain;
  ScriptedNative::calls = 0;
  EXPECT_FALSE(KyrSecure::TryDecryptBundle("id", std::vector<uint8_t>(16, 0), plain));
  EXPECT_FALSE(KyrSecure::TryDecryptLua("id", std::vector<uint8_t>(5, 0), plain));
  EXPECT_EQ(ScriptedNative::calls, 0);
  EXPECT_TRUE(KyrSecure::TryDecryptLua("id", std::vector<uint8_t>(17, 0), plain));
  EXPECT_EQ(ScriptedNative::calls, 1);
  EXPECT_EQ(plain.size(), 12u);
}

TEST_F(KyrSecureTest, ReportedLengthBeyondThePayloadOrAFailureGivesNothing) {
  ScriptedNative::Install();
  std::vector<uint8_t> plain;
  ScriptedNative::lengthDelta = +1;
  EXPECT_FALSE(KyrSecure::TryDecryptBundle("id", std::vector<uint8_t>(40, 0), plain));
  EXPECT_TRUE(plain.empty());
  ScriptedNative::lengthDelta = 0;
  EXPECT_TRUE(KyrSecure::TryDecryptBundle("id", std::vector<uint8_t>(40, 0), plain));
  EXPECT_EQ(plain.size(), 40u);
  ScriptedNative::result = 5;
  EXPECT_FALSE(KyrSecure::TryDecryptBundle("id", std::vector<uint8_t>(40, 0), plain));
  EXPECT_TRUE(plain.empty());
  EXPECT_EQ(ScriptedNative::lastId, "id");
}

TEST_F(KyrSecureTest, LibraryIsFoundInTheExecutablesLibFolder) {
  const auto exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(KyrSecure::LibraryPath(KyrSecure::kLibraryName),
            (exe.parent_path().parent_path() / "lib" / "libkyrsecure.so").string());
  EXPECT_EQ(KyrSecure::LibraryPath("libsodium.so.23"), "libsodium.so.23");  // not there: the system's search
  EXPECT_EQ(KyrSecure::LibraryPath("/opt/x/libkyrsecure.so"), "/opt/x/libkyrsecure.so");
}

TEST_F(KyrSecureTest, MissingLibraryIsLoggedOnceThenEverythingFails) {
  KyrSecure::Reset("libkyrsecure-not-installed.so");
  EXPECT_FALSE(KyrSecure::Initialize());
  std::vector<uint8_t> plain;
  EXPECT_FALSE(KyrSecure::TryDecryptLua("id", std::vector<uint8_t>(64, 0), plain));
  EXPECT_FALSE(KyrSecure::VerifyEd25519(Bytes("m"), std::vector<uint8_t>(64, 0), std::vector<uint8_t>(32, 0)));
  const auto errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("KyrSecure Android native library load failed: ", 0), 0u) << errors[0];
}

TEST_F(KyrSecureTest, MissingFunctionIsLoggedOnce) {
  KyrSecure::Reset("libsodium.so.23");  // loads, but has none of the four
  EXPECT_FALSE(KyrSecure::Initialize());
  EXPECT_FALSE(KyrSecure::Initialize());
  const auto errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "KyrSecure native function missing: kyr_secure_init");
}

}  // namespace
