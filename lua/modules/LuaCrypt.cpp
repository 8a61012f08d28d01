// The "crypt" module the login handshake scripts use, on OpenSSL:
//   crypt.randomkey()                  -> 8 bytes from the system's secure random source
//   crypt.desencode(key, text [, padding]) / crypt.desdecode(key, data [, padding])
//                                      DES, ECB, an 8-byte key; padding crypt.padding.iso7816_4
//                                      (0x80 then zeros, the default) or crypt.padding.pkcs7
//   crypt.hexencode(s) / crypt.hexdecode(s)        lower-case hex, either case read
//   crypt.base64encode(s) / crypt.base64decode(s)  padded base64
//   crypt.sha1(s), crypt.hmac_sha1(key, text)      20-byte digests
//   crypt.dhexchange(secret) / crypt.dhsecret(public, secret)
//                                      Diffie-Hellman over the prime 2^64 - 59 with generator 5,
//                                      numbers as 8 little-endian bytes
//   crypt.xor_str(s, key)              s with key repeated over it
// hashkey, hmac64, hmac64_md5 and hmac_hash are not carried (see the end of this file).
#include <openssl/bn.h>
#include <openssl/des.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "lua/modules/LuaCModules.h"

namespace {

enum Padding { kIso7816_4 = 0, kPkcs7 = 1 };

[[noreturn]] void ArgError(lua_State* L, const char* fn, int arg, const char* what) {
  luaL_error(L, "bad argument #%d to 'crypt.%s' (%s)", arg, fn, what);
  __builtin_unreachable();
}

[[noreturn]] void Fail(lua_State* L, const char* fn, const char* what) {
  luaL_error(L, "crypt.%s: %s", fn, what);
  __builtin_unreachable();
}

std::string_view CheckBytes(lua_State* L, const char* fn, int arg) {
  if (lua_type(L, arg) != LUA_TSTRING) {
    lua_pushfstring(L, "string expected, got %s", luaL_typename(L, arg));
    ArgError(L, fn, arg, lua_tostring(L, -1));
  }
  size_t n = 0;
  const char* s = lua_tolstring(L, arg, &n);
  return {s, n};
}

std::string_view CheckKey8(lua_State* L, const char* fn, int arg) {
  const std::string_view key = CheckBytes(L, fn, arg);
  if (key.size() != 8) ArgError(L, fn, arg, "8-byte key expected");
  return key;
}

int CheckPadding(lua_State* L, const char* fn, int arg) {
  if (lua_isnoneornil(L, arg)) return kIso7816_4;
  if (lua_type(L, arg) != LUA_TNUMBER) ArgError(L, fn, arg, "number expected");
  const double d = lua_tonumber(L, arg);
  if (d != static_cast<double>(kIso7816_4) && d != static_cast<double>(kPkcs7)) {
    ArgError(L, fn, arg, "unknown padding");
  }
  return static_cast<int>(d);
}

void PushBytes(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }

int RandomKey(lua_State* L) {
  uint8_t key[8];
  size_t got = 0;
  while (got < sizeof key) {
    const ssize_t n = getrandom(key + got, sizeof key - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(L, "randomkey", "no secure random source");
    got += static_cast<size_t>(n);
  }
  lua_pushlstring(L, reinterpret_cast<const char*>(key), sizeof key);
  return 1;
}

// The low-level DES calls: the EVP ones need the legacy provider loaded for DES.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::string Des(std::string_view key, std::string_view in, bool encrypt) {
  DES_cblock k;
  std::memcpy(k, key.data(), 8);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&k, &schedule);
  std::string out(in.size(), '\0');
  DES_cblock block, result;
  for (size_t i = 0; i < in.size(); i += 8) {
    std::memcpy(block, in.data() + i, 8);
    DES_ecb_encrypt(&block, &result, &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    std::memcpy(out.data() + i, result, 8);
  }
  OPENSSL_cleanse(&schedule, sizeof schedule);
  return out;
}
#pragma GCC diagnostic pop

int DesEncode(lua_State* L) {
  const std::string_view key = CheckKey8(L, "desencode", 1);
  const std::string_view text = CheckBytes(L, "desencode", 2);
  const int padding = CheckPadding(L, "desencode", 3);
  // Always at least one byte of padding, so that it can be told from the text.
  const size_t pad = 8 - text.size() % 8;
  std::string padded(text);
  if (padding == kPkcs7) {
    padded.append(pad, static_cast<char>(pad));
  } else {
    padded.push_back(static_cast<char>(0x80));
    padded.append(pad - 1, '\0');
  }
  PushBytes(L, Des(key, padded, true));
  return 1;
}

int DesDecode(lua_State* L) {
  const std::string_view key = CheckKey8(L, "desdecode", 1);
  const std::string_view data = CheckBytes(L, "desdecode", 2);
  const int padding = CheckPadding(L, "desdecode", 3);
  if (data.empty() || data.size() % 8 != 0) {
    ArgError(L, "desdecode", 2, "length is not a positive multiple of 8");
  }
  std::string plain = Des(key, data, false);
  size_t keep = plain.size();
  if (padding == kPkcs7) {
    const auto pad = static_cast<uint8_t>(plain.back());
    bool ok = pad >= 1 && pad <= 8;
    for (size_t i = 0; ok && i < pad; ++i) ok = static_cast<uint8_t>(plain[plain.size() - 1 - i]) == pad;
    if (!ok) Fail(L, "desdecode", "invalid padding");
    keep -= pad;
  } else {
    size_t i = plain.size();
    while (i > plain.size() - 8 && plain[i - 1] == '\0') --i;
    if (static_cast<uint8_t>(plain[i - 1]) != 0x80) Fail(L, "desdecode", "invalid padding");
    keep = i - 1;
  }
  plain.resize(keep);
  PushBytes(L, plain);
  return 1;
}

int HexEncode(lua_State* L) {
  const std::string_view s = CheckBytes(L, "hexencode", 1);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(s.size() * 2, '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    out[2 * i] = kDigits[b >> 4];
    out[2 * i + 1] = kDigits[b & 15];
  }
  PushBytes(L, out);
  return 1;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int HexDecode(lua_State* L) {
  const std::string_view s = CheckBytes(L, "hexdecode", 1);
  if (s.size() % 2 != 0) ArgError(L, "hexdecode", 1, "odd length");
  std::string out(s.size() / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const int hi = HexValue(s[2 * i]);
    const int lo = HexValue(s[2 * i + 1]);
    if (hi < 0 || lo < 0) ArgError(L, "hexdecode", 1, "invalid hex digit");
    out[i] = static_cast<char>(hi << 4 | lo);
  }
  PushBytes(L, out);
  return 1;
}

int Base64Encode(lua_State* L) {
  const std::string_view s = CheckBytes(L, "base64encode", 1);
  if (s.size() > (size_t{1} << 31)) ArgError(L, "base64encode", 1, "too long");
  std::string out((s.size() + 2) / 3 * 4 + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
  out.resize(static_cast<size_t>(n));
  PushBytes(L, out);
  return 1;
}

int Base64Decode(lua_State* L) {
  const std::string_view s = CheckBytes(L, "base64decode", 1);
  if (s.size() % 4 != 0) ArgError(L, "base64decode", 1, "length is not a multiple of 4");
  if (s.size() > (size_t{1} << 31)) ArgError(L, "base64decode", 1, "too long");
  size_t pad = 0;
  if (!s.empty() && s.back() == '=') ++pad;
  if (s.size() > 1 && s[s.size() - 2] == '=') ++pad;
  std::string out(s.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
  // "=" only as padding at the very end.
  if (n < 0 || s.substr(0, s.size() - pad).find('=') != std::string_view::npos) {
    ArgError(L, "base64decode", 1, "invalid base64");
  }
  out.resize(static_cast<size_t>(n) - pad);
  PushBytes(L, out);
  return 1;
}

int Sha1(lua_State* L) {
  const std::string_view s = CheckBytes(L, "sha1", 1);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(s.data(), s.size(), digest, &n, EVP_sha1(), nullptr) != 1) Fail(L, "sha1", "digest failed");
  lua_pushlstring(L, reinterpret_cast<const char*>(digest), n);
  return 1;
}

int HmacSha1(lua_State* L) {
  const std::string_view key = CheckBytes(L, "hmac_sha1", 1);
  const std::string_view text = CheckBytes(L, "hmac_sha1", 2);
  if (key.size() > INT32_MAX) ArgError(L, "hmac_sha1", 1, "too long");
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &n) == nullptr) {
    Fail(L, "hmac_sha1", "digest failed");
  }
  lua_pushlstring(L, reinterpret_cast<const char*>(digest), n);
  return 1;
}

// ---- Diffie-Hellman over 2^64 - 59, generator 5 ----

struct BnFree {
  void operator()(BIGNUM* b) const { BN_free(b); }
};
struct BnCtxFree {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

Bn FromLittle8(std::string_view bytes) {
  return Bn(BN_lebin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), 8, nullptr));
}

