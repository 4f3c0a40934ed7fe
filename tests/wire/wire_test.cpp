#include "wire/crc32.h"
#include "wire/encoding.h"
#include "wire/envelope.h"
#include "wire/packed_blob.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace blorvy::wire {
namespace {

const std::string kExample = "1b8d24470000002c"
                             "8b8e2e4b2d2acecccf5330323034363031348b8d2e4e2c4b2dc9cc4d2d2d49563034378082d85800";

TEST(Checksum, IsTheRegisterWithoutItsFinalInversion) {
    EXPECT_EQ(checksumHeader("json=abc"), "301111900");
    EXPECT_EQ(CRC32::calculateCRCArray(""), 0xFFFFFFFF);
    EXPECT_EQ(CRC32::calculateCRCArray("c", CRC32::calculateCRCArray("ab")), 0xCADBBE3D);
}

TEST(PackedBlob, MatchesTheStoredFormByteForByte) {
    EXPECT_EQ(packBlob(addTimestamp("[[version 20130416]]", 1700000000)), kExample);
    const auto [text, time] = removeTimestamp(Inflate(kExample).value());
    EXPECT_EQ(text, "[[version 20130416]]");
    EXPECT_EQ(time, 1700000000);
    EXPECT_EQ(addTimestamp("no bracket", 5), "no bracket");
    EXPECT_EQ(packBlob("é한😀").substr(8, 8), "00000004"); // UTF-16 units, not bytes
}

TEST(PackedBlob, TellsDamageFromAWrongHeader) {
    const std::string damaged[] = {"",
                                   kExample.substr(0, 16),
                                   kExample.substr(0, 60),
                                   kExample + "0",
                                   kExample.substr(0, 94) + "zz",
                                   packBlob(std::string(20 << 20, 'a'))};
    for (const std::string& blob : damaged) EXPECT_FALSE(Inflate(blob)) << blob.substr(0, 100);

    EXPECT_TRUE(isIntactBlob(kExample));
    for (const std::size_t digit : {0, 15}) {
        std::string blob = kExample;
        blob[digit] = '9';
        EXPECT_TRUE(Inflate(blob));
        EXPECT_FALSE(isIntactBlob(blob));
    }
}

TEST(Encoding, Base64IsStrict) {
    EXPECT_EQ(toBase64("hi"), "aGk=");
    EXPECT_EQ(fromBase64("aGk="), "hi");
    for (const char* bad : {"aGk", "a=k=", "aG k", "===="}) EXPECT_FALSE(fromBase64(bad)) << bad;
}

TEST(Envelope, LogsShowNoSecret) {
    EXPECT_EQ(withoutSecrets(R"([{"token":"a\"b","x":1},{"password" : "c","cleverlogin":"d","token":"cut of)"),
              R"([{"token":"","x":1},{"password" : "","cleverlogin":"","token":")");
}

TEST(Envelope, RefusesJsonBuiltToExhaustTheStack) {
    EXPECT_FALSE(parseJson(std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_TRUE(parseJson(R"({"a":")" + std::string(100, '[') + R"("})"));
}

} // namespace
} // namespace blorvy::wire
