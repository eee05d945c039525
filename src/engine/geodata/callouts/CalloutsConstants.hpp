#pragma once

#include <string_view>

namespace engine {

/// The sizes of the callout and of every info cell, one value for phones and one for
/// tablets, chosen by the device's interface idiom. A value: the table itself is constant.
class CalloutsConstants {
public:
    // The callout view's class values that the info cells read.
    static constexpr double kCalloutSectionHeaderHeight = 18.0;
    static constexpr double kCalloutNormalFontSize = 11.0;
    static constexpr double kTableAlignment = 2.0;
    static constexpr double kCalloutIconSizeWidth = 18.0;
    static constexpr double kCalloutIconSizeHeight = 18.0;

    /// The table for the device's idiom as it is when asked (a test can stand in a tablet).
    static CalloutsConstants sharedCalloutsConstants();
    /// A table for the given idiom (0 phone, 1 tablet), for tests and previews.
    explicit constexpr CalloutsConstants(int deviceIdiom) : deviceIdiom_(deviceIdiom == 1 ? 1 : 0) {}

    /// The value of `key` for the device; 0 for a key the table does not hold.
    double dimentionForKey(std::string_view key) const;
    int deviceIdiom() const { return deviceIdiom_; }

private:
    int deviceIdiom_;
};

}  // namespace engine
