// A random source for tests: it hands out the draws a test scripted and logs draws and re-seeds.
#pragma once

#include "platform/core/random.h"
#include "testsupport/fail_test.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedRandom : public platform::RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> draws) { Script(draws); }

    // Appends draws to the script.
    void Script(std::initializer_list<double> draws);
    void Script(const std::vector<double>& draws);

    // The next scripted draw. A draw the test did not script fails the test and gives 0.
    double Next() override;
    void SeedFromClock() override;

    // "Next" and "SeedFromClock" in the order they came.
    const std::vector<std::string>& log() const { return log_; }
    int draws() const { return draws_; }
    int seeds() const { return seeds_; }
    std::size_t remaining() const { return script_.size() - next_; }

private:
    std::vector<double> script_;
    std::size_t next_ = 0;
    std::vector<std::string> log_;
    int draws_ = 0;
    int seeds_ = 0;
};

}  // namespace testsupport
