// HKEY_CURRENT_USER turned aside to a key of the test run's own, over the registry calls.
#include "testsupport/user_registry.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace testsupport {

#ifdef _WIN32

namespace {

// The process id keeps test programs that run at the same time apart, and gives constructor and
// destructor the same name.
std::wstring ScratchKeyName() {
    return L"Software\\VARN tests " + std::to_wstring(GetCurrentProcessId());
}

}  // namespace

ScratchUserRegistry::ScratchUserRegistry() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, ScratchKeyName().c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return;
    }
    // Kept before the override is tried, so the destructor removes the key even when the override
    // fails.
    key_ = key;
    ready_ = RegOverridePredefKey(HKEY_CURRENT_USER, key) == ERROR_SUCCESS;
}

ScratchUserRegistry::~ScratchUserRegistry() {
    if (key_ == nullptr) {
        return;
    }
    // The real key must be back first: the deletions below name the scratch key relative to it.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(static_cast<HKEY>(key_));
    RegDeleteTreeW(HKEY_CURRENT_USER, ScratchKeyName().c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, ScratchKeyName().c_str());
}

#else

// Ready at once, so that RunWindowTests goes on where there is no registry.
ScratchUserRegistry::ScratchUserRegistry() : ready_(true) {}

ScratchUserRegistry::~ScratchUserRegistry() = default;

#endif

}  // namespace testsupport
