#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// A PNG image grown to a chosen size by private ancillary chunks of zeros before its end
/// chunk, which decoders pass over: a complete picture of any size that decodes as the image it
/// was made from. Its bytes are made piece by piece, so a server can send one far larger than
/// it holds.
class PaddedPng {
public:
    /// `png` (a complete PNG image, its end chunk last) grown to `totalBytes`, which must be at
    /// least its size plus one chunk's 12 bytes.
    PaddedPng(std::string_view png, std::size_t totalBytes);

    std::size_t size() const { return size_; }
    /// At most `count` of the image's bytes from `offset` on.
    std::string piece(std::size_t offset, std::size_t count) const;
    std::string bytes() const { return piece(0, size_); }

private:
    /// Bytes as they are, or that many zeros.
    struct Run {
        std::string bytes;
        std::size_t zeros = 0;
        std::size_t size() const { return bytes.empty() ? zeros : bytes.size(); }
    };
    std::vector<Run> runs_;
    std::size_t size_ = 0;
};

}  // namespace testing_support
