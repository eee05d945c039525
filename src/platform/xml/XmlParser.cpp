#include "platform/xml/XmlParser.hpp"

#include <expat.h>

#include <new>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::xml {

namespace {

// What a parser's handle points to: expat's parser and what the handlers keep between events.
struct Native {
    XML_Parser expat;
    // The length of each open element's name. Expat hands names over without it, and an end
    // tag's name is its start tag's, so each name is measured once.
    std::vector<std::size_t> openNameLengths;
};

Native& native(void* handle) {
    return *static_cast<Native*>(handle);
}

XML_Parser expat(void* handle) {
    return native(handle).expat;
}

void* createNative() {
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return nullptr;
    auto* created = new (std::nothrow) Native{parser, {}};
    if (!created) XML_ParserFree(parser);
    return created;
}

// Expat takes at most INT_MAX bytes a call. Every call but the last also makes expat walk the
// bytes it just read to update its line and column (a final call leaves that to the error
// path), which cost 14 % of a 5 MB read in 1 MiB pieces: a document is handed over whole.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

}  // namespace

std::size_t XmlAttributes::size() const {
    std::size_t count = 0;
    if (pairs_)
        while (pairs_[2 * count]) ++count;
    return count;
}

std::optional<std::string_view> XmlAttributes::value(std::string_view name) const {
    if (!pairs_) return std::nullopt;
    for (const char** at = pairs_; *at; at += 2)
        if (name == *at) return std::string_view(at[1]);
    return std::nullopt;
}

void XmlParserDelegate::didStartElement(XmlParser&, std::string_view, const XmlAttributes&) {}
void XmlParserDelegate::foundCharacters(XmlParser&, std::string_view) {}
void XmlParserDelegate::foundCDATA(XmlParser&, std::string_view) {}
void XmlParserDelegate::didEndElement(XmlParser&, std::string_view) {}
void XmlParserDelegate::parseErrorOccurred(XmlParser&, const Error&) {}

// Expat's callbacks. The handlers run for every event, so each is one check and one call:
// CDATA text goes to a handler of its own while a section is open, and an abort takes every
// handler away, since expat may still deliver a few events it had already decoded (the end
// of an empty element, for one).
struct XmlParser::Callbacks {
    static XmlParser& self(void* userData) { return *static_cast<XmlParser*>(userData); }

    static void startElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
        XmlParser& p = self(userData);
        const std::string_view view(name);
        native(p.handle_).openNameLengths.push_back(view.size());
        if (p.delegate_) p.delegate_->didStartElement(p, view, XmlAttributes(attributes));
    }
    static void endElement(void* userData, const XML_Char* name) {
        XmlParser& p = self(userData);
        std::vector<std::size_t>& lengths = native(p.handle_).openNameLengths;
        const std::string_view view(name, lengths.back());
        lengths.pop_back();
        if (p.delegate_) p.delegate_->didEndElement(p, view);
    }
    static void characters(void* userData, const XML_Char* text, int length) {
        XmlParser& p = self(userData);
        if (p.delegate_) p.delegate_->foundCharacters(p, std::string_view(text, static_cast<std::size_t>(length)));
    }
    static void cdataCharacters(void* userData, const XML_Char* text, int length) {
        self(userData).cdata_.append(text, static_cast<std::size_t>(length));
    }
    static void startCdata(void* userData) {
        XmlParser& p = self(userData);
        p.cdata_.clear();
        XML_SetCharacterDataHandler(expat(p.handle_), &cdataCharacters);
    }
    static void endCdata(void* userData) {
        XmlParser& p = self(userData);
        XML_SetCharacterDataHandler(expat(p.handle_), &characters);
        if (p.delegate_) p.delegate_->foundCDATA(p, p.cdata_);
    }

    static void install(XML_Parser parser) {
        XML_SetElementHandler(parser, &startElement, &endElement);
        XML_SetCharacterDataHandler(parser, &characters);
        XML_SetCdataSectionHandler(parser, &startCdata, &endCdata);
    }
    static void remove(XML_Parser parser) {
        XML_SetElementHandler(parser, nullptr, nullptr);
        XML_SetCharacterDataHandler(parser, nullptr);
        XML_SetCdataSectionHandler(parser, nullptr, nullptr);
    }
};

