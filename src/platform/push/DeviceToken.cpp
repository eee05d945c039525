#include "platform/push/DeviceToken.hpp"

#include <optional>
#include <random>
#include <string_view>
#include <utility>

#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RegularFile.hpp"
#include "platform/foundation/Text.hpp"

namespace platform::push {

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string toHex(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0f];
    }
    return out;
}

std::string_view withoutLineEnd(std::string_view text) {
    return text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
}

std::optional<std::string> fromHex(std::string_view text) {
    if (text.size() != DeviceToken::kLength * 2) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = platform::hexValue(text[i]);
        const int low = platform::hexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string randomBytes() {
    std::random_device device;  // the kernel's random source on Linux
    std::string bytes;
    while (bytes.size() < DeviceToken::kLength) {
        const auto word = device();
        for (int shift = 0; shift < 32 && bytes.size() < DeviceToken::kLength; shift += 8) {
            bytes += static_cast<char>((word >> shift) & 0xff);
        }
    }
    return bytes;
}

platform::Result<void> store(const std::filesystem::path& file, const std::string& bytes) {
    // Owner-only from the first byte, as every file the app writes: the token identifies the
    // device to the push service.
    platform::AtomicWriteOptions options;
    options.durable = true;
    options.createFolder = true;
    return platform::writeFileAtomically(file, toHex(bytes) + "\n", options);
}

}  // namespace

platform::Result<std::string> DeviceToken::loadOrCreate(const std::filesystem::path& file) {
    // The token in hexadecimal and a line's end: anything larger is no token of ours.
    const auto text = platform::readRegularFile(file, kLength * 2 + 1);
    if (text || text.error().code != platform::kRegularFileMissing) {
        if (auto bytes = text ? fromHex(withoutLineEnd(*text)) : std::nullopt) return std::move(*bytes);
        // Whatever stands there (a folder, a FIFO) would stand in the new token's way at every
        // launch, leaving the device with none.
        platform::log("Push: the stored device token is damaged; it was moved aside and a new one is made");
        (void)platform::setAside(file);
    }
    auto bytes = randomBytes();
    if (auto stored = store(file, bytes); !stored) return stored.error();
    return bytes;
}

std::string DeviceToken::printedForm(const std::string& bytes) {
    const auto hex = toHex(bytes);
    std::string out = "<";
    for (std::size_t i = 0; i < hex.size(); i += 8) {
        if (i > 0) out += ' ';
        out += hex.substr(i, 8);
    }
    out += '>';
    return out;
}

}  // namespace platform::push
