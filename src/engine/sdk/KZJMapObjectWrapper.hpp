#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class MapLegendConfig;

/// What the facade hands the host app for one offered layer, overlay or overlay category.
/// The app reads names and ids, passes the object back to select or switch it, and calls
/// the few setters. Every query reads the wrapped configuration object at that moment.
/// This base answers every query with an empty result; the adapters override what
/// applies to them. Main thread only.
class KZJMapObjectWrapper {
public:
    /// The index of an object no longer in the configuration.
    static constexpr int kNotFound = -1;

    virtual ~KZJMapObjectWrapper() = default;

    virtual std::shared_ptr<MapLegendConfig> mapLegendConfig() const { return nullptr; }
    virtual int index() const { return 0; }
    virtual std::optional<std::string> getName() const { return std::nullopt; }
    virtual std::optional<std::string> getID() const { return std::nullopt; }
    virtual std::uint32_t getTransparency() const { return 0; }
    virtual void setTransparency(std::uint32_t) {}
    virtual bool isActive() const { return false; }
    virtual bool hasFuture() const { return false; }
    virtual bool hasPast() const { return false; }
    virtual bool hasLocation() const { return false; }
    virtual void setLocation(double, double) {}
    virtual bool hasRadius() const { return false; }
    virtual void setRadius(float) {}
};

}  // namespace engine
