#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"

/// The object-mapping layer: tables that say which key of a reply's JSON object fills which
/// field of a record, and the mapping of an object through such a table.
namespace app::mapping {

/// Error domain of the mapping layer.
inline constexpr const char* kMappingErrorDomain = "app.mapping";
enum MappingErrorCode : long {
    kMappingNotAnObject = 1,
    /// A value the record refused (key-value validation); `userInfo["key"]` names its field.
    kMappingValidationFailed = 2,
};

/// The kinds of value the layer tells apart: those of JSON, and those the records' fields
/// hold that JSON has not.
enum class ValueType { Null, Text, Number, Boolean, List, Object, Date, SubcategoryItem };

ValueType typeOf(const nlohmann::json& value);

/// Turns a value of one type into the type a field holds. A transformer says which pairs of
/// types it takes; its answer is the value (a date as seconds since 1970), nothing (done, but
/// there is no value to set: the field keeps what it had), or an error.
class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;
    virtual bool validateTransformation(ValueType from, ValueType to) const = 0;
    virtual platform::Result<std::optional<nlohmann::json>> transformValue(const nlohmann::json& value,
                                                                           ValueType to) const = 0;
};
using ValueTransformerPtr = std::shared_ptr<const ValueTransformer>;

/// The transformer of a table that names none: a number becomes its decimal text, a text
/// read by the article date reader ("yyyy-MM-dd HH:mm:ss") a date.
ValueTransformerPtr defaultValueTransformer();
/// Hands each transformation to the first of `transformers` that takes its pair of types.
ValueTransformerPtr compoundValueTransformer(std::vector<ValueTransformerPtr> transformers);

/// A reply key and the record field it fills. `assign` sets the field from a value of
/// `type` (null: the field's default); a value that does not fit the field leaves it as it is.
template <class Record>
struct AttributeMapping {
    std::string sourceKey;
    std::string destinationKey;
    ValueType type;
    std::function<void(Record&, const nlohmann::json* value)> assign;
};

/// A reply key whose object (or list of objects) is mapped by a table of its own into the
/// related records of the field `destinationKey`. `assign` maps the value into the record
/// (null: no related record).
template <class Record>
struct RelationshipMapping {
    std::string sourceKey;
    std::string destinationKey;
    std::function<void(Record&, const nlohmann::json* value)> assign;
};

/// The mapping table of one record type.
///
/// Mapping an object: each attribute present in it is transformed to its field's type when
/// it is of another type (through the table's transformer, else the default one; a value no
/// transformer takes, or one that does not fit its field, is skipped) and set; a null sets the
/// field's default. A missing attribute sets the default only with
/// `assignsDefaultValueForMissingAttributes`, a missing relationship clears the related
/// records only with `assignsNilForMissingRelationships`. With `performsKeyValueValidation`,
/// a record type that validates values (`Record::validateValue(key, value)`) may refuse one,
/// which fails the whole mapping.
template <class Record>
class ObjectMapping {
public:
    void addAttributeMapping(AttributeMapping<Record> attribute) { attributes_.push_back(std::move(attribute)); }
    void addRelationshipMapping(RelationshipMapping<Record> relationship) {
        relationships_.push_back(std::move(relationship));
    }
    const std::vector<AttributeMapping<Record>>& attributeMappings() const { return attributes_; }
    const std::vector<RelationshipMapping<Record>>& relationshipMappings() const { return relationships_; }

    bool assignsNilForMissingRelationships() const { return assignsNilForMissingRelationships_; }
    void setAssignsNilForMissingRelationships(bool v) { assignsNilForMissingRelationships_ = v; }
    bool assignsDefaultValueForMissingAttributes() const { return assignsDefaultValueForMissingAttributes_; }
    void setAssignsDefaultValueForMissingAttributes(bool v) { assignsDefaultValueForMissingAttributes_ = v; }
    bool performsKeyValueValidation() const { return performsKeyValueValidation_; }
    void setPerformsKeyValueValidation(bool v) { performsKeyValueValidation_ = v; }
    /// None: the default transformer.
    const ValueTransformerPtr& valueTransformer() const { return valueTransformer_; }
    void setValueTransformer(ValueTransformerPtr transformer) { valueTransformer_ = std::move(transformer); }

    /// Fills `record` from `object` (see above).
    platform::Result<void> mapOnto(Record& record, const nlohmann::json& object) const {
        if (!object.is_object())
            return platform::Error{kMappingErrorDomain, kMappingNotAnObject, "Only an object maps into a record."};
        for (const auto& attribute : attributes_) {
            auto applied = applyAttribute(record, attribute, object);
            if (!applied) return applied.error();
        }
        for (const auto& relationship : relationships_) {
            const auto found = object.find(relationship.sourceKey);
            if (found == object.end()) {
                if (assignsNilForMissingRelationships_) relationship.assign(record, nullptr);
                continue;
            }
            relationship.assign(record, found->is_null() ? nullptr : &*found);
        }
        return {};
    }

    /// A new record from `object`.
    platform::Result<std::shared_ptr<Record>> map(const nlohmann::json& object) const {
        auto record = std::make_shared<Record>();
        auto mapped = mapOnto(*record, object);
        if (!mapped) return mapped.error();
        return record;
    }

private:
    platform::Result<void> applyAttribute(Record& record, const AttributeMapping<Record>& attribute,
                                          const nlohmann::json& object) const {
        const auto found = object.find(attribute.sourceKey);
        if (found == object.end()) {
            if (assignsDefaultValueForMissingAttributes_) attribute.assign(record, nullptr);
            return {};
        }
        if (found->is_null()) {
            attribute.assign(record, nullptr);
            return {};
        }
        auto value = transformed(*found, attribute.type);
        if (!value) return {};
        if constexpr (requires { Record::validateValue(std::string_view{}, nlohmann::json{}); }) {
            if (performsKeyValueValidation_ && !Record::validateValue(attribute.destinationKey, *value)) {
                platform::Error refused{kMappingErrorDomain, kMappingValidationFailed,
                                        "The record refused the value of " + attribute.destinationKey + "."};
                refused.userInfo["key"] = attribute.destinationKey;
                return refused;
            }
        }
        attribute.assign(record, &*value);
        return {};
    }

    /// The value as its field's type; nothing when it is not to be set.
    std::optional<nlohmann::json> transformed(const nlohmann::json& value, ValueType to) const {
        const ValueType from = typeOf(value);
        if (from == to) return value;
        const auto& transformer = valueTransformer_ ? valueTransformer_ : defaultValueTransformer();
        if (!transformer->validateTransformation(from, to)) return std::nullopt;
        return transformer->transformValue(value, to).valueOr(std::nullopt);
    }

    std::vector<AttributeMapping<Record>> attributes_;
    std::vector<RelationshipMapping<Record>> relationships_;
    bool assignsNilForMissingRelationships_ = false;
    bool assignsDefaultValueForMissingAttributes_ = false;
    bool performsKeyValueValidation_ = false;
    ValueTransformerPtr valueTransformer_;
};

}  // namespace app::mapping
