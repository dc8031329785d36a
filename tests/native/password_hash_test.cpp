/*
 * Checks SHA-256, HMAC-SHA-256 and PBKDF2-HMAC-SHA-256 by comparing their Hex output with fixed
 * lowercase digests. It then checks SHA-256 on messages whose lengths lie around the padding and
 * block boundaries.
 */
#include "platform/password_hash.h"

#include <gtest/gtest.h>

#include "catalogue/checked_record.h"

namespace velkor {
namespace {

TEST(PasswordHash, StandardVectors) {
  // FIPS 180-4 examples, RFC 4231 cases 1 and 6 (a key longer than a block), RFC 7914 §11.
  EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A message of a million bytes runs through many blocks, which checks that state carries across
  // compressions.
  EXPECT_EQ(Hex(Sha256(std::string(1000000, 'a'))), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(Hex(HmacSha256(std::string(20, '\x0b'), "Hi There")),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  // The 131-byte key is longer than the 64-byte block, so HMAC must hash the key before using it.
  EXPECT_EQ(Hex(HmacSha256(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
  // A 64-byte output needs two 32-byte PBKDF2 blocks, so the block counter and the joining of
  // blocks are checked. The 80000-iteration case checks the repeated HMAC chain.
  EXPECT_EQ(Hex(Pbkdf2HmacSha256("passwd", "salt", 1, 64)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
  EXPECT_EQ(Hex(Pbkdf2HmacSha256("Password", "NaCl", 80000, 64)),
            "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
            "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

TEST(PasswordHash, MessagesAroundTheBlockEdge) {
  // 55 bytes leave room for the length in the last block, 56 need a block more.
  const struct {
    // Around the 64-byte block, 55 and 56 straddle the room left for the length field, and 63, 64
    // and 65 straddle the block size itself.
    size_t size;
    const char* digest;
  } cases[] = {
      {55, "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
      {56, "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
      {63, "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2"},
      {64, "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
      {65, "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9"},
  };
  // Each message is size copies of 'x', and the size is printed on failure.
  for (const auto& c : cases) EXPECT_EQ(Hex(Sha256(std::string(c.size, 'x'))), c.digest) << c.size;
}

}  // namespace
}  // namespace velkor