// base^exponent mod p as 8 little-endian bytes; empty on failure.
std::string PowMod(const BIGNUM* base, const BIGNUM* exponent) {
  static constexpr unsigned char kPrime[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc5};
  Bn p(BN_bin2bn(kPrime, 8, nullptr));
  Bn r(BN_new());
  std::unique_ptr<BN_CTX, BnCtxFree> ctx(BN_CTX_new());
  if (!p || !r || !ctx || BN_mod_exp(r.get(), base, exponent, p.get(), ctx.get()) != 1) return {};
  std::string out(8, '\0');
  if (BN_bn2lebinpad(r.get(), reinterpret_cast<unsigned char*>(out.data()), 8) != 8) return {};
  return out;
}

int DhExchange(lua_State* L) {
  const std::string_view secret = CheckKey8(L, "dhexchange", 1);
  Bn g(BN_new());
  Bn x = FromLittle8(secret);
  if (!g || !x || BN_set_word(g.get(), 5) != 1) Fail(L, "dhexchange", "out of memory");
  const std::string out = PowMod(g.get(), x.get());
  if (out.empty()) Fail(L, "dhexchange", "exchange failed");
  PushBytes(L, out);
  return 1;
}

int DhSecret(lua_State* L) {
  const std::string_view other = CheckKey8(L, "dhsecret", 1);
  const std::string_view secret = CheckKey8(L, "dhsecret", 2);
  Bn y = FromLittle8(other);
  Bn x = FromLittle8(secret);
  if (!y || !x) Fail(L, "dhsecret", "out of memory");
  const std::string out = PowMod(y.get(), x.get());
  if (out.empty()) Fail(L, "dhsecret", "exchange failed");
  PushBytes(L, out);
  return 1;
}

