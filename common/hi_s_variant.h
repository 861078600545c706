// What makes one game's hi-score dialog differ from another's: its window, its control table,
// which label shows which field of each rank, and whether it has the ranking-page button. Plain
// data, one row per game, with the helpers its control tables are written with.
#pragma once

#include "common/hiscore.h"
#include "platform/forms/tables.h"

#include <array>
#include <span>

namespace scorekeep {

using RankLabels = std::array<const char*, kRanks>;

struct HiSVariant {
    platform::forms::WindowSpec window;
    // OK comes first in every table: it is the first control that takes the focus.
    std::span<const platform::forms::Control> controls;
    RankLabels names;
    RankLabels rankedValues;
    RankLabels companions;  // none where the dialog does not show them
    const char* companionSuffix = "";
    const char* worstRunLabel = nullptr;  // the longest run of games without a hit
    bool rankingButton = false;
};

namespace hi_s_rows {

inline constexpr const char* kCaption = "HI-SCORE";
inline constexpr const char* kBack = "#8080FF";
inline constexpr platform::forms::FontSpec kLabelFont = {.family = platform::forms::kPGothic,
                                                         .points = 11.25};
inline constexpr int kLabelHeight = 255;

// A label of the table's one height and font.
constexpr platform::forms::Control TableLabel(const char* name, int left, int top, int width) {
    return {.name = name,
            .kind = platform::forms::Kind::Label,
            .left = left,
            .top = top,
            .width = width,
            .height = kLabelHeight,
            .font = kLabelFont};
}

// A rank's name or number, with what a screen reader calls it ("1位 得点 %1") and the column
// header that labels it, where the table has headers.
constexpr platform::forms::Control ValueLabel(const char* name, int left, int top, int width,
                                              const char* spoken,
                                              const char* labelledBy = nullptr) {
    platform::forms::Control label = TableLabel(name, left, top, width);
    label.accessibleName = spoken;
    label.labelledBy = labelledBy;
    label.back = "#C0C0FF";
    label.align = platform::forms::Align::Right;
    label.singleLine = true;
    return label;
}

// A fixed caption; one spread out with blanks ("名　前") is spoken without them.
constexpr platform::forms::Control CaptionLabel(const char* name, int left, int top, int width,
                                                const char* caption, const char* back,
                                                const char* spoken = nullptr) {
    platform::forms::Control label = TableLabel(name, left, top, width);
    label.caption = caption;
    label.accessibleName = spoken;
    label.back = back;
    label.align = platform::forms::Align::Centre;
    return label;
}

constexpr platform::forms::Control Button(const char* name, int left, int top, int width,
                                          const char* caption) {
    return {.name = name,
            .kind = platform::forms::Kind::Button,
            .left = left,
            .top = top,
            .width = width,
            .height = kLabelHeight,
            .caption = caption};
}

// OK in a dialog with a close box: Esc anywhere in it does what the close box does.
constexpr platform::forms::Control OkClosedByEsc(int left, int top, int width) {
    platform::forms::Control ok = Button("Command1", left, top, width, "OK");
    ok.isCancel = true;
    return ok;
}

}  // namespace hi_s_rows

}  // namespace scorekeep
