#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/settings/KZJSponsorLogo.hpp"
#include "platform/foundation/OperationQueue.hpp"

namespace engine {

/// One download pass of a sponsor's logo: each configured address (portrait, then
/// landscape) is fetched and its file replaced, atomically, by a complete image reply. The
/// pass works on a copy of its section's addresses taken when it is made and shares only
/// the section's sync time, so it never keeps the section alive on its worker.
class KZJUpdateSponsorLogoOperation : public platform::Operation {
public:
    struct Entry {
        std::string url;
        std::filesystem::path path;
    };

    explicit KZJUpdateSponsorLogoOperation(const KZJSponsorLogo& owner);

    /// Adds { the address, the file } to the list when the address is set.
    static void addLogoEntryForURLString(const std::optional<std::string>& url, const std::filesystem::path& path,
                                         std::vector<Entry>& array);
    const std::vector<Entry>& entries() const { return entries_; }

protected:
    void main() override;

private:
    /// Whether the reply was a complete image, now in the entry's file.
    bool download(const Entry& entry);

    std::vector<Entry> entries_;
    std::shared_ptr<KZJSponsorLogo::SyncTime> syncTime_;
};

}  // namespace engine
