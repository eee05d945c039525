// The platform's XML reader: event-driven, fed in one piece and in chunks, and as a tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuietLog.hpp"
#include "platform/xml/XmlDocument.hpp"
#include "platform/xml/XmlParser.hpp"

namespace {

// Also checks what the reader computes rather than copies from expat: each end tag's name
// (from the length its start tag had) and the walk over the attributes to their end.
class CountingDelegate : public platform::xml::XmlParserDelegate {
public:
    void didStartElement(platform::xml::XmlParser&, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override {
        bytes += name.size();
        open.emplace_back(name);
        std::size_t count = 0;
        for (auto [key, value] : attributes) {
            bytes += key.size() + value.size();
            ++count;
        }
        if (count != attributes.size()) __builtin_trap();
    }
    void didEndElement(platform::xml::XmlParser&, std::string_view name) override {
        if (open.empty() || open.back() != name) __builtin_trap();
        open.pop_back();
    }
    void foundCharacters(platform::xml::XmlParser&, std::string_view text) override { bytes += text.size(); }
    void foundCDATA(platform::xml::XmlParser&, std::string_view data) override { bytes += data.size(); }
    std::size_t bytes = 0;
    std::vector<std::string> open;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CountingDelegate delegate;
    platform::xml::XmlParser whole(&delegate);
    (void)whole.parse(text);

    delegate.open.clear();
    platform::xml::XmlParser chunked(&delegate);
    const std::size_t step = size / 3 + 1;
    for (std::size_t at = 0; at < size; at += step) (void)chunked.feed(text.substr(at, step), at + step >= size);

    (void)platform::xml::XmlDocument::parse(text);
    return 0;
}
