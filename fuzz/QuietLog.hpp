#pragma once

#include <string_view>

#include "platform/foundation/Log.hpp"

// Parsers log what they reject; millions of such lines would only slow the fuzzer down.
inline const bool kFuzzLogSilenced = (platform::setLogSink([](std::string_view) {}), true);
