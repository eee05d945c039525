/*
 * Turns a traffic incidents reply into a list of objects while the XML is being parsed, without
 * building a tree. The reader tracks its depth in the document, gathers one incident's attributes
 * and texts in a record, and hands the record to a callback at the incident's end tag. The
 * callback makes the object, filters it and inserts it into the list. The list is returned only if
 * the whole document parsed; otherwise the caller gets an error.
 */
#include "engine/geodata/managers/GeoTrafficIncidentsObjectManager.hpp"

#include <functional>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/families/GeoTrafficIncidentsObject.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace {

/// Collects the incidents' records as the reader passes them: depth 1 is the root, 2 its
/// first child element (the container), 3 the incidents, 4 and 5 their parts.
class IncidentsReader : public platform::xml::XmlParserDelegate {
public:
    using Record = GeoTrafficIncidentsObject::Record;
    // Both callbacks are called without a check, so they must be set before parsing starts. The
    // record is reused for the next incident: a callback has to copy what it keeps.
    std::function<void(const Record&)> onIncident;
    std::function<void(std::string_view)> onUnexpected;

    bool isErrorPage() const { return errorPage_; }

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override {
        ++depth_;
        // Each start and end tag empties the text, so an element with children keeps only what
        // follows its last child.
        text_.clear();
        if (depth_ == 1 && name == "html") {
            errorPage_ = true;
            parser.abort();
        } else if (depth_ == 2) {
            // Later children of the root are passed over, even if they hold incidents.
            inContainer_ = !containerSeen_;
            containerSeen_ = true;
        } else if (depth_ == 3 && inContainer_) {
            // An element of another name is reported and its content skipped, since the branches
            // for depths 4 and 5 need inIncident_. Reading goes on with the next sibling.
            inIncident_ = name == "Incident";
            if (!inIncident_) {
                onUnexpected(name);
                return;
            }
            record_ = Record{};
            // The first Direction of an incident wins; later ones are ignored.
            directionRead_ = false;
            for (const auto& [key, value] : attributes) record_.attributes[std::string(key)] = std::string(value);
        } else if (inIncident_ && depth_ == 4) {
            part_ = name == "FullDesc"                   ? Part::FullDescription
                    : name == "ParameterizedDescription" ? Part::Parameterized
                                                         : Part::Other;
        } else if (inIncident_ && depth_ == 5 && part_ == Part::Parameterized && name == "Direction" &&
                   !directionRead_) {
            readingDirection_ = true;
        }
    }

    void foundCharacters(platform::xml::XmlParser&, std::string_view text) override { append(text); }
    void foundCDATA(platform::xml::XmlParser&, std::string_view text) override { append(text); }

    // The depth still counts the element that is closing, so the tests here use the same numbers
    // as in didStartElement. It is lowered last.
    void didEndElement(platform::xml::XmlParser&, std::string_view) override {
        if (inIncident_ && depth_ == 5 && readingDirection_) {
            record_.texts["ParameterizedDescription"] = text_;
            directionRead_ = true;
            readingDirection_ = false;
        } else if (inIncident_ && depth_ == 4) {
            if (part_ == Part::FullDescription) record_.texts["FullDesc"] = text_;
            part_ = Part::Other;
        } else if (depth_ == 3 && inIncident_) {
            onIncident(record_);
            inIncident_ = false;
        } else if (depth_ == 2) {
            inContainer_ = false;
        }
        text_.clear();
        --depth_;
    }

private:
    enum class Part { Other, FullDescription, Parameterized };

    void append(std::string_view text) {
        // Only the texts the incidents use are kept, and each within reason.
        const bool wanted = (inIncident_ && depth_ == 4 && part_ == Part::FullDescription) || readingDirection_;
        // Text may come in several pieces. Each is cut to the room left: with 65,000 bytes held,
        // 536 more fit and the rest is dropped.
        if (wanted && text_.size() < kMaxText) text_.append(text.substr(0, kMaxText - text_.size()));
    }

    static constexpr std::size_t kMaxText = 64 * 1024;
    int depth_ = 0;
    bool errorPage_ = false;
    bool containerSeen_ = false, inContainer_ = false, inIncident_ = false, readingDirection_ = false,
         directionRead_ = false;
    Part part_ = Part::Other;
    Record record_;
    std::string text_;
};

}  // namespace

platform::Result<GeoObjectList> GeoTrafficIncidentsObjectManager::readObjects(std::string_view data) {
    if (data.empty()) return documentError(kGeoDocumentEmpty);
    GeoObjectList objects;
    const std::string operation = std::string("-[") + managerName() + " parseData:objectManager:]";
    std::size_t count = 0;
    IncidentsReader reader;
    reader.onIncident = [&](const IncidentsReader::Record& record) {
        // Incidents filtered out below count too. Past the limit parsing still continues, so a
        // document broken further on is refused as a whole.
        if (++count > kMaxIncidents) return;
        auto object = std::make_shared<GeoTrafficIncidentsObject>();
        object->readRecord(record);
        if (filterOutParsedObject(*object)) return;
        // With all incidents equal, A, B, C and D arriving in turn end up as C, D, B, A.
        insertGeoObject(std::move(object), objects, 0, static_cast<std::ptrdiff_t>(objects.size()) - 1);
    };
    reader.onUnexpected = [&](std::string_view name) {
        platform::log(operation + ": Unexpected XML tag " + std::string(name));
    };
    platform::xml::XmlParser parser(&reader);
    const auto read = parser.parse(data);
    // An error page of the service instead of a reply: the providers reload, the incidents stay.
    if (reader.isErrorPage()) {
        // This check precedes the one on the parser's result because the reader itself stopped the
        // parse, which would otherwise be reported as a malformed document.
        postErrorPage();
        return documentError(kGeoDocumentErrorPage);
    }
    if (!read) {
        logIncorrectFormat(data);
        auto error = documentError(kGeoDocumentMalformed);
        // The parser's own error travels along, so the caller can still see why the document
        // failed.
        error.userInfo[platform::kUnderlyingErrorKey] = platform::errorToJson(read.error());
        return error;
    }
    return objects;
}

}  // namespace engine
