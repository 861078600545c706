// What the tests of the shipped tunes share: a tune read from its text, and the test suite run
// once for each of Kelvo's tunes.
#pragma once

#include "kelvo/tunes/tune.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tunes {

inline Tune Parse(const std::string& text) {
    std::string error;
    std::optional<Tune> tune = ParseTune(text, &error);
    EXPECT_TRUE(tune.has_value()) << error;
    return tune.value_or(Tune{});
}

// The parameter is the tune's name, as "KELVO1".
class ShippedTune : public testing::TestWithParam<const char*> {};

}  // namespace tunes
