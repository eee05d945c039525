#include "engine/geodata/GeoFlightRoutePositionObject.hpp"

namespace engine {

void GeoFlightRoutePositionObject::copyToObject(GeoObject& target) const {
    KZJGeoObject::copyToObject(target);
    if (auto* position = dynamic_cast<GeoFlightRoutePositionObject*>(&target)) {
        position->setFullName(fullName_);
        position->setSequenceNumber(sequenceNumber_);
        position->setPointType(pointType_);
        position->setLabel(label_);
        position->setIsGreatCircleArcObject(isGreatCircleArcObject_);
    }
}

}  // namespace engine
