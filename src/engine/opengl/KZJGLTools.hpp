#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::ui {
class Image;
}

namespace engine {

struct KZJStationResources;

/// Shader compiling, program linking and texture upload. Every call runs with the GL lock
/// held and a context current.
class KZJGLTools {
public:
    /// The shader file `<name>.<type>` ("vsh" or "fsh") among the app's shader resources.
    static std::filesystem::path shaderPath(const std::string& name, const std::string& type);
    /// The compiled shader, or 0 after logging why.
    static unsigned compileShaderFromPath(const std::filesystem::path& path, unsigned type);
    static unsigned compileProgramWithVertexShaderPath(const std::filesystem::path& vertexPath,
                                                       const std::filesystem::path& fragmentPath);
    /// A 2D texture of RGBA bytes (`width` x `height`), clamped at the edges.
    static unsigned loadTextureWithImageData(const std::uint8_t* data, float width, float height, int filter);
    static unsigned loadTextureWithImageData(const std::uint8_t* data, float width, float height);
    /// The image's pixels (premultiplied), linear filtering.
    static unsigned loadTextureForImage(const platform::ui::Image& image);
    /// An engine image by name; 0 after logging "Failed to load image %@" when missing.
    static unsigned loadTextureWithFileName(const std::string& name, const KZJStationResources& resources);
    /// Machines too slow for the one-pass polar drawing.
    static bool slowGLPlatform();
};

}  // namespace engine
