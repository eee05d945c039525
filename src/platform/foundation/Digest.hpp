#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Lower-case hexadecimal digests of the bytes given.
std::string md5Hex(std::string_view bytes);
std::string sha1Hex(std::string_view bytes);

}  // namespace platform
