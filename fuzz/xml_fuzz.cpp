// The platform's XML reader: event-driven, fed in one piece and in chunks, and as a tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.hpp"
#include "platform/xml/XmlDocument.hpp"
#include "platform/xml/XmlParser.hpp"

namespace {

class CountingDelegate : public platform::xml::XmlParserDelegate {
public:
    void didStartElement(platform::xml::XmlParser&, std::string_view name,
                         const platform::xml::XmlAttributes&) override {
        bytes += name.size();
    }
    void foundCharacters(platform::xml::XmlParser&, std::string_view text) override { bytes += text.size(); }
    void foundCDATA(platform::xml::XmlParser&, std::string_view data) override { bytes += data.size(); }
    std::size_t bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CountingDelegate delegate;
    platform::xml::XmlParser whole(&delegate);
    (void)whole.parse(text);

    platform::xml::XmlParser chunked(&delegate);
    const std::size_t step = size / 3 + 1;
    for (std::size_t at = 0; at < size; at += step) (void)chunked.feed(text.substr(at, step), at + step >= size);

    (void)platform::xml::XmlDocument::parse(text);
    return 0;
}
