#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// Lower-case hexadecimal digests of the bytes given.
std::string md5Hex(std::string_view bytes);
std::string sha1Hex(std::string_view bytes);

/// The MD5 digest of bytes that arrive piece by piece (a document read in pieces), the same
/// as `md5Hex` of the pieces joined.
class Md5Stream {
public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;

    void update(std::string_view bytes);
    /// The digest of everything given so far; empty when the digest could not be made.
    std::string hex();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
