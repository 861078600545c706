// What makes one game's game-over dialog differ from another's: its size, its words, where its
// controls stand and which of the extra steps it takes. Plain data, one row per game.
#pragma once

namespace scorekeep {

// Positions and sizes are in twips; a size not named here is the same in all four games.
struct GmendVariant {
    struct Spot {
        int left;
        int top;
    };
    struct Box {
        int left;
        int top;
        int width;
        int height;
    };

    int clientWidth;
    int clientHeight;
    bool inTaskBar;
    const char* label1Caption;
    const char* label1Fore;
    Box label1;
    double label1Points;
    const char* label3Caption;
    Box label3;
    const char* unitCaption;
    // What a screen reader calls the result, "%1" its value: "%1 点", the unit said with it.
    const char* resultName;
    Spot label2;
    Spot label4;
    Spot command2;
    Spot command1;
    Spot label5;
    Spot pname;
    const char* retryCaption;
    const char* quitCaption;
    bool retryFirst = false;       // the retry button leads the tab order and has the focus
    bool hiScoreCaption = false;   // Label3 reads "HI-Score" while a name is asked
    bool failedRunLabels = false;  // the run of games without a hit, and the 0 key
};

}  // namespace scorekeep
