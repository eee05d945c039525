#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"

namespace platform::xml {

/// Error domain of every failure a parser reports.
inline constexpr std::string_view kXmlParserErrorDomain = "platform.xml";

/// The attributes of one start tag, in document order. A view into the parser's own
/// buffers: valid only during the callback that received it; copy what must outlive it.
class XmlAttributes {
public:
    using Attribute = std::pair<std::string_view, std::string_view>;

    XmlAttributes() = default;
    /// `pairs` is a null-terminated array name, value, name, value, ... (expat's layout).
    explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}

    std::size_t size() const;
    bool empty() const { return pairs_ == nullptr || pairs_[0] == nullptr; }
    Attribute operator[](std::size_t index) const { return {pairs_[2 * index], pairs_[2 * index + 1]}; }
    /// The value of the attribute called `name`, or nothing when the tag has none.
    std::optional<std::string_view> value(std::string_view name) const;

    class Iterator {
    public:
        explicit Iterator(const char** at) : at_(at) {}
        Attribute operator*() const { return {at_[0], at_[1]}; }
        Iterator& operator++() {
            at_ += 2;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const char** at_;
    };
    Iterator begin() const { return Iterator(pairs_); }
    Iterator end() const { return Iterator(pairs_ ? pairs_ + 2 * size() : nullptr); }

private:
    const char** pairs_ = nullptr;
};

class XmlParser;

/// Receives a parser's events. Every callback has a neutral default, so a delegate overrides
/// only what it reads. Text views are valid only during the callback.
class XmlParserDelegate {
public:
    virtual ~XmlParserDelegate() = default;

    virtual void didStartElement(XmlParser& parser, std::string_view name, const XmlAttributes& attributes);
    /// Character data in the pieces the reader happens to produce: one element's text may
    /// arrive in several calls (at line breaks, entity references and chunk boundaries).
    virtual void foundCharacters(XmlParser& parser, std::string_view text);
    /// The whole content of one CDATA section, delivered once, however it was split on input.
    /// CDATA text is not also passed to `foundCharacters`.
    virtual void foundCDATA(XmlParser& parser, std::string_view bytes);
    virtual void didEndElement(XmlParser& parser, std::string_view name);
    /// The document is malformed (or truncated, or exceeds the entity limits). Not called when
    /// a delegate stopped the parse with `abort()`.
    virtual void parseErrorOccurred(XmlParser& parser, const Error& error);
};

/// Event-driven XML reader. No namespace processing: "gml:Point" is an element name like any
/// other. No DTD or external entity is ever loaded; internal entity expansion is bounded by
/// the reader's amplification limits. A parser is reusable: `parse` always starts a new
/// document; `feed` starts one when the parser is idle or the previous document finished.
///
/// The delegate is a plain pointer: it must outlive every parse that uses it.
class XmlParser {
public:
    enum class Status {
        Idle,       ///< nothing parsed since creation or reset
        Parsing,    ///< fed part of a document, more expected
        Finished,   ///< a whole well-formed document was read
        Malformed,  ///< the document is not well-formed, truncated or too expansive
        Aborted,    ///< a delegate called `abort()`
    };
    /// Error codes outside the reader's own range.
    static constexpr long kAbortedErrorCode = -1;

    explicit XmlParser(XmlParserDelegate* delegate = nullptr);
    virtual ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    XmlParserDelegate* delegate() const { return delegate_; }
    void setDelegate(XmlParserDelegate* delegate) { delegate_ = delegate; }

    /// Reads a whole document: success when it was well-formed and nobody aborted, else the
    /// failure (the same as `error()`).
    Result<void> parse(std::string_view bytes);
    /// Reads the next piece of a document; `isFinal` marks the last one. True while the
    /// document is well-formed so far. After a failure or an abort, pieces are refused until
    /// `reset` or `parse`.
    bool feed(std::string_view chunk, bool isFinal);
    /// Stops the parse from inside a callback; no further events are delivered.
    void abort();
    /// Forgets the current document; the next `feed` starts a new one.
    void reset();

    Status status() const { return status_; }
    /// The failure of the last document (malformed or aborted), with "line" and "column" in
    /// its user info; nothing while parsing succeeds.
    const std::optional<Error>& error() const { return error_; }
    /// Position of the current event (1-based), or of the failure once parsing stopped.
    long lineNumber() const;
    long columnNumber() const;

private:
    struct Callbacks;
    void begin();
    bool fail(long code, std::string description);

    void* handle_ = nullptr;  // expat's parser and its handlers' state, kept out of this header
    XmlParserDelegate* delegate_ = nullptr;
    Status status_ = Status::Idle;
    std::optional<Error> error_;
    std::string cdata_;
    long stoppedLine_ = 0;
    long stoppedColumn_ = 0;
};

}  // namespace platform::xml
