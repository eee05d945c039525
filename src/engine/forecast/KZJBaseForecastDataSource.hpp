#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Result.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

/// Reads forecast documents of the weather-data service: the document is parsed whole into a
/// tree (a year of hourly records reads in a fraction of the event-driven reader's time) and
/// handed to the subclass's element callbacks as the event-driven reader's events, which
/// make the records; a document the tree refuses (malformed, truncated, another encoding,
/// declared entities) goes to the event-driven reader itself. A reader is used on one thread
/// at a time.
class KZJBaseForecastDataSource : public platform::xml::XmlParserDelegate {
public:
    /// Reads a document synchronously. The records are appended to those read before; a
    /// document that is malformed or cut short keeps the records read up to the fault and
    /// answers the reader's error.
    platform::Result<void> parseData(std::string_view bytes);

    virtual std::size_t count() const = 0;
    /// For logs and debugging: each record on a line of its own, "[index] = " and the record.
    virtual std::string description() const = 0;
    /// A mark for the owner; no reader sets it.
    bool isModified() const { return isModified_; }
    void setIsModified(bool v) { isModified_ = v; }

private:
    bool isModified_ = false;
};

/// A record as the log shows an object of the platform: its class and address.
std::string forecastRecordDescription(const char* className, const void* record);

/// The records of one kind, in document order.
template <class Record>
class KZJForecastList : public KZJBaseForecastDataSource {
public:
    std::size_t count() const override { return forecastsArray_.size(); }
    /// The record at the index; null when the index is not below `count`.
    std::shared_ptr<Record> objectAtIndex(std::size_t index) const {
        return index < forecastsArray_.size() ? forecastsArray_[index] : nullptr;
    }
    const std::vector<std::shared_ptr<Record>>& forecastsArray() const { return forecastsArray_; }
    std::string description() const override {
        std::string text;
        for (std::size_t index = 0; index < forecastsArray_.size(); ++index)
            text += "\n[" + std::to_string(index) +
                    "] = " + forecastRecordDescription(Record::kClassName, forecastsArray_[index].get());
        return text;
    }

protected:
    void append(std::shared_ptr<Record> record) { forecastsArray_.push_back(std::move(record)); }

private:
    std::vector<std::shared_ptr<Record>> forecastsArray_;
};

}  // namespace engine
