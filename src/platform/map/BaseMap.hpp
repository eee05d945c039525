#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"

struct _cairo;

namespace platform::ui {
class Image;
}

namespace platform::map {

/// The platform's map types: 0 standard, 1 satellite, 2 hybrid.
enum class MapType : unsigned { Standard = 0, Satellite = 1, Hybrid = 2 };

/// The map under everything: land, lakes, coastlines, country borders and US state and
/// county lines, drawn per tile from the bundled vector resource `basemap/basemap.bin`
/// (Natural Earth and US Census data, projected and simplified per zoom band when the
/// resource is made). Satellite and hybrid maps are the same drawing in other colours:
/// there is no imagery here. Immutable once loaded, so tiles are drawn on any thread.
class BaseMap {
public:
    enum class Kind : std::uint8_t { Fill = 0, Line = 1 };
    enum class Class : std::uint8_t {
        Land = 0,
        Lake = 1,
        Coastline = 2,
        CountryBorder = 3,
        StateBorder = 4,
        CountyBorder = 5
    };

    /// The bundle's base map, loaded once; an empty map (only sea) when the resource is
    /// missing or damaged, which is logged once.
    static std::shared_ptr<const BaseMap> shared();
    /// Loads `shared` on the global operation queue, for a moment the app is idle: the first
    /// map then finds it loaded (or waits for that load, never loading it twice).
    static void prepareShared();
    /// An empty map (only sea) standing for one that could not be loaded.
    static std::shared_ptr<const BaseMap> unavailable(platform::Error why);
    /// Parses a resource; truncated or malformed bytes give an error, never a crash.
    static platform::Result<std::shared_ptr<const BaseMap>> fromData(std::string_view bytes);
    static platform::Result<std::shared_ptr<const BaseMap>> fromFile(const std::filesystem::path& path);

    /// Draws tile (x, y) of zoom level z (rows from the north) into the square (0, 0,
    /// pixelSize, pixelSize) of `cr`.
    void drawTile(_cairo* cr, int x, int y, int z, double pixelSize, MapType type) const;
    /// The same tile as an image of `pixelSize` pixels at scale `scale`.
    std::shared_ptr<ui::Image> tileImage(int x, int y, int z, int pixelSize, double scale, MapType type) const;

    std::size_t featureCount() const;
    /// Why the bundle's base map could not be loaded (the empty stand-in of `shared`); none
    /// for a loaded map.
    const std::optional<platform::Error>& loadError() const { return loadError_; }

private:
    struct Feature {
        std::array<std::int32_t, 4> box;  // min x, min y, max x, max y in map points
        std::uint32_t firstRing;
        std::uint32_t ringCount;
    };
    struct Layer {
        Kind kind;
        Class klass;
        int minZoom;
        int maxZoom;
        std::vector<Feature> features;
    };
    struct Ring {
        std::uint32_t firstPoint;
        std::uint32_t pointCount;
    };

    void drawLayer(_cairo* cr, const Layer& layer, const double clip[4], double originX, double originY,
                   double pixelsPerPoint) const;

    std::vector<Layer> layers_;
    std::vector<Ring> rings_;
    std::vector<std::int32_t> points_;  // x, y pairs
    std::optional<platform::Error> loadError_;
};

}  // namespace platform::map
