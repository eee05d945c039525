#pragma once

#include <string>

namespace engine {

/// Screen facts and small view helpers of the engine. The parts that work on views,
/// colours and images join this class with the platform's UI layer.
class KZJUtilUI {
public:
    /// Phones only: whether the main screen is taller than 480 points.
    static bool is4InchScreen();
    /// Orientations 1 and 2 are portrait, 3 and 4 landscape.
    static bool isPortraitOrientation(int orientation);
    /// The count for a badge: one digit below 10, otherwise "!".
    static std::string getLabelTextForCount(int count);
};

}  // namespace engine
