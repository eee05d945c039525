#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

/// RGBA pixels (`width` × `height`, rows from the top) as PNG bytes; empty when libpng fails.
std::string encodeRgbaPng(const std::vector<std::uint8_t>& pixels, int width, int height);

}  // namespace demo
