#pragma once

#include <filesystem>
#include <string>

#include "platform/foundation/Result.hpp"

namespace platform::push {

/// The device's push token: 32 random bytes made on first registration and kept in
/// `file` (hexadecimal, readable by the owner only), so every later run registers the same
/// token. A missing file gets a fresh token, and so does anything else in its place (damaged
/// bytes, a folder, a FIFO), which is first moved aside (`platform::setAside`).
class DeviceToken {
public:
    static constexpr std::size_t kLength = 32;

    /// The token kept in `file`, made and stored when there is none (or it is damaged); the
    /// write's error when a new token cannot be stored.
    static platform::Result<std::string> loadOrCreate(const std::filesystem::path& file);

    /// The platform's printed form of token bytes: lower-case hexadecimal in groups of
    /// four bytes separated by spaces, in angle brackets ("<0a1b2c3d 4e5f6071 …>").
    static std::string printedForm(const std::string& bytes);
};

}  // namespace platform::push
