#pragma once

// The layer and overlay model and the configuration sections use the engine's named
// constants (provider parameter names, notification names, multi-layer definition ids).
#include "engine/services/KZJConstants.hpp"
