// Kelvo's main window under test: loaded with the test's program folder, settings, recording MCI
// and scripted random source, and read back through its controls' names.
#pragma once

#include "kelvo/form1.h"
#include "kelvo/music.h"
#include "testsupport/main_window_fixture.h"
#include "testsupport/recording_mci.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::testing {

using Grid = std::array<int, 9>;  // cells 1..9

// What Start sends while music is on.
inline const std::vector<std::string> kStartMusic = {"STOP MIDIFILE ", "PLAY MIDIFILE FROM 0"};

// Pressing 5 on this grid leads to the grid 0 0 9 6 4 6 0 3 3, which sets off the longest chain
// there is: fourteen rounds.
inline constexpr Grid kLongestChainBeforePress5 = {0, 9, 9, 5, 2, 5, 0, 2, 3};

// The base of a Form1 test class (beside QObject): call InitForm1Test() from init() and
// CleanupForm1Test() from cleanup().
class Form1Fixture : protected testsupport::MainWindowFixture<Form1> {
protected:
    void InitForm1Test();
    void CleanupForm1Test();

    // A fresh Form1 over the test's folders, music and random source, shown and active.
    Form1* Load();

    // The draw that deals the digit d.
    static double Deal(int d) { return (d - 1 + 0.5) / 9.0; }
    // Scripts the nine draws that deal grid.
    void ScriptDeal(const Grid& grid);
    // Start with the digits 1..9 dealt (no rule holds on them).
    void StartWithCounting();

    // Command1(k), k = 1..9.
    QPushButton* Cell(int k) const;
    // The digits the nine grid buttons show.
    Grid Shown() const;
    // Lays out the model's grid without showing it, as the round before a press left it.
    void SetCells(const Grid& grid);

    // A tune file in the program folder.
    void PutTune(const QString& name) { PutProgramFile(name); }
    void StoreSetting(const QString& key, const QString& value);
    // The stored text, or "<absent>".
    QString StoredSetting(const QString& key) const;
    QString SettingsFile() const;

    std::unique_ptr<testsupport::RecordingMci> mci_;
    std::unique_ptr<KelvoMusic> music_;
    // Where the tunes and the help file lie, as in an installation; empty: the program folder,
    // as in the build tree.
    QString dataFolder_;
};

}  // namespace kelvo::testing
