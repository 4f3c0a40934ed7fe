/*
 * Encrypts and decrypts bytes, whole files and lines of text under one key for the installation.
 * Both directions go through runCipher, and a record is a 16-byte vector followed by the cipher
 * text. The text functions wrap that record in Base64, one to a line. The key is derived on first
 * use and kept while the data folder stays the same. Decryption failures travel up as an empty
 * optional or false.
 */
#include "server/encryption.h"

#include "engine/device.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"
#include "wire/encoding.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace blorvy::EncryptionHelper {
namespace {

// The AES block size, which in CBC mode is also the length of the vector at the front of each
// record.
constexpr std::size_t kBlock = 16, kPassPhraseLetters = 18;
// Part of what determines the key: with another count, records already stored no longer decrypt.
constexpr int kIterations = 100;
// Recorded when Encrypt is given no text. Decrypt turns it back into nothing, so a real text of
// exactly these characters also comes back as nothing.
constexpr std::string_view kMissingText = "<null>";

using Key = std::array<unsigned char, 32>;

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// Made once for each installation, in a file that only the user can read.
std::string passPhrase() {
    const auto file = files::dataFolder() / "passphrase";
    // A blank file counts as missing and gets a new phrase. Records made under an earlier phrase
    // cannot be read with the new one.
    if (const auto stored = files::read(file); stored && !text::trim(*stored).empty()) return text::trim(*stored);
    std::string phrase = wire::randomBytes(kPassPhraseLetters);
    for (char& letter : phrase) {
        // Maps a byte to one of 52 letters: 60 gives 8 and so 'i', while 27 gives 'B'. As there
        // are only letters, the trimming on the next read changes nothing.
        const unsigned index = static_cast<unsigned char>(letter) % 52;
        letter = static_cast<char>(index < 26 ? 'a' + index : 'A' + index - 26);
    }
    files::write(file, phrase);
    return phrase;
}

const Key& key() {
    static Key derived;
    static std::optional<std::filesystem::path> derivedFor;
    // Empty at first, so the first call derives the key, and a change of data folder derives it
    // again from that folder's phrase.
    if (derivedFor != files::dataFolder()) {
        const std::string phrase = passPhrase(), salt = device::id();
        if (PKCS5_PBKDF2_HMAC_SHA1(phrase.data(), phrase.size(), bytesOf(salt), salt.size(), kIterations,
                                   derived.size(), derived.data()) != 1)
            throw std::runtime_error("the storage key could not be derived");
        // Set only after success, so a failed derivation is tried again on the next call.
        derivedFor = files::dataFolder();
    }
    return derived;
}

std::optional<std::string> runCipher(bool encrypt, std::string_view vector, std::string_view input) {
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes: 5 bytes of input become 16, and 16 become 32.
    std::string output(input.size() + kBlock, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int size = 0, lastBlock = 0;
    // The flag selects the direction for all three calls. When decrypting, the last call checks
    // the padding and fails if the input is not made of whole blocks.
    if (EVP_CipherInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, key().data(), bytesOf(vector), encrypt) != 1 ||
        EVP_CipherUpdate(cipher.get(), out, &size, bytesOf(input), input.size()) != 1 ||
        EVP_CipherFinal_ex(cipher.get(), out + size, &lastBlock) != 1)
        return std::nullopt;
    output.resize(size + lastBlock);
    return output;
}

} // namespace

std::string AES_Encrypt(std::string_view bytes) {
    // A new vector for each record makes the same text encrypt differently every time.
    const std::string vector = wire::randomBytes(kBlock);
    // Throws std::bad_optional_access if the cipher fails, so no caller receives a partial record.
    return vector + runCipher(true, vector, bytes).value();
}

std::optional<std::string> AES_Decrypt(std::string_view record) {
    // Even an empty text has a vector and one block of padding, 32 bytes in all. The test also
    // keeps substr from throwing on a record shorter than the vector.
    if (record.size() < 2 * kBlock) return std::nullopt;
    return runCipher(false, record.substr(0, kBlock), record.substr(kBlock));
}

bool EncryptBinaryStream(const std::filesystem::path& inputFile, const std::filesystem::path& outputFile) {
    const auto bytes = files::read(inputFile);
    return bytes && files::write(outputFile, AES_Encrypt(*bytes));
}

bool DecryptBinaryStream(const std::filesystem::path& inputFile, const std::filesystem::path& outputFile) {
    // A missing file reads as "", which is too short to be a record, so nothing is written.
    const auto bytes = AES_Decrypt(files::read(inputFile).value_or(""));
    return bytes && files::write(outputFile, *bytes);
}

std::string Encrypt(std::optional<std::string_view> text) {
    return wire::toBase64(AES_Encrypt(text.value_or(kMissingText)));
}

std::optional<std::string> Decrypt(std::string_view record) {
    const auto bytes = wire::fromBase64(record);
    const auto text = bytes ? AES_Decrypt(*bytes) : std::nullopt;
    return text == kMissingText ? std::nullopt : text;
}

std::optional<std::vector<std::string>> DecryptTextFile(const std::filesystem::path& path) {
    std::vector<std::string> texts;
    for (const std::string& record : text::lines(files::read(path).value_or(""))) {
        auto text = Decrypt(record);
        if (!text) {
            log::warning("Decryption failed.");
            return std::nullopt;
        }
        texts.push_back(std::move(*text));
    }
    // An empty file gives nothing rather than an empty list, so encryptTextFile with no lines
    // reads back as nothing.
    if (texts.empty()) return std::nullopt;
    return texts;
}

bool encryptTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string records;
    for (const std::string& line : lines) records += Encrypt(line) + "\n";
    return files::write(path, records);
}

} // namespace blorvy::EncryptionHelper
