// A game's hi-score file on disk: loading it, and saving it atomically under its lock.
#pragma once

#include "common/hiscore.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace scorekeep {

// Why a file operation failed, as the message box tells the player (Japanese, UTF-8).
struct FileError {
    std::string path;
    std::string message;
};

// The game's file in its score folder: the folder the game writes its files in, its program
// folder or the player's data folder. Every operation opens and closes the file itself.
class HiScoreFile {
public:
    HiScoreFile(const ScoreRules& rules, QString scoreFolder);

    const ScoreRules& rules() const { return rules_; }
    QString path() const;

    // Reads the record, creating an empty file when there is none. Nothing when the file
    // or folder cannot be used; error then says why.
    std::optional<HiScoreTable> LoadTable(FileError* error) const;
    // Writes the table as it stands, atomically, under the file's lock.
    bool SaveTable(const HiScoreTable& table, FileError* error) const;

    // A name entry: under the lock, loads what the file holds now, fills Morvel's empty
    // times, inserts, stamps and saves. Gives the table as saved and the rank taken.
    struct EntryResult {
        HiScoreTable table;
        std::optional<int> rank;
    };
    std::optional<EntryResult> SaveNameEntry(std::int32_t rankedValue, std::int32_t companionValue,
                                             std::string nameBytes, FileError* error) const;
    // Pellik: under the lock, stores run as the worst failed run when it beats the stored one
    // (no stamp). Gives the table as it now stands in the file.
    std::optional<HiScoreTable> SaveWorstFailedRun(std::int32_t run, FileError* error) const;

private:
    const ScoreRules& rules_;
    QString scoreFolder_;
};

}  // namespace scorekeep