XmlParser::XmlParser(XmlParserDelegate* delegate) : handle_(createNative()), delegate_(delegate) {}

XmlParser::~XmlParser() {
    if (!handle_) return;
    XML_ParserFree(expat(handle_));
    delete &native(handle_);
}

void XmlParser::begin() {
    status_ = Status::Parsing;
    error_.reset();
    cdata_.clear();
    native(handle_).openNameLengths.clear();
    XML_Parser parser = expat(handle_);
    // Reset clears handlers and user data, so everything is installed for each document.
    XML_ParserReset(parser, nullptr);
    XML_SetUserData(parser, this);
    Callbacks::install(parser);
    // No external DTD subset or parameter entity is read, and without an external entity
    // handler a reference to an external entity is skipped rather than loaded. The
    // amplification limits against nested internal entities are expat's defaults.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

void XmlParser::reset() {
    status_ = Status::Idle;
    error_.reset();
    cdata_.clear();
}

Result<void> XmlParser::parse(std::string_view bytes) {
    reset();
    if (feed(bytes, true)) return {};
    return error_.value_or(Error{std::string(kXmlParserErrorDomain), 0, "The document was not read."});
}

bool XmlParser::feed(std::string_view chunk, bool isFinal) {
    if (status_ == Status::Malformed || status_ == Status::Aborted) return false;
    if (status_ != Status::Parsing) {
        if (!handle_) return fail(XML_ERROR_NO_MEMORY, XML_ErrorString(XML_ERROR_NO_MEMORY));
        begin();
    }
    XML_Parser parser = expat(handle_);
    bool last = false;
    while (!last) {
        std::string_view piece = chunk.substr(0, kMaxPiece);
        chunk.remove_prefix(piece.size());
        last = chunk.empty();
        if (XML_Parse(parser, piece.data(), static_cast<int>(piece.size()), last && isFinal) != XML_STATUS_OK) {
            if (status_ == Status::Aborted) return false;
            XML_Error code = XML_GetErrorCode(parser);
            return fail(code, XML_ErrorString(code));
        }
    }
    if (isFinal) status_ = Status::Finished;
    return true;
}

void XmlParser::abort() {
    if (status_ != Status::Parsing) return;
    stoppedLine_ = lineNumber();
    stoppedColumn_ = columnNumber();
    status_ = Status::Aborted;
    error_ = Error{std::string(kXmlParserErrorDomain), kAbortedErrorCode, "parsing aborted",
                   nlohmann::json{{"line", stoppedLine_}, {"column", stoppedColumn_}}};
    Callbacks::remove(expat(handle_));
    XML_StopParser(expat(handle_), XML_FALSE);
}

bool XmlParser::fail(long code, std::string description) {
    stoppedLine_ = lineNumber();
    stoppedColumn_ = columnNumber();
    status_ = Status::Malformed;
    error_ = Error{std::string(kXmlParserErrorDomain), code, std::move(description),
                   nlohmann::json{{"line", stoppedLine_}, {"column", stoppedColumn_}}};
    if (delegate_) delegate_->parseErrorOccurred(*this, *error_);
    return false;
}

long XmlParser::lineNumber() const {
    if (status_ == Status::Malformed || status_ == Status::Aborted) return stoppedLine_;
    if (!handle_ || status_ == Status::Idle) return 0;
    return static_cast<long>(XML_GetCurrentLineNumber(expat(handle_)));
}

long XmlParser::columnNumber() const {
    if (status_ == Status::Malformed || status_ == Status::Aborted) return stoppedColumn_;
    if (!handle_ || status_ == Status::Idle) return 0;
    return static_cast<long>(XML_GetCurrentColumnNumber(expat(handle_))) + 1;
}

}  // namespace platform::xml
