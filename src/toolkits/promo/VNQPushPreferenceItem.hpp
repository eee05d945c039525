#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace promo {

class VNQPushPreferenceItem;
using VNQPushPreferenceItemPtr = std::shared_ptr<VNQPushPreferenceItem>;

/// One push preference: its id, title and whether the subscriber wants it, with its child
/// preferences in the order the document gave them.
class VNQPushPreferenceItem {
public:
    /// Id from "id", title from "name", value from "value" read as a flag (numbers: not
    /// zero; text: starting, after spaces, a sign and zeros, with Y, y, T, t or 1-9).
    static VNQPushPreferenceItemPtr pushPreferenceItemWithData(const nlohmann::json& data);

    const std::string& preferenceID() const { return preferenceID_; }
    const std::string& preferenceTitle() const { return preferenceTitle_; }
    bool preferenceValue() const { return preferenceValue_; }
    void updateValue(bool value) { preferenceValue_ = value; }
    const std::vector<VNQPushPreferenceItemPtr>& preferences() const { return preferences_; }
    bool hasChildren() const { return !preferences_.empty(); }

    /// Links the child preference objects (an array, or an object's values) to the nodes
    /// `lookup` finds by id, and their own children below them; unknown ids are skipped.
    void setItemPreferences(const nlohmann::json& children,
                            const std::function<VNQPushPreferenceItemPtr(const std::string&)>& lookup);
    std::string description() const;

    static bool flagValue(const nlohmann::json& value);

private:
    void putChild(const VNQPushPreferenceItemPtr& child);
    bool reaches(const VNQPushPreferenceItem* node) const;

    std::string preferenceID_;
    std::string preferenceTitle_;
    bool preferenceValue_ = false;
    std::vector<VNQPushPreferenceItemPtr> preferences_;
};

}  // namespace promo
