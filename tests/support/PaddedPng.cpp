/*
 * Grows a PNG by describing it as a list of runs: its bytes up to the end chunk, padding chunks of
 * zeros, then the end chunk. The constructor lays the runs out once, so that their sizes add up to
 * exactly totalBytes. Reading a piece walks that list and builds just the range asked for, so the
 * padding is counted rather than stored.
 */
#include "support/PaddedPng.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace testing_support {
namespace {

// Below the chunk length that decoders take for a hostile one (libpng's is 8,000,000 bytes).
constexpr std::size_t kMaxChunkData = std::size_t{4} << 20;
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC
constexpr std::size_t kEndChunkBytes = 12;
// Ancillary (lower case first), private (lower case second), safe to copy.
constexpr char kPaddingType[] = "paDd";

std::string bigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A chunk's CRC covers its type and data but not its length, so it starts from the type; the zeros
// follow in blocks of 64 KiB at most.
std::uint32_t paddingCrc(std::size_t zeros) {
    static const std::string block(64 * 1024, '\0');
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(kPaddingType), 4);
    for (std::size_t left = zeros; left > 0;) {
        const std::size_t step = std::min(left, block.size());
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(step));
        left -= step;
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace

PaddedPng::PaddedPng(std::string_view png, std::size_t totalBytes) {
    if (png.size() < kEndChunkBytes || png.substr(png.size() - 8, 4) != "IEND" ||
        totalBytes < png.size() + kChunkOverhead) {
        throw std::invalid_argument("PaddedPng: not a PNG image that ends in its end chunk, or no room to pad");
    }
    runs_.push_back({std::string(png.substr(0, png.size() - kEndChunkBytes))});
    for (std::size_t left = totalBytes - png.size(); left > 0;) {
        std::size_t data = std::min(kMaxChunkData, left - kChunkOverhead);
        // What this chunk leaves must be nothing or room for another whole chunk.
        const std::size_t rest = left - kChunkOverhead - data;
        // A rest of 1 to 11 bytes would make the next round's subtraction wrap. With left at
        // 4194321, data of 4194304 leaves 5, so data gives up 7 and the final 12 bytes become an
        // empty chunk.
        if (rest > 0 && rest < kChunkOverhead) data -= kChunkOverhead - rest;
        runs_.push_back({bigEndian32(static_cast<std::uint32_t>(data)) + kPaddingType});
        if (data > 0) runs_.push_back({{}, data});
        runs_.push_back({bigEndian32(paddingCrc(data))});
        left -= kChunkOverhead + data;
    }
    runs_.push_back({std::string(png.substr(png.size() - kEndChunkBytes))});
    for (const auto& run : runs_) size_ += run.size();
}

std::string PaddedPng::piece(std::size_t offset, std::size_t count) const {
    std::string out;
    for (const auto& run : runs_) {
        const std::size_t size = run.size();
        // An offset at or past the end skips every run and gives an empty string.
        if (offset >= size) {
            offset -= size;
            continue;
        }
        const std::size_t take = std::min(size - offset, count - out.size());
        if (run.bytes.empty())
            out.append(take, '\0');
        else
            out.append(run.bytes, offset, take);
        offset = 0;
        if (out.size() == count) break;
    }
    return out;
}

}  // namespace testing_support
