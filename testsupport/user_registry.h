// The per-user part of the Windows registry, kept out of the player's own for a test run.
#pragma once

namespace testsupport {

// While it lives, HKEY_CURRENT_USER of this process is an empty key of its own, so that the
// settings store of the tests (the registry on Windows) never reads or changes the player's.
// The key is removed again at the end. Elsewhere there is no registry, and nothing happens.
class ScratchUserRegistry {
public:
    ScratchUserRegistry();
    ~ScratchUserRegistry();
    ScratchUserRegistry(const ScratchUserRegistry&) = delete;
    ScratchUserRegistry& operator=(const ScratchUserRegistry&) = delete;

    // False where the registry could not be turned aside; the tests must then not use it.
    bool ready() const { return ready_; }

private:
    void* key_ = nullptr;
    bool ready_ = false;
};

}  // namespace testsupport
