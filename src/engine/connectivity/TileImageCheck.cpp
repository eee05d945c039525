/*
 * Decides from the raw bytes, without decoding pixels, whether a buffer holds a whole PNG or JPEG,
 * and reads its size. The PNG walk is tried first and the JPEG walk second; each steps from one
 * length field to the next, checks that length against the buffer before using it, and gives no
 * size at the first thing that does not fit.
 */
#include "engine/connectivity/TileImageCheck.hpp"

#include <cstring>

namespace engine {
namespace {

std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
    // Goes through unsigned char because char may be signed: 0x89 would otherwise widen to
    // 0xFFFFFF89 and spoil the sum. The index is not checked, so callers must make sure the bytes
    // exist.
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

std::uint32_t bigEndian16(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (u(0) << 8) | u(1);
}

std::optional<TileImageSize> saneSize(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > kMaxTileImageSide || height > kMaxTileImageSide) return std::nullopt;
    return TileImageSize{width, height};
}

// Walks the chunk list: IHDR first with sane dimensions, at least one IDAT, and IEND as the
// last chunk with every length inside the buffer.
std::optional<TileImageSize> completePngSize(std::string_view b) {
    static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 8 || std::memcmp(b.data(), signature, 8) != 0) return std::nullopt;
    std::size_t at = 8;
    std::optional<TileImageSize> size;
    bool sawData = false;
    // A chunk has 12 bytes besides its data: length, type and checksum, 4 each.
    while (at + 12 <= b.size()) {
        std::uint32_t length = bigEndian32(b, at);
        std::string_view type = b.substr(at + 4, 4);
        // The loop condition keeps this subtraction from wrapping, whereas adding an untrusted
        // length to the position could overflow a 32-bit size.
        if (length > b.size() - at - 12) return std::nullopt;
        if (!size) {
            if (type != "IHDR" || length != 13) return std::nullopt;
            // Width and height open the chunk's data. For the first chunk, at 8, they are read at
            // 16 and 20, and the next chunk starts at 8 + 12 + 13 = 33.
            size = saneSize(bigEndian32(b, at + 8), bigEndian32(b, at + 12));
            if (!size) return std::nullopt;
        }
        if (type == "IDAT") sawData = true;
        at += 12 + length;
        if (type == "IEND") return sawData ? size : std::nullopt;
    }
    return std::nullopt;
}

bool isStartOfFrame(unsigned char marker) {
    // C4, C8 and CC lie inside the range but are not frame headers: they mark Huffman tables, a
    // reserved extension and arithmetic-coding conditioning.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments up to the start of scan, reads the frame size, then requires
// the end-of-image marker at the end of the buffer (entropy-coded data has no lengths).
std::optional<TileImageSize> completeJpegSize(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) {
        return std::nullopt;
    }
    std::size_t at = 2;
    std::optional<TileImageSize> size;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        unsigned char marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        std::uint32_t length = bigEndian16(b, at + 2);
        // The length counts its own two bytes but not the marker's two, so the segment ends at at
        // + 2 + length.
        if (length < 2 || at + 2 + length > b.size()) return std::nullopt;
        if (isStartOfFrame(marker)) {
            // The size fields end at at + 8, the last byte of a segment of length 7; height comes
            // before width.
            if (length < 7) return std::nullopt;
            const auto frame = saneSize(bigEndian16(b, at + 7), bigEndian16(b, at + 5));
            if (!frame) return std::nullopt;
            if (!size) size = frame;
        }
        if (marker == 0xDA) {
            std::size_t end = b.size();
            while (end > at && static_cast<unsigned char>(b[end - 1]) == 0x00) --end;  // padding
            // The end marker must lie wholly after the scan header, so header bytes that happen to
            // be FF D9 do not count. A scan with no frame header before it still gives no size.
            const bool complete = end >= at + 2 + length + 2 && static_cast<unsigned char>(b[end - 2]) == 0xFF &&
                                  static_cast<unsigned char>(b[end - 1]) == 0xD9;
            return complete ? size : std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

bool isWellFormedTileImage(std::string_view bytes) {
    return wellFormedTileImageSize(bytes).has_value();
}

std::optional<TileImageSize> wellFormedTileImageSize(std::string_view bytes) {
    if (auto size = completePngSize(bytes)) return size;
    return completeJpegSize(bytes);
}

}  // namespace engine
