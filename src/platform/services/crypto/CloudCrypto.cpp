/*
 * Turns text into a Base64 string of AES blocks and back, keeping no state between calls. Encrypt
 * passes the text through Run and then EncodeBase64; Decrypt goes the other way and checks the
 * form of its input before any cipher work. Both directions derive the key with KeyOf, so they
 * must be given the same passphrase.
 */
#include "services/CloudCrypto.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace purrfall {

namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> Run(std::string_view input, std::string_view passphrase, bool encrypt) {
    const auto key = CloudCrypto::KeyOf(passphrase);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) return std::nullopt;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), key.data(),
                          encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Room for the input plus two 16-byte blocks, as padding makes the output longer than the
    // input. Encrypting 20 bytes writes 16 in the update and 16 in the final step: 32 bytes in a
    // buffer of 52.
    std::string out(input.size() + 32, '\0');
    int written = 0, last = 0;
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(context.get(), buffer, &written,
                         reinterpret_cast<const unsigned char*>(input.data()), int(input.size())) != 1)
        return std::nullopt;
    // Encrypting, this writes the padded last block; decrypting, it checks and removes the
    // padding, and fails if that is malformed.
    if (EVP_CipherFinal_ex(context.get(), buffer + written, &last) != 1) return std::nullopt;
    out.resize(std::size_t(written + last));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::array<unsigned char, 16> CloudCrypto::KeyOf(std::string_view passphrase) {
    std::array<unsigned char, 16> key{};
    for (std::size_t i = 0; i < key.size() && i < passphrase.size(); ++i)
        key[i] = static_cast<unsigned char>(passphrase[i]);
    return key;
}

std::string CloudCrypto::Encrypt(std::string_view text, std::string_view passphrase) {
    return EncodeBase64(Run(text, passphrase, true).value_or(""));
}

std::optional<std::string> CloudCrypto::Decrypt(std::string_view base64, std::string_view passphrase) {
    const std::optional<std::string> bytes = DecodeBase64(base64);
    // Padding makes even an empty text one full block, so real ciphertext is at least 16 bytes
    // long and a multiple of 16.
    if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
    return Run(*bytes, passphrase, false);
}

std::string CloudCrypto::EncodeBase64(std::string_view bytes) {
    // The extra byte takes the terminating zero that EVP_EncodeBlock writes but does not count: 16
    // bytes need 24 characters, so 25 are allocated and 24 kept.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(std::size_t(length));
    return out;
}

std::optional<std::string> CloudCrypto::DecodeBase64(std::string_view text) {
    // EVP_DecodeBlock skips spaces and does not report padding: check the form first, then drop the
    // bytes the padding stands for.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // Padding may stand only in the last two places. "QUI=" has one such character, so
            // three bytes are decoded and one is dropped, leaving "AB".
            if (i + 2 < text.size()) return std::nullopt;
            ++padding;
        } else if (padding > 0 || !IsBase64Char(c)) {
            return std::nullopt;
        }
    }
    if (text.empty()) return std::string();
    std::string out(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (length < 0 || std::size_t(length) < padding) return std::nullopt;
    out.resize(std::size_t(length) - padding);
    return out;
}

}  // namespace purrfall