int XorStr(lua_State* L) {
  const std::string_view s = CheckBytes(L, "xor_str", 1);
  const std::string_view key = CheckBytes(L, "xor_str", 2);
  if (key.empty()) ArgError(L, "xor_str", 2, "empty key");
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
  PushBytes(L, out);
  return 1;
}

// These four are the library's own constructions, and we have no description of them we
// could build a compatible version from: a script that uses one fails there, by name.
int NotCarried(lua_State* L) {
  return luaL_error(L, "crypt.%s is not available in this build", lua_tostring(L, lua_upvalueindex(1)));
}

constexpr luaL_Reg kFunctions[] = {
    {"randomkey", &RandomKey},     {"desencode", &DesEncode},       {"desdecode", &DesDecode},
    {"hexencode", &HexEncode},     {"hexdecode", &HexDecode},       {"base64encode", &Base64Encode},
    {"base64decode", &Base64Decode}, {"sha1", &Sha1},               {"hmac_sha1", &HmacSha1},
    {"dhexchange", &DhExchange},   {"dhsecret", &DhSecret},         {"xor_str", &XorStr},
};

constexpr const char* kNotCarried[] = {"hashkey", "hmac64", "hmac64_md5", "hmac_hash"};

}  // namespace

extern "C" int luaopen_crypt(lua_State* L) {
  lua_createtable(L, 0, 18);
  for (const luaL_Reg& f : kFunctions) {
    lua_pushcfunction(L, f.func);
    lua_setfield(L, -2, f.name);
  }
  for (const char* name : kNotCarried) {
    lua_pushstring(L, name);
    lua_pushcclosure(L, &NotCarried, 1);
    lua_setfield(L, -2, name);
  }
  lua_createtable(L, 0, 2);
  lua_pushinteger(L, kIso7816_4);
  lua_setfield(L, -2, "iso7816_4");
  lua_pushinteger(L, kPkcs7);
  lua_setfield(L, -2, "pkcs7");
  lua_setfield(L, -2, "padding");
  return 1;
}
