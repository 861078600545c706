// The system's MCI interpreter: the multimedia library on Windows, FluidSynth elsewhere.
#include "platform/mci/mci.h"

#ifdef _WIN32
#include "platform/mci/ansi_command.h"

// The multimedia header uses the Windows types without declaring them.
#include <windows.h>

#include <mmsystem.h>

#include <vector>
#else
#include "platform/mci/fluid_sequencer.h"
#include "platform/mci/sequencer_mci.h"
#endif

namespace platform {
namespace {

#ifdef _WIN32
class WindowsMci : public Mci {
public:
    std::uint32_t SendString(std::string_view command, std::string* reply,
                             std::size_t replyLength) override {
        const std::optional<std::string> ansi = MciCommandInAnsi(command);
        if (!ansi) {
            // A path the system cannot name in its code page names no file it could open.
            return MCIERR_FILE_NOT_FOUND;
        }
        const std::string& text = *ansi;
        if (reply == nullptr || replyLength == 0) {
            return mciSendStringA(text.c_str(), nullptr, 0, nullptr);
        }
        std::vector<char> buffer(replyLength + 1, '\0');
        const MCIERROR status =
            mciSendStringA(text.c_str(), buffer.data(), static_cast<UINT>(replyLength), nullptr);
        if (status == 0) {
            *reply = buffer.data();
        }
        return status;
    }
};
#endif

}  // namespace

#ifdef _WIN32
std::optional<std::string> MciCommandInAnsi(std::string_view utf8) {
    if (GetACP() == CP_UTF8) {
        // A system whose ANSI code page is UTF-8 takes every character as it stands.
        return std::string(utf8);
    }
    const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
    if (wide == 0 && !utf8.empty()) {
        return std::nullopt;
    }
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        text.data(), wide);
    BOOL lacking = FALSE;
    const int narrow = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wide, nullptr,
                                           0, nullptr, &lacking);
    if (lacking) {
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wide, out.data(), narrow,
                        nullptr, nullptr);
    return out;
}
#endif

std::unique_ptr<Mci> CreateSystemMci() {
#ifdef _WIN32
    return std::make_unique<WindowsMci>();
#else
    return std::make_unique<SequencerMci>(
        [](const std::string& path) {
            const FluidOptions options{SystemSoundFont(), fluid::kSystemAudio};
            return std::unique_ptr<MidiSequencer>(FluidSequencer::Open(path, options));
        },
        [] { FluidBackend::System().Prepare(SystemSoundFont(), fluid::kSystemAudio); });
#endif
}

}  // namespace platform
