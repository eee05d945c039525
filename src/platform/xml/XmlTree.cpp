#include "platform/xml/XmlTree.hpp"

#include <simdjson.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "platform/foundation/WorkerPool.hpp"

namespace platform::xml {

namespace {

// The bytes the tree being parsed on this thread may still take; null outside a parse.
thread_local std::size_t* remainingTreeBytes = nullptr;

void* allocateTreeBytes(std::size_t size) {
    if (std::size_t* remaining = remainingTreeBytes) {
        if (size > *remaining) return nullptr;  // the parser reports it as out of memory
        *remaining -= size;
    }
    return std::malloc(size);
}

// The library's allocation functions are process-wide: they are set once, before the first
// tree, and count only while a tree is being parsed on the calling thread.
void installBoundedAllocation() {
    static const bool installed = [] {
        pugi::set_memory_management_functions(&allocateTreeBytes, &std::free);
        return true;
    }();
    (void)installed;
}

class TreeBudget {
public:
    explicit TreeBudget(std::size_t bytes) : remaining_(bytes) { remainingTreeBytes = &remaining_; }
    ~TreeBudget() { remainingTreeBytes = nullptr; }
    TreeBudget(const TreeBudget&) = delete;
    TreeBudget& operator=(const TreeBudget&) = delete;

private:
    std::size_t remaining_;
};

bool isBlank(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    return true;
}

// Whether the document is UTF-8 as far as its start says: no byte-order mark or zero byte of
// a wider encoding, and no other encoding declared. Those documents are the event reader's.
bool declaredUtf8(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (bytes.size() >= 2 && (static_cast<unsigned char>(bytes[0]) >= 0xFE || bytes[0] == '\0' || bytes[1] == '\0'))
        return false;
    if (!bytes.starts_with("<?xml")) return true;
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos) return true;
    const std::size_t open = declaration.find_first_of("\"'", name);
    if (open == std::string_view::npos) return false;
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos) return false;
    std::string encoding(declaration.substr(open + 1, close - open - 1));
    for (char& c : encoding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return encoding == "utf-8" || encoding == "utf8";
}

// Bytes that are all UTF-8, and no zero byte among them: the tree's parser takes a zero byte
// for the end of the text, where the event reader refuses it.
bool plainUtf8(std::string_view bytes) {
    return simdjson::validate_utf8(bytes.data(), bytes.size()) && !std::memchr(bytes.data(), '\0', bytes.size());
}

// As a fragment, the parser keeps text beside the root as text instead of skipping it, so the
// check of the top level sees it.
constexpr unsigned kOptions = pugi::parse_fragment | pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                              pugi::parse_wconv_attribute | pugi::parse_doctype;

}  // namespace

void XmlTree::copyLeavingOut(std::string_view bytes, std::span<const Stretch> leftOut) {
    char* copy = buffer_.get();
    std::size_t from = 0, missing = 0;
    for (const Stretch& stretch : leftOut) {
        const std::size_t kept = stretch.offset - from;
        std::memcpy(copy, bytes.data() + from, kept);
        copy += kept;
        missing += stretch.length;
        gaps_.push_back({stretch.offset + stretch.length - missing, missing});
        from = stretch.offset + stretch.length;
    }
    std::memcpy(copy, bytes.data() + from, bytes.size() - from);
}

pugi::xml_parse_result XmlTree::parseLeavingOut(std::string_view bytes, std::span<const Stretch> leftOut) {
    pugi::xml_parse_result result;
    gaps_.clear();
    try {
        std::size_t leftOutBytes = 0, from = 0;
        for (const Stretch& stretch : leftOut) {
            leftOutBytes += stretch.length;
            // Stretches out of order or past the end would have the copy written past its room.
            if (stretch.offset < from || stretch.length > bytes.size() - stretch.offset) {
                leftOut = {};
                leftOutBytes = 0;
                break;
            }
            from = stretch.offset + stretch.length;
        }
        const std::size_t copyBytes = bytes.size() - leftOutBytes;
        buffer_ = std::make_unique_for_overwrite<char[]>(copyBytes);
        if (!bytes.empty()) {
            gaps_.reserve(leftOut.size());
            copyLeavingOut(bytes, leftOut);
        }
        // The copy is the document's size at most, the tree's own memory is what the bound
        // counts (per byte of the whole document).
        TreeBudget budget(bytes.size() * limits_.bytesPerDocumentByte + limits_.allowanceBytes);
        result = document_.load_buffer_inplace(buffer_.get(), copyBytes, kOptions, pugi::encoding_utf8);
    } catch (const std::bad_alloc&) {
        result.status = pugi::status_out_of_memory;
        result.offset = 0;
    }
    return result;
}

