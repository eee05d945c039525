#include "engine/connectivity/TileImageCheck.hpp"

#include <cstring>

namespace engine {
namespace {

std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

std::uint32_t bigEndian16(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (u(0) << 8) | u(1);
}

bool saneSize(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width <= kMaxTileImageSide && height <= kMaxTileImageSide;
}

// Walks the chunk list: IHDR first with sane dimensions, at least one IDAT, and IEND as the
// last chunk with every length inside the buffer.
bool isCompletePng(std::string_view b) {
    static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 8 || std::memcmp(b.data(), signature, 8) != 0) return false;
    std::size_t at = 8;
    bool first = true;
    bool sawData = false;
    while (at + 12 <= b.size()) {
        std::uint32_t length = bigEndian32(b, at);
        std::string_view type = b.substr(at + 4, 4);
        if (length > b.size() - at - 12) return false;
        if (first) {
            if (type != "IHDR" || length != 13) return false;
            if (!saneSize(bigEndian32(b, at + 8), bigEndian32(b, at + 12))) return false;
            first = false;
        }
        if (type == "IDAT") sawData = true;
        at += 12 + length;
        if (type == "IEND") return sawData;
    }
    return false;
}

bool isStartOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments up to the start of scan, reads the frame size, then requires
// the end-of-image marker at the end of the buffer (entropy-coded data has no lengths).
bool isCompleteJpeg(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) {
        return false;
    }
    std::size_t at = 2;
    bool sawFrame = false;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return false;
        unsigned char marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        std::uint32_t length = bigEndian16(b, at + 2);
        if (length < 2 || at + 2 + length > b.size()) return false;
        if (isStartOfFrame(marker)) {
            if (length < 7) return false;
            if (!saneSize(bigEndian16(b, at + 7), bigEndian16(b, at + 5))) return false;
            sawFrame = true;
        }
        if (marker == 0xDA) {
            std::size_t end = b.size();
            while (end > at && static_cast<unsigned char>(b[end - 1]) == 0x00) --end;  // padding
            return sawFrame && end >= at + 2 + length + 2 && static_cast<unsigned char>(b[end - 2]) == 0xFF &&
                   static_cast<unsigned char>(b[end - 1]) == 0xD9;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool isWellFormedTileImage(std::string_view bytes) {
    return isCompletePng(bytes) || isCompleteJpeg(bytes);
}

}  // namespace engine
