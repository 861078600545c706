// The system's MCI interpreter: the multimedia library on Windows, FluidSynth elsewhere.
#include "platform/mci/mci.h"

#ifdef _WIN32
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
// Commands travel in the system's ANSI code page; our strings are UTF-8.
std::string ToAnsi(std::string_view utf8) {
    const int wide =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), wide);
    const int narrow =
        WideCharToMultiByte(CP_ACP, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), wide, out.data(), narrow, nullptr, nullptr);
    return out;
}

class WindowsMci : public Mci {
public:
    std::uint32_t SendString(std::string_view command, std::string* reply,
                             std::size_t replyLength) override {
        const std::string text = ToAnsi(command);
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
