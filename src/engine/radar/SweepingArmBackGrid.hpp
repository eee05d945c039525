#pragma once

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/View.hpp"

namespace engine {

/// The range grid under a sweep arm: circles at the arm's length, two thirds and one third
/// of it (type 1 adds a cross and the diagonals; type 0 draws nothing). The type starts as the
/// map's engine stored it (`gRadarGridTypeKey`) and follows "changeRadarGridTypeNotification".
class SweepingArmBackGrid : public platform::ui::View {
public:
    SweepingArmBackGrid(platform::ui::Rect frame, int type);
    int type() const { return type_; }
    void setType(int type);
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    int type_ = 0;
    platform::ObserverToken changeType_;
};

}  // namespace engine
