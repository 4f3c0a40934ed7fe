/*
 * Checks that a file with one unreadable line is refused as a whole and leaves a warning in the
 * log.
 */
#include "engine/files.h"
#include "server/encryption.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy::server {
namespace {

using LogWords = test::EngineTest;
using testing::Contains;
using testing::HasSubstr;

TEST_F(LogWords, ADamagedEncryptedFileSaysDecryptionFailed) {
    const auto path = data.path() / "damaged.txt";
    // The first line is a good record, so only the second can fail.
    files::write(path, EncryptionHelper::Encrypt("fine") + "\nnot Base64!\n");
    EXPECT_FALSE(EncryptionHelper::DecryptTextFile(path));
    EXPECT_THAT(logged.warnings, Contains(HasSubstr("Decryption failed.")));
}

} // namespace
} // namespace blorvy::server
