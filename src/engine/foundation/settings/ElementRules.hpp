#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/foundation/settings/ConfigText.hpp"

namespace engine::config_text {

/// The element text as it is.
inline std::string plainText(std::string_view text) {
    return std::string(text);
}

/// One row of a section's reading table: the text of `element` goes, through a converter,
/// into a setter of the object being read. A section keeps one table per object it fills,
/// so a new element is one line, and the converter (which flag spelling, which number)
/// sits beside the element it belongs to.
template <class Target>
struct ElementRule {
    using Apply = void (*)(Target&, std::string_view);

    std::string_view element;
    Apply apply;

    /// The `apply` of a row: `Convert(text)` handed to `(target.*Setter)`.
    template <auto Setter, auto Convert>
    static void set(Target& target, std::string_view text) {
        (target.*Setter)(Convert(text));
    }
};

/// Applies the rule for `element` to `target`; false when the table has none.
template <class Target>
bool applyElementRule(std::span<const ElementRule<Target>> rules, std::string_view element, Target& target,
                      std::string_view text) {
    for (const auto& rule : rules) {
        if (rule.element != element) continue;
        rule.apply(target, text);
        return true;
    }
    return false;
}

}  // namespace engine::config_text
