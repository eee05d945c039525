#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.hpp"

namespace platform::json {

/// The error code of a document with a list longer than its reader allows.
inline constexpr long kErrorTooManyElements = 2;
/// The error code of a document of more values in all than its reader holds.
inline constexpr long kErrorTooManyValues = 3;

/// `parse` for documents whose lists have a known use: a list of more than
/// `maxArrayElements` values stops the parse (logged) before it is built, so a document
/// of a million entries costs its bytes, not gigabytes of values nobody will show.
Result<Json> parseBounded(std::string_view text, std::size_t maxArrayElements);

/// `parse` for a document held whole in memory, whose size in bytes alone does not bound what
/// it costs: each value takes tens of bytes however short its text ("[]" is two bytes, the
/// list it builds several dozen). A document of more than `maxValues` values in all (every
/// number, text, list and object at any depth, members' values among them) stops the parse
/// (logged) before more are built.
Result<Json> parseCounted(std::string_view text, std::size_t maxValues);

/// The error `parseBounded` gives a document with a list of more than `maxArrayElements`
/// values (also logged).
Error listTooLongError(std::size_t maxArrayElements);

/// `parseBounded`'s list bound for a document that arrives in pieces: fed every piece in
/// order, it tells as soon as a list holds more than `maxArrayElements` values, so a reader
/// can end a download there rather than fetch a million entries only to refuse them. It
/// counts as `parseBounded` does and checks nothing else: malformed text is the parse's to
/// refuse. One watch reads one document.
class ListLengthWatch {
public:
    explicit ListLengthWatch(std::size_t maxArrayElements) : maxArrayElements_(maxArrayElements) {}
    /// False from the piece in which a list goes past the bound on.
    bool accept(std::string_view piece);
    bool tooLong() const { return tooLong_; }

private:
    void read(char c);
    void countElement();

    std::size_t maxArrayElements_;
    /// By open container up to `kMaxDepth`, innermost last: an array's values so far, or
    /// a mark for an object; deeper ones, which the parse refuses anyway, are only counted.
    std::vector<std::size_t> open_;
    std::size_t untracked_ = 0;
    bool inString_ = false, escaped_ = false;
    /// A NUL byte makes the document one the parse refuses: nothing after it is counted.
    bool ended_ = false;
    /// After an array's "[" or ",": the next value, if any, is one of its elements.
    bool awaitingElement_ = false;
    bool tooLong_ = false;
};

}  // namespace platform::json
