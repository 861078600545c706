// What every game's about box tells the player of the games as a whole: that they are free
// software, and under which licence.
#pragma once

namespace scorekeep {

// One line of an about box, as the player reads it.
inline constexpr const char* kFreeSoftwareLine =
    "このソフトは MIT ライセンスのフリーソフトウェアです。";

}  // namespace scorekeep
