/*
 * Hashes bytes through OpenSSL into lower-case hex, either in one call or piece by piece through a
 * stream. Both routes finish in the same helper, and a failed OpenSSL call comes back as an empty
 * string.
 */
#include "platform/foundation/Digest.hpp"

#include <memory>

#include <openssl/evp.h>

namespace platform {
namespace {
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

std::string finalHex(EVP_MD_CTX* ctx) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, out, &length) != 1) return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x0A gives "0a" and keeps its leading zero.
        text.push_back(hex[out[i] >> 4]);
        text.push_back(hex[out[i] & 0xF]);
    }
    return text;
}

std::string digestHex(const EVP_MD* md, std::string_view bytes) {
    DigestContext ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1)
        return {};
    return finalHex(ctx.get());
}
}  // namespace

struct Md5Stream::Impl {
    DigestContext ctx{EVP_MD_CTX_new(), EVP_MD_CTX_free};
    // Must stay declared after `ctx`: members are initialised in declaration order, and this
    // initialiser uses the context.
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1;
};

Md5Stream::Md5Stream() : impl_(std::make_unique<Impl>()) {}
Md5Stream::~Md5Stream() = default;

void Md5Stream::update(std::string_view bytes) {
    // One failure sticks: later pieces are skipped and `hex` answers empty. Pieces given after
    // `hex` are ignored too.
    if (impl_->ok) impl_->ok = EVP_DigestUpdate(impl_->ctx.get(), bytes.data(), bytes.size()) == 1;
}

std::string Md5Stream::hex() {
    if (!impl_->ok) return {};
    impl_->ok = false;  // a context is final once read
    return finalHex(impl_->ctx.get());
}

std::string md5Hex(std::string_view bytes) {
    return digestHex(EVP_md5(), bytes);
}
std::string sha1Hex(std::string_view bytes) {
    return digestHex(EVP_sha1(), bytes);
}

}  // namespace platform
