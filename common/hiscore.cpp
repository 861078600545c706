// The ranking operations of a top-three table and the record codec of its file.
#include "common/hiscore.h"

#include <cstring>
#include <utility>

namespace scorekeep {
namespace {

// The seconds Morvel puts in a table that has never had a time entered: ten hours.
constexpr std::int32_t kEmptyTime = 36000;

// A name's byte count is a 16-bit field.
constexpr std::size_t kMaxNameBytes = 0xFFFF;

bool IsBetter(const ScoreRules& rules, std::int32_t value, std::int32_t than) {
    return rules.better == Better::Higher ? value > than : value < than;
}

// Visits the record's fields in file order, so reading and writing share one layout.
template <typename Table, typename Visitor>
void VisitRecord(const ScoreRules& rules, Table& table, Visitor& visit) {
    for (auto& entry : table.ranks) {
        switch (rules.order) {
            case FieldOrder::ValueNameCompanion:
                visit.Int32(entry.rankedValue);
                visit.Name(entry.nameBytes);
                visit.Int32(entry.companionValue);
                break;
            case FieldOrder::NameCompanionValue:
                visit.Name(entry.nameBytes);
                visit.Int32(entry.companionValue);
                visit.Int32(entry.rankedValue);
                break;
            case FieldOrder::ValueName:
                visit.Int32(entry.rankedValue);
                visit.Name(entry.nameBytes);
                break;
        }
    }
    visit.Int32(table.formatTag);
    if (rules.hasCheckWord) {
        visit.Int32(table.checkWord);
    }
    if (rules.hasWorstFailedRun) {
        visit.Int32(table.worstFailedRun);
    }
}

// Once a field is cut short by the end of the bytes, it and every later field read as 0 or
// the empty name, as they would from an empty file.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    void Int32(std::int32_t& value) {
        value = 0;
        if (!Has(4)) {
            return;
        }
        std::uint32_t word = 0;
        for (int i = 3; i >= 0; --i) {
            word = (word << 8) | Byte(static_cast<std::size_t>(i));
        }
        bytes_.remove_prefix(4);
        value = static_cast<std::int32_t>(word);
    }

    void Name(std::string& name) {
        name.clear();
        if (!Has(2)) {
            return;
        }
        const std::size_t count = Byte(0) | (std::size_t{Byte(1)} << 8);
        if (!Has(2 + count)) {
            return;
        }
        name.assign(bytes_.substr(2, count));
        bytes_.remove_prefix(2 + count);
    }

private:
    bool Has(std::size_t count) {
        if (bytes_.size() < count) {
            bytes_ = {};
            cut_ = true;
        }
        return !cut_;
    }
    std::uint32_t Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }

    std::string_view bytes_;
    bool cut_ = false;
};

// A name longer than its 16-bit count can say keeps only the bytes the count covers.
std::size_t StoredNameBytes(std::string_view name) {
    return name.size() < kMaxNameBytes ? name.size() : kMaxNameBytes;
}

// The length of the record a table writes, so that the writer takes its memory once.
class RecordSizer {
public:
    void Int32(std::int32_t) { size_ += 4; }
    void Name(std::string_view name) { size_ += 2 + StoredNameBytes(name); }
    std::size_t Size() const { return size_; }

private:
    std::size_t size_ = 0;
};

// Writes into a record sized beforehand, so that each field is a copy into place.
class RecordWriter {
public:
    explicit RecordWriter(std::size_t size) : bytes_(size, '\0') {}

    void Int32(std::int32_t value) {
        const auto word = static_cast<std::uint32_t>(value);
        const char little[] = {
            static_cast<char>(word & 0xFF), static_cast<char>((word >> 8) & 0xFF),
            static_cast<char>((word >> 16) & 0xFF), static_cast<char>(word >> 24)};
        Put(little, sizeof little);
    }

    void Name(std::string_view name) {
        const std::size_t count = StoredNameBytes(name);
        const char countBytes[] = {static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
        Put(countBytes, sizeof countBytes);
        Put(name.data(), count);
    }

    std::string Take() { return std::move(bytes_); }

private:
    void Put(const char* bytes, std::size_t count) {
        std::memcpy(bytes_.data() + used_, bytes, count);
        used_ += count;
    }

    std::string bytes_;
    std::size_t used_ = 0;
};

}  // namespace

bool HiScoreTable::Qualifies(const ScoreRules& rules, std::int32_t rankedValue) const {
    return IsBetter(rules, rankedValue, ranks[kRanks - 1].rankedValue);
}

std::optional<int> HiScoreTable::InsertEntry(const ScoreRules& rules, std::int32_t rankedValue,
                                             std::int32_t companionValue, std::string nameBytes) {
    ScoreEntry entry{rankedValue, std::move(nameBytes), rules.hasCompanion ? companionValue : 0};
    // The first rank the new value strictly beats; an equal value ranks below the one it ties.
    for (int rank = 0; rank < kRanks; ++rank) {
        if (IsBetter(rules, rankedValue, ranks[rank].rankedValue)) {
            for (int below = kRanks - 1; below > rank; --below) {
                ranks[below] = std::move(ranks[below - 1]);
            }
            ranks[rank] = std::move(entry);
            return rank + 1;
        }
    }
    return std::nullopt;
}

void HiScoreTable::StampTable(const ScoreRules& rules) {
    formatTag = rules.tag;
    if (rules.hasCheckWord) {
        std::uint32_t sum = 0;
        for (const auto& entry : ranks) {
            sum += static_cast<std::uint32_t>(entry.rankedValue);
        }
        checkWord = static_cast<std::int32_t>(sum * static_cast<std::uint32_t>(kCheckWordFactor));
    }
}

void HiScoreTable::FillEmptyTimes() {
    for (const auto& entry : ranks) {
        if (entry.rankedValue != 0) {
            return;
        }
    }
    for (auto& entry : ranks) {
        entry.rankedValue = kEmptyTime;
    }
}

HiScoreTable DecodeRecord(const ScoreRules& rules, std::string_view bytes) {
    HiScoreTable table;
    RecordReader reader(bytes);
    VisitRecord(rules, table, reader);
    return table;
}

std::string EncodeRecord(const ScoreRules& rules, const HiScoreTable& table) {
    RecordSizer sizer;
    VisitRecord(rules, table, sizer);
    RecordWriter writer(sizer.Size());
    VisitRecord(rules, table, writer);
    return writer.Take();
}

}  // namespace scorekeep
