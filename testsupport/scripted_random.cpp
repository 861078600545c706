// The scripted random source.
#include "testsupport/scripted_random.h"

namespace testsupport {

// Plays back a list of draws: Script appends to its end and Next moves an index along it, so a
// test may extend the script between draws.
void ScriptedRandom::Script(std::initializer_list<double> draws) {
    script_.insert(script_.end(), draws.begin(), draws.end());
}

void ScriptedRandom::Script(const std::vector<double>& draws) {
    script_.insert(script_.end(), draws.begin(), draws.end());
}

double ScriptedRandom::Next() {
    log_.emplace_back("Next");
    ++draws_;
    // An unscripted draw is already logged and counted here.
    if (next_ >= script_.size()) {
        FailTest("draw " + std::to_string(draws_) + " was not scripted (" +
                 std::to_string(script_.size()) + " were)");
        return 0.0;
    }
    return script_[next_++];
}

void ScriptedRandom::SeedFromClock() {
    log_.emplace_back("SeedFromClock");
    ++seeds_;
}

}  // namespace testsupport
