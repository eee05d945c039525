#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Result.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

/// Told on the main thread whether a storm cell's details document could be read.
class VRDNExtentedDetailsDelegate {
public:
    virtual ~VRDNExtentedDetailsDelegate() = default;
    virtual void successfullyLoadedDetails() = 0;
    /// Why the document could not be had: the request's error (an HTTP error status as
    /// `KZJConnectionManager::kStatusErrorDomain`), or one of
    /// `VRDNExtentedDetails`' own (domain `kErrorDomain`).
    virtual void failedToLoadDetails(const platform::Error& error) = 0;
};

/// The details document of one storm cell of the storm-cell feed ("stormcells.xml" of the
/// vendor's storm-cell service): 29 measured and derived values of the cell. `loadDetails`
/// fetches and reads it on the calling (background) thread and reports to the delegate on
/// the main thread; the delegate is kept alive until then.
class VRDNExtentedDetails : public std::enable_shared_from_this<VRDNExtentedDetails> {
public:
    /// The name of the document's root element.
    static constexpr const char* kRootName = "StormCells";
    static constexpr const char* kDocumentName = "stormcells.xml";
    static constexpr const char* kErrorDomain = "engine.stormcells";
    enum ErrorCode : long {
        kErrorNoCell = 1,
        kErrorNoData = 2,
        kErrorMalformed = 3,
        kErrorWrongRoot = 4,
        kErrorNoClient = 5
    };

    /// `serviceURL`: the storm-cell service's address, as the engine settings give it;
    /// `http`: the client of the same engine (null: the details fail as unreachable).
    VRDNExtentedDetails(std::string vrdnId, std::shared_ptr<VRDNExtentedDetailsDelegate> delegate,
                        std::string serviceURL, std::shared_ptr<platform::net::HttpClient> http);

    /// The document's address: the storm-cell service, the cell id as one escaped path
    /// segment, "stormcells.xml". Empty for an empty id (there is no such document).
    static std::string detailsURL(const std::string& serviceURL, const std::string& vrdnId);
    /// Fetches and reads the document, then queues the report to the main thread.
    void loadDetails();
    /// Reads a document into the values: an error for no data, a malformed document or another
    /// root (each logged). The values come from the attributes of the root's first child.
    platform::Result<void> parseData(std::string_view data);

    const std::string& vrdnId() const { return vrdnId_; }

    std::int32_t hs() const { return hs_; }
    std::int32_t tp() const { return tp_; }
    std::int32_t hp() const { return hp_; }
    std::int32_t wp() const { return wp_; }
    std::int32_t lp() const { return lp_; }
    std::int32_t fp() const { return fp_; }
    float mc() const { return mc_; }
    float mn() const { return mn_; }
    float mi() const { return mi_; }
    float s1() const { return s1_; }
    float s6() const { return s6_; }
    float h3() const { return h3_; }
    float fh() const { return fh_; }
    float eh() const { return eh_; }
    float vil() const { return vil_; }
    float hz() const { return hz_; }
    float h5() const { return h5_; }
    float r2() const { return r2_; }
    float mz() const { return mz_; }
    float mh() const { return mh_; }
    float posh() const { return posh_; }
    float poh() const { return poh_; }
    float prate() const { return prate_; }
    float etop() const { return etop_; }
    float sv() const { return sv_; }
    float mv() const { return mv_; }
    float mg() const { return mg_; }
    float t1() const { return t1_; }
    float ct() const { return ct_; }

private:
    friend struct VRDNDetailsFields;
    void setAttribute(std::string_view name, std::string_view value);

    std::string vrdnId_;
    std::string serviceURL_;
    std::shared_ptr<platform::net::HttpClient> http_;
    std::shared_ptr<VRDNExtentedDetailsDelegate> delegate_;

    std::int32_t hs_ = 0, tp_ = 0, hp_ = 0, wp_ = 0, lp_ = 0, fp_ = 0;
    float mc_ = 0, mn_ = 0, mi_ = 0, s1_ = 0, s6_ = 0, h3_ = 0, fh_ = 0, eh_ = 0, vil_ = 0, hz_ = 0, h5_ = 0, r2_ = 0,
          mz_ = 0, mh_ = 0, posh_ = 0, poh_ = 0, prate_ = 0, etop_ = 0, sv_ = 0, mv_ = 0, mg_ = 0, t1_ = 0, ct_ = 0;
};

}  // namespace engine
