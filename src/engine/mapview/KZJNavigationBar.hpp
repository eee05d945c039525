#pragma once

#include "platform/ui/View.hpp"

namespace engine {

/// A bar a map host lays its own controls on: it draws nothing itself.
class KZJNavigationBar : public platform::ui::View {
public:
    using View::View;
    void drawRect(_cairo*, platform::ui::Rect) override {}
};

}  // namespace engine
