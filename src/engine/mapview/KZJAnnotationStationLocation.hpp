#pragma once

#include <memory>

#include "platform/map/AnnotationView.hpp"

namespace engine {

class KZJSettings;

/// The station's marker on the map: the host's station dot (or its location dot when it has
/// none). It keeps its own taps, which do nothing, so a tap on it opens no callout.
class KZJAnnotationStationLocation : public platform::map::AnnotationView {
public:
    static std::shared_ptr<KZJAnnotationStationLocation> create(std::shared_ptr<platform::map::Annotation> annotation,
                                                                const KZJSettings& settings,
                                                                const std::string& reuseIdentifier = {});
    void onTapped() {}

private:
    using AnnotationView::AnnotationView;
};

}  // namespace engine
