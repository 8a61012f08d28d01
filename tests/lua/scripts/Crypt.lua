-- crypt from a script: published vectors for the digests, base64 and DES, round trips, the
-- key exchange's agreement and the errors.
local crypt = require "crypt"

local hex, unhex = crypt.hexencode, crypt.hexdecode

local hexes = {
  {"", ""}, {"\0\1\254\255", "0001feff"}, {"abc", "616263"},
}
for i, case in ipairs(hexes) do
  assert(hex(case[1]) == case[2], "hexencode case " .. i)
  assert(unhex(case[2]) == case[1] and unhex(case[2]:upper()) == case[1], "hexdecode case " .. i)
end

-- SHA-1 (FIPS 180) and HMAC-SHA1 (RFC 2202).
local digests = {
  {crypt.sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
  {crypt.sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d"},
  {crypt.sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
   "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
  {crypt.hmac_sha1(string.rep("\11", 20), "Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
  {crypt.hmac_sha1("Jefe", "what do ya want for nothing?"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
  {crypt.hmac_sha1(string.rep("\170", 80), "Test Using Larger Than Block-Size Key - Hash Key First"),
   "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
}
for i, case in ipairs(digests) do
  assert(hex(case[1]) == case[2], "digest case " .. i .. ": " .. hex(case[1]))
end

-- Base64 (RFC 4648).
local base64 = {
  {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
  {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\0\255\0", "AP8A"},
}
for i, case in ipairs(base64) do
  assert(crypt.base64encode(case[1]) == case[2], "base64encode case " .. i)
  assert(crypt.base64decode(case[2]) == case[1], "base64decode case " .. i)
end

-- DES: the classic vector as the first block; the padding block follows.
local key = unhex("133457799bbcdff1")
local sealed = crypt.desencode(key, unhex("0123456789abcdef"))
assert(#sealed == 16 and hex(sealed:sub(1, 8)) == "85e813540f0ab405", hex(sealed))
des_padding_block = sealed:sub(9)  -- checked against OpenSSL by the test
for _, padding in ipairs({crypt.padding.iso7816_4, crypt.padding.pkcs7}) do
  for _, text in ipairs({"", "x", "1234567", "12345678", "123456789", string.rep("\0\128", 40)}) do
    local data = crypt.desencode(key, text, padding)
    assert(#data == (math.floor(#text / 8) + 1) * 8, "always padded")
    assert(crypt.desdecode(key, data, padding) == text, "des round trip of " .. #text .. " bytes")
  end
end

-- The key exchange: both sides agree, and small secrets give the powers of 5.
local a, b = crypt.randomkey(), crypt.randomkey()
assert(#a == 8 and a ~= b)
assert(crypt.dhsecret(crypt.dhexchange(a), b) == crypt.dhsecret(crypt.dhexchange(b), a))
local powers = {{"\1", "05"}, {"\2", "19"}, {"\0", "01"}, {"\3", "7d"}}
for i, case in ipairs(powers) do
  local public = crypt.dhexchange(case[1] .. string.rep("\0", 7))
  assert(hex(public) == case[2] .. "00000000000000", "dhexchange case " .. i .. ": " .. hex(public))
end

local xors = {{"abcd", "\1\2", "\96\96\98\102"}, {"", "k", ""}, {"\255", "\255\1", "\0"}}
for i, case in ipairs(xors) do
  assert(crypt.xor_str(case[1], case[2]) == case[3], "xor_str case " .. i)
end

-- Errors name the function and the argument.
local k8 = string.rep("k", 8)
local errors = {
  {"desencode", {"short", "x"}, "#1 to 'crypt.desencode' %(8%-byte key expected%)"},
  {"desencode", {k8, false}, "#2 to 'crypt.desencode' %(string expected, got boolean%)"},
  {"desencode", {k8, "x", 7}, "#3 to 'crypt.desencode' %(unknown padding%)"},
  {"desdecode", {k8, "12345"}, "#2 to 'crypt.desdecode' %(length is not a positive multiple of 8%)"},
  {"desdecode", {k8, ""}, "length is not a positive multiple of 8"},
  {"desdecode", {k8, crypt.desencode(k8, "x", crypt.padding.pkcs7)}, "crypt.desdecode: invalid padding"},
  {"desdecode", {k8, crypt.desencode(k8, "x"), crypt.padding.pkcs7}, "crypt.desdecode: invalid padding"},
  {"hexdecode", {"abc"}, "#1 to 'crypt.hexdecode' %(odd length%)"},
  {"hexdecode", {"zz"}, "invalid hex digit"},
  {"base64decode", {"Zg="}, "#1 to 'crypt.base64decode' %(length is not a multiple of 4%)"},
  {"base64decode", {"Zm9v!A=="}, "invalid base64"},
  {"base64decode", {"Zg==Zg=="}, "invalid base64"},
  {"dhexchange", {"1234567"}, "#1 to 'crypt.dhexchange' %(8%-byte key expected%)"},
  {"dhsecret", {k8, 5}, "#2 to 'crypt.dhsecret' %(string expected, got number%)"},
  {"xor_str", {"a", ""}, "#2 to 'crypt.xor_str' %(empty key%)"},
  {"sha1", {}, "#1 to 'crypt.sha1' %(string expected, got no value%)"},
  {"hmac_sha1", {"k", {}}, "#2 to 'crypt.hmac_sha1' %(string expected, got table%)"},
  {"hashkey", {"x"}, "crypt.hashkey is not available in this build"},
  {"hmac64", {k8, k8}, "crypt.hmac64 is not available in this build"},
}
for i, case in ipairs(errors) do
  local ok, message = pcall(crypt[case[1]], unpack(case[2], 1, table.maxn(case[2])))
  assert(not ok and tostring(message):find(case[3]), "error case " .. i .. ": " .. tostring(message))
end
