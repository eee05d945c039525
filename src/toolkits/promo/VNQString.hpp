#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace promo {

/// Form fields in the order the toolkit built them (each service fixes its order).
using FormFields = std::vector<std::pair<std::string, std::string>>;

/// The toolkit's URL percent-encoding.
class VNQString {
public:
    VNQString() = delete;

    /// Every UTF-8 byte but ASCII letters, digits and "-", ".", "_", "~" becomes "%XX"
    /// (upper-case hex).
    static std::string encodedString(std::string_view text);
    /// "key=value" pairs of encoded keys and values joined with "&", in the fields' order;
    /// no fields give "".
    static std::string encodedStringFromDictionary(const FormFields& fields);
    /// Decodes "%XX" sequences; none when an escape is malformed or the bytes it gives are
    /// not UTF-8, the way the page bridge must treat what it cannot read.
    static std::optional<std::string> decodedString(std::string_view text);
};

}  // namespace promo
