#pragma once

#include "platform/ui/Color.hpp"

namespace settingskit {

/// The colours of the toolkit's screens. The defaults are the toolkit's own light look; an app
/// with a dark theme hands its colours in through the settings data, so the screens it pushes
/// from a dark screen stay dark down to the status bar.
struct QJAppearance {
    using Color = platform::ui::Color;

    /// Behind the grouped rows, up to the top of the screen (the status bar shows it).
    Color background = Color::rgb255(239, 239, 244);
    /// The rows' own fill: the settings screen's rounded cards, the feedback form's cells.
    Color rowBackground = Color::rgba(1, 1, 1, 0.8);
    Color text = Color::black();
    /// Section titles above the rows.
    Color sectionTitle = Color::rgb255(109, 109, 114);
    /// A row's value at its right (the version).
    Color detailText = Color::rgb255(142, 142, 147);
    Color separator = Color::rgb255(200, 199, 204);
};

}  // namespace settingskit
