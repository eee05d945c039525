#pragma once

#include <array>
#include <map>
#include <string>

namespace engine {

/// The sizes of the callout and of every info cell, one value for phones and one for
/// tablets, chosen by the device's interface idiom.
class CalloutsConstants {
public:
    // The callout view's class values that the info cells read.
    static constexpr double kCalloutSectionHeaderHeight = 18.0;
    static constexpr double kCalloutNormalFontSize = 11.0;
    static constexpr double kTableAlignment = 2.0;
    static constexpr double kCalloutIconSizeWidth = 18.0;
    static constexpr double kCalloutIconSizeHeight = 18.0;

    static const CalloutsConstants& sharedCalloutsConstants();
    /// A table for the given idiom (0 phone, 1 tablet), for tests and previews.
    explicit CalloutsConstants(int deviceIdiom);

    /// The value of `key` for the device; 0 for a key the table does not hold.
    double dimentionForKey(const std::string& key) const;
    int deviceIdiom() const { return deviceIdiom_; }

private:
    static std::map<std::string, std::array<double, 2>> newDimentions();

    std::map<std::string, std::array<double, 2>> calloutDimentions_;
    int deviceIdiom_;
};

}  // namespace engine
