/*
 * Supplies the conversions ObjectMapping needs when a JSON value is not already of its field's
 * type. A table classifies the value with typeOf, asks its transformer whether it takes that pair
 * of types, and only then has it transform the value. An error returned from a transformer does
 * not fail the mapping: the table turns it into a skipped field.
 */
#include "app/rest/ObjectMapping.hpp"

#include "app/text/UtilitiesManager.hpp"
#include "platform/foundation/Date.hpp"

namespace app::mapping {

namespace {

class DefaultValueTransformer : public ValueTransformer {
public:
    // Each pair accepted here needs its branch in transformValue, which refuses whatever falls
    // through.
    bool validateTransformation(ValueType from, ValueType to) const override {
        return (from == ValueType::Number && to == ValueType::Text) ||
               (from == ValueType::Text && to == ValueType::Date);
    }

    platform::Result<std::optional<nlohmann::json>> transformValue(const nlohmann::json& value,
                                                                   ValueType to) const override {
        if (value.is_number() && to == ValueType::Text) {
            // Ids come as numbers or texts; a whole number reads as the service writes it.
            if (value.is_number_float()) return std::optional<nlohmann::json>(value.dump());
            // The parser holds non-negative integers as unsigned, so this branch keeps values
            // above the signed 64-bit maximum. 42 becomes "42", while a float 42.0 has already
            // left through dump as "42.0".
            return std::optional<nlohmann::json>(value.is_number_unsigned()
                                                     ? std::to_string(value.get<unsigned long long>())
                                                     : std::to_string(value.get<long long>()));
        }
        if (value.is_string() && to == ValueType::Date) {
            const auto date = articleDateFromString(value.get<std::string>());
            if (!date) return refusal("The text is no article date.");
            // JSON has no date kind, so a date field's assign receives a number of seconds.
            return std::optional<nlohmann::json>(platform::secondsSince1970(*date));
        }
        return refusal("The default transformer does not take this value.");
    }

private:
    static platform::Error refusal(std::string description) {
        return platform::Error{kMappingErrorDomain, 0, std::move(description)};
    }
};

class CompoundValueTransformer : public ValueTransformer {
public:
    explicit CompoundValueTransformer(std::vector<ValueTransformerPtr> transformers)
        : transformers_(std::move(transformers)) {}

    bool validateTransformation(ValueType from, ValueType to) const override { return find(from, to) != nullptr; }

    platform::Result<std::optional<nlohmann::json>> transformValue(const nlohmann::json& value,
                                                                   ValueType to) const override {
        if (const auto* transformer = find(typeOf(value), to)) return transformer->transformValue(value, to);
        return platform::Error{kMappingErrorDomain, 0, "No transformer takes this value."};
    }

private:
    // The first transformer that takes the pair wins; if its transformation then fails, later ones
    // are not tried. Null entries are skipped. The returned pointer is owned by transformers_ and
    // must not outlive this object.
    const ValueTransformer* find(ValueType from, ValueType to) const {
        for (const auto& transformer : transformers_)
            if (transformer && transformer->validateTransformation(from, to)) return transformer.get();
        return nullptr;
    }

    std::vector<ValueTransformerPtr> transformers_;
};

}  // namespace

ValueType typeOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return ValueType::Text;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return ValueType::Number;
        case nlohmann::json::value_t::boolean:
            return ValueType::Boolean;
        case nlohmann::json::value_t::array:
            return ValueType::List;
        case nlohmann::json::value_t::object:
            return ValueType::Object;
        // Takes in null and the library's binary and discarded kinds. Date and SubcategoryItem are
        // never returned, so fields of those types always need a transformer.
        default:
            return ValueType::Null;
    }
}

ValueTransformerPtr defaultValueTransformer() {
    static const ValueTransformerPtr transformer = std::make_shared<DefaultValueTransformer>();
    return transformer;
}

ValueTransformerPtr compoundValueTransformer(std::vector<ValueTransformerPtr> transformers) {
    return std::make_shared<CompoundValueTransformer>(std::move(transformers));
}

}  // namespace app::mapping
