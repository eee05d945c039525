#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/geodata/gml/GmlElement.hpp"

namespace engine {

/// Reads a GML feature document with the streaming XML reader, one `gml:featureMember` at a
/// time: only the member being read is held as elements, so a document of any size costs the
/// memory of its largest feature. The root must be a collection; its children must be
/// feature members (others are logged with "%s: Unexpected XML tag %@" and skipped).
///
/// A document is only good as a whole: members are handed over as they are read, so a caller
/// that must keep its previous state for a truncated or malformed document collects them
/// aside and uses them only when `read` answers `Outcome::Read`.
class GmlReader {
public:
    /// Elements one feature may hold: a document nesting more inside one member is taken as
    /// malformed rather than held in memory (features have tens of elements; their point
    /// lists are text).
    static constexpr std::size_t kMaxElementsPerFeature = 1u << 16;

    enum class Outcome {
        Read,       ///< a well-formed collection was read to its end
        HtmlPage,   ///< the root is "html": an error page of the service (read no further)
        WrongRoot,  ///< the root is neither "html" nor a collection
        Malformed,  ///< not XML, truncated or malformed (members before the fault were handed over)
    };
    using IsCollection = std::function<bool(std::string_view rootName)>;
    using MemberHandler = std::function<void(const GmlElement& featureMember)>;

    /// `operation` names the reading operation in the log lines.
    explicit GmlReader(std::string operation) : operation_(std::move(operation)) {}

    Outcome read(std::string_view bytes, const IsCollection& isCollection, const MemberHandler& onMember);

private:
    friend struct GmlReaderEvents;
    GmlElement* newElement(std::string_view name, GmlElement* parent);

    std::string operation_;
    /// Elements of the member being read; reused from one member to the next (a deque keeps
    /// their addresses while it grows).
    std::deque<GmlElement> pool_;
    std::size_t used_ = 0;
};

}  // namespace engine
