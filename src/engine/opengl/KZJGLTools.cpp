/*
 * Turns shader files into GL programs and pixels into GL textures. Failures in the shader path are
 * logged where they happen and passed up as 0, with the GL objects made so far deleted. The image
 * loaders end in one upload routine, which leaves the new texture bound to GL_TEXTURE_2D and hands
 * its id to the caller, who must delete it.
 */
#include "engine/opengl/KZJGLTools.hpp"

#include <GLES2/gl2.h>
#include <cairo.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {

const char* kindOf(unsigned type) {
    return type == GL_VERTEX_SHADER ? "vertex" : "fragment";
}

platform::Result<std::string> readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return platform::Error{"engine.gl", 1, "The file \"" + path.filename().string() + "\" couldn't be opened.", {}};
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
}

}  // namespace

std::filesystem::path KZJGLTools::shaderPath(const std::string& name, const std::string& type) {
    return platform::Bundle::main().pathForResource(name, type, "shaders").value_or(std::filesystem::path());
}

unsigned KZJGLTools::compileShaderFromPath(const std::filesystem::path& path, unsigned type) {
    const auto source = readText(path);
    if (!source) {
        platform::log(std::string("Error loading ") + kindOf(type) + " shader content: " + source.error().description);
        return 0;
    }
    const GLuint shader = glCreateShader(type);
    const char* text = source->c_str();
    // A null length array tells GL that the source ends at its NUL, which c_str() provides.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // GL ends what it writes with a NUL, so a longer log is cut to 255 characters and still
        // prints as a string.
        std::array<char, 256> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        platform::log(std::string("Error during ") + kindOf(type) + " shader compiling: " + log.data());
        return 0;
    }
    return shader;
}

unsigned KZJGLTools::compileProgramWithVertexShaderPath(const std::filesystem::path& vertexPath,
                                                        const std::filesystem::path& fragmentPath) {
    const GLuint vertex = compileShaderFromPath(vertexPath, GL_VERTEX_SHADER);
    if (!vertex) return 0;
    const GLuint fragment = compileShaderFromPath(fragmentPath, GL_FRAGMENT_SHADER);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them when the program is
    // deleted, so neither the linked nor the failed case needs further shader clean-up.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 256> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(program);
        platform::log(std::string("Error during program linking: ") + log.data());
        return 0;
    }
    return program;
}

unsigned KZJGLTools::loadTextureWithImageData(const std::uint8_t* data, float width, float height, int filter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // ES 2.0 can sample a texture whose sides are not powers of two only with edge clamping, and
    // the sizes passed in are not restricted here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // RGBA rows are a multiple of 4 bytes long, for example 12 for 3 pixels, so tightly packed
    // data fits this alignment. Null data reserves the storage without filling it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, data);
    return texture;
}

unsigned KZJGLTools::loadTextureWithImageData(const std::uint8_t* data, float width, float height) {
    return loadTextureWithImageData(data, width, height, GL_LINEAR);
}

unsigned KZJGLTools::loadTextureForImage(const platform::ui::Image& image) {
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    if (width <= 0 || height <= 0) return 0;
    cairo_surface_t* surface = image.surface();
    cairo_surface_flush(surface);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the stride, since cairo may pad them beyond width x 4 bytes; the
        // copy is packed tightly for the upload.
        const auto* row = reinterpret_cast<const std::uint32_t*>(source + static_cast<std::size_t>(stride) * y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            std::uint8_t* out = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // Cairo's pixel is one native-endian word with alpha on top, so shifts give the right
            // bytes on either byte order: 0x80402010 becomes 40, 20, 10, 80 in hexadecimal.
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            out[3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    return loadTextureWithImageData(rgba.data(), static_cast<float>(width), static_cast<float>(height));
}

unsigned KZJGLTools::loadTextureWithFileName(const std::string& name, const KZJStationResources& resources) {
    auto image = KZJImage::load(name, resources);
    if (!image) {
        platform::log("Failed to load image " + name);
        return 0;
    }
    return loadTextureForImage(**image);
}

bool KZJGLTools::slowGLPlatform() {
    const std::string model = KZJUtil::deviceModelID();
    for (const char* prefix : {"x86", "iPad1", "iPod2", "iPhone2", "iPhone3"})
        if (model.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace engine
