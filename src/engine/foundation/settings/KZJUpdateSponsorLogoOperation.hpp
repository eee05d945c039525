#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/settings/KZJSponsorLogo.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

/// The error domain of a logo that was not updated; an HTTP error status is its own code.
inline constexpr char kSponsorLogoErrorDomain[] = "engine.sponsorLogo";
enum : long {
    kSponsorLogoNotAnImage = 1,
    kSponsorLogoDoesNotDecode = 2,
    kSponsorLogoNotWebAddress = 3,
    kSponsorLogoNotFetched = 4,
    kSponsorLogoNotWritten = 5,
};

/// One download pass of a sponsor's logo: each configured address (portrait, then
/// landscape) is fetched on its engine's client and its file replaced, atomically, by a
/// complete image reply. The pass works on a copy of its section's addresses, files and
/// client taken when it is made and shares only the section's sync time, so it never keeps
/// the section alive on its worker.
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
    /// Why entries were not updated, in entry order; read once the pass has finished.
    const std::vector<platform::Error>& failures() const { return failures_; }

protected:
    void main() override;

private:
    /// The reply, a complete image, is now in the entry's file; or why not.
    platform::Result<void> download(const Entry& entry);

    std::vector<Entry> entries_;
    std::vector<platform::Error> failures_;
    std::shared_ptr<KZJSponsorLogo::SyncTime> syncTime_;
    std::shared_ptr<platform::net::HttpClient> http_;
};

}  // namespace engine
