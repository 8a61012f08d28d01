// The scripts' crypt module: its behaviour and published vectors from Lua (scripts/Crypt.lua),
// DES checked against OpenSSL's own cipher interface and the key exchange against plain
// 128-bit arithmetic.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/lua/NativeLibraryFixture.h"

namespace lua_testing {
namespace {

using CryptTest = NativeLibraryTest;

TEST_F(CryptTest, ScriptedBehaviour) { EXPECT_EQ(RunScript("Crypt.lua"), ""); }

// DES-ECB through EVP (legacy provider) with OpenSSL's PKCS#7 padding on or off.
std::string EvpDes(const std::string& key, const std::string& text, bool pad) {
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER* deflt = OSSL_PROVIDER_load(nullptr, "default");
  EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::string out(text.size() + 16, '\0');
  int n = 0, m = 0;
  bool ok = des != nullptr && ctx != nullptr &&
            EVP_EncryptInit_ex2(ctx, des, reinterpret_cast<const unsigned char*>(key.data()), nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0) == 1 &&
            EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                              reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m) == 1;
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(des);
  if (legacy != nullptr) OSSL_PROVIDER_unload(legacy);
  if (deflt != nullptr) OSSL_PROVIDER_unload(deflt);
  if (!ok) return "EVP DES failed";
  out.resize(static_cast<size_t>(n + m));
  return out;
}

TEST_F(CryptTest, DesMatchesOpenSslCipher) {
  ASSERT_EQ(RunScript("Crypt.lua"), "");
  const std::string key("\x13\x34\x57\x79\x9b\xbc\xdf\xf1", 8);
  std::string isoBlock(8, '\0');
  isoBlock[0] = static_cast<char>(0x80);
  EXPECT_EQ(Global("des_padding_block"), EvpDes(key, isoBlock, false)) << "the 0x80 padding block";
  for (const std::string& text : {std::string(""), std::string("x"), std::string("login token 1234"),
                                 std::string(37, '\xa5')}) {
    SetGlobal("text", text);
    SetGlobal("key", key);
    ASSERT_EQ(Run(R"(
      local crypt = require "crypt"
      pkcs7 = crypt.desencode(key, text, crypt.padding.pkcs7)
      local padded = text .. "\128" .. string.rep("\0", 7 - #text % 8)
      iso = crypt.desencode(key, text)
      assert(iso == crypt.desencode(key, padded, crypt.padding.pkcs7):sub(1, #padded))
    )"), "");
    EXPECT_EQ(Global("pkcs7"), EvpDes(key, text, true)) << text.size() << " bytes";
    std::string padded = text + '\x80';
    padded.append(7 - text.size() % 8, '\0');
    EXPECT_EQ(Global("iso"), EvpDes(key, padded, false)) << text.size() << " bytes";
  }
}

__extension__ typedef unsigned __int128 Wide;

uint64_t PowMod(uint64_t base, uint64_t exponent) {
  constexpr uint64_t kPrime = 0xffffffffffffffc5ull;
  Wide result = 1, b = base % kPrime;
  for (; exponent != 0; exponent >>= 1) {
    if (exponent & 1) result = result * b % kPrime;
    b = b * b % kPrime;
  }
  return static_cast<uint64_t>(result);
}

std::string Little8(uint64_t v) {
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

TEST_F(CryptTest, KeyExchangeMatchesPlainArithmetic) {
  std::mt19937_64 rng(89);
  for (int i = 0; i < 20; ++i) {
    const uint64_t a = rng(), b = rng();
    SetGlobal("a", Little8(a));
    SetGlobal("b", Little8(b));
    ASSERT_EQ(Run(R"(
      local crypt = require "crypt"
      public = crypt.dhexchange(a)
      secret = crypt.dhsecret(crypt.dhexchange(b), a)
    )"), "");
    EXPECT_EQ(Global("public"), Little8(PowMod(5, a)));
    EXPECT_EQ(Global("secret"), Little8(PowMod(PowMod(5, b), a)));
  }
}

}  // namespace
}  // namespace lua_testing
