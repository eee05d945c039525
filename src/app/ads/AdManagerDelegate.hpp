#pragma once

namespace app {

class AdManager;

/// Told when the native-ad pool has a new ready ad.
class AdManagerDelegate {
public:
    virtual ~AdManagerDelegate() = default;
    virtual void adIsAvailable(AdManager& manager) = 0;
};

}  // namespace app
