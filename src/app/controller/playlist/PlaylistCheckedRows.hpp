#pragma once

#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace app {

/// Which playlist rows are checked in edit mode, by playlist key ("<subcategory>-<article>"),
/// each "1" (checked) or "0". A key that is not held counts as unchecked. Main thread only.
class PlaylistCheckedRows {
public:
    /// The key of a playlist entry (its "subcategory_id", "-", its "article_id").
    static std::string keyForEntry(const nlohmann::json& entry);

    void setChecked(const std::string& key, bool checked) { checkedArticles_[key] = checked ? "1" : "0"; }
    bool isChecked(const std::string& key) const;
    /// Whether every entry of `entries` is checked. The marks must be exactly the entries':
    /// a stale mark of a row that is gone, or an entry never marked, makes it false.
    bool allChecked(const nlohmann::json& entries) const;
    /// Marks every entry of `entries` checked or unchecked.
    void setAll(const nlohmann::json& entries, bool checked);
    void forget(const std::string& key) { checkedArticles_.erase(key); }
    void clear() { checkedArticles_.clear(); }
    const std::map<std::string, std::string>& checkedArticles() const { return checkedArticles_; }

private:
    std::map<std::string, std::string> checkedArticles_;
};

}  // namespace app
