// The cloud slot's payload: the save file's text encrypted with AES-128 in CBC mode with PKCS#7 padding,
// then Base64 (standard alphabet, padded, one line), through OpenSSL's EVP interface. Key and IV are the
// same 16 bytes: the passphrase's UTF-8 bytes in 16 zero bytes (cut at 16 if longer).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace purrfall {

class CloudCrypto {
public:
    static std::array<unsigned char, 16> KeyOf(std::string_view passphrase);
    // The Base64 text of the encrypted text.
    static std::string Encrypt(std::string_view text, std::string_view passphrase);
    // The plain text; nothing when the text is not Base64, or does not decrypt (wrong passphrase, bad
    // padding).
    static std::optional<std::string> Decrypt(std::string_view base64, std::string_view passphrase);

    static std::string EncodeBase64(std::string_view bytes);
    static std::optional<std::string> DecodeBase64(std::string_view text);
};

}  // namespace purrfall