XmlTree::Fault XmlTree::parse(std::string_view bytes, std::span<const Stretch> leftOut) {
    installBoundedAllocation();
    document_.reset();
    root_ = {};
    fault_ = Fault::None;
    faultOffset_ = -1;
    faultText_.clear();
    const auto notUtf8 = [this] {
        document_.reset();
        fault_ = Fault::NotUtf8;
        faultText_ = "a document that is no UTF-8";
        return fault_;
    };
    if (!declaredUtf8(bytes)) return notUtf8();
    bool checkedUtf8 = true;
    pugi::xml_parse_result result;
    if (bytes.size() >= kConcurrentCheckBytes) {
        // A large document's bytes are checked by a job of the shared pool while the library
        // parses them (it reads any bytes safely); a tree of bytes that fail the check is
        // dropped. A busy pool leaves both to the calling thread, one after the other.
        std::atomic<int> next{0};
        WorkerPool::shared().runAlongside(2, [&] {
            for (int item = next++; item < 2; item = next++) {
                if (item == 0)
                    result = parseLeavingOut(bytes, leftOut);
                else
                    checkedUtf8 = plainUtf8(bytes);
            }
        });
    } else {
        if (!plainUtf8(bytes)) return notUtf8();
        result = parseLeavingOut(bytes, leftOut);
    }
    if (!checkedUtf8) return notUtf8();
    for (pugi::xml_node node = document_.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element) {
            root_ = node;
            break;
        }
    if (!result) {
        fault_ = result.status == pugi::status_out_of_memory ? Fault::TooLarge : Fault::Malformed;
        faultOffset_ = result.offset < 0 ? result.offset
                                         : static_cast<std::ptrdiff_t>(offsetInDocument(buffer_.get() + result.offset));
        faultText_ = result.description();
        return fault_;
    }
    return checkTopLevel();
}

std::size_t XmlTree::offsetInDocument(const char* nameOrText) const {
    const auto inCopy = static_cast<std::size_t>(nameOrText - buffer_.get());
    // The last stretch left out at or before that place.
    const auto after = std::upper_bound(gaps_.begin(), gaps_.end(), inCopy,
                                        [](std::size_t offset, const Gap& gap) { return offset < gap.offsetInCopy; });
    return after == gaps_.begin() ? inCopy : inCopy + std::prev(after)->missingBytes;
}

// The tree's parser takes several root elements, or text beside the root, as a fragment;
// a document has one root and nothing but white space beside it.
XmlTree::Fault XmlTree::checkTopLevel() {
    int elements = 0;
    for (pugi::xml_node node = document_.first_child(); node; node = node.next_sibling()) {
        const bool stray =
            node.type() == pugi::node_element
                ? ++elements > 1
                : node.type() == pugi::node_cdata || (node.type() == pugi::node_pcdata && !isBlank(node.value()));
        if (node.type() == pugi::node_doctype && std::string_view(node.value()).find('[') != std::string_view::npos) {
            fault_ = Fault::Malformed;
            faultText_ = "declarations in the document type";
            return fault_;
        }
        if (stray) {
            fault_ = Fault::Malformed;
            faultOffset_ = node.offset_debug();
            faultText_ = "content beside the root element";
            return fault_;
        }
    }
    if (elements == 0) {
        fault_ = Fault::Malformed;
        faultText_ = "no root element";
    }
    return fault_;
}

void XmlTree::deliver(XmlParser& parser, XmlParserDelegate& delegate) const {
    if (!root_ || fault_ != Fault::None) return;
    std::vector<const char*> attributes;
    const auto start = [&](pugi::xml_node element) {
        attributes.clear();
        for (pugi::xml_attribute attribute : element.attributes()) {
            attributes.push_back(attribute.name());
            attributes.push_back(attribute.value());
        }
        attributes.push_back(nullptr);
        delegate.didStartElement(parser, element.name(), XmlAttributes(attributes.data()));
    };
    parser.feed({}, false);
    const auto live = [&] { return parser.status() == XmlParser::Status::Parsing; };
    pugi::xml_node node = root_;
    while (node && live()) {
        bool descend = false;
        switch (node.type()) {
            case pugi::node_element:
                start(node);
                descend = true;
                break;
            case pugi::node_pcdata:
                delegate.foundCharacters(parser, node.value());
                break;
            case pugi::node_cdata:
                delegate.foundCDATA(parser, node.value());
                break;
            default:
                break;
        }
        if (descend && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Up past every element whose children are all delivered, ending each.
        while (node && live()) {
            if (node.type() == pugi::node_element) delegate.didEndElement(parser, node.name());
            if (node == root_) {
                node = {};
                break;
            }
            if (node.next_sibling()) {
                node = node.next_sibling();
                break;
            }
            node = node.parent();
        }
    }
    parser.reset();
}

std::string XmlTree::faultDescription() const {
    if (fault_ == Fault::None) return {};
    return faultOffset_ < 0 ? faultText_ : faultText_ + " at byte " + std::to_string(faultOffset_);
}

}  // namespace platform::xml
