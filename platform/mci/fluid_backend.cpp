// Finding and loading the FluidSynth module, ahead of time on a thread of its own or at the first
// play, and keeping an idle synthesiser for the next piece.
#include "platform/mci/fluid_backend.h"

#include "platform/files/files.h"
#include "platform/files/program_folder.h"
#include "platform/mci/sound_output.h"

#include <QDir>
#include <QLibrary>

#include <utility>

namespace platform {
namespace {

const fluid::Table* LoadModule(const std::vector<QString>& paths) {
    for (const QString& name : paths) {
        // A FIFO or a device in the module's place would hold the loader in its open.
        if (!QDir::isAbsolutePath(name) || !CheckRegularFile(name).ok()) {
            continue;
        }
        // The module stays loaded for the rest of the run: FluidSynth's libraries start
        // threads and keep state that cannot be unloaded safely.
        QLibrary library(name);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            continue;
        }
        const auto entry =
            reinterpret_cast<fluid::TableFunction>(library.resolve(fluid::kTableSymbol));
        const fluid::Table* table = entry != nullptr ? entry(fluid::kTableVersion) : nullptr;
        if (table != nullptr && table->size >= sizeof(fluid::Table)) {
            return table;
        }
        library.unload();
    }
    return nullptr;
}

}  // namespace

FluidBackend::FluidBackend(std::vector<QString> modulePaths,
                           std::function<bool()> systemSoundMayOpen)
    : modulePaths_(std::move(modulePaths)), systemSoundMayOpen_(std::move(systemSoundMayOpen)) {}

FluidBackend::~FluidBackend() {
    CollectPending();
    if (warm_.engine != nullptr) {
        table_->deleteEngine(warm_.engine);
    }
}

FluidBackend& FluidBackend::System() {
    static FluidBackend backend(SystemModulePaths());
    return backend;
}

std::vector<QString> FluidBackend::SystemModulePaths() {
    const std::optional<QString> folder = ProgramFolder();
    if (!folder) {
        return {};
    }
    // The way up from the program's folder is left to the system: the folder may be named by a
    // handle (see ProgramFolder), which a textual clean-up of ".." would step out of.
    const QString program = *folder + QLatin1Char('/');
    return {program + QStringLiteral(VARN_FLUID_MODULE_FILE),
            program + QStringLiteral(VARN_FLUID_MODULE_INSTALL_DIR "/" VARN_FLUID_MODULE_FILE)};
}

bool FluidBackend::SystemSoundMayOpen() {
    return SoundOutputMayOpen(SystemSoundPlaces());
}

// A machine without any sound output is told by a few looks at the disk, where FluidSynth
// would need its fifteen libraries and its drivers to find it out.
bool FluidBackend::MayOpen(fluid::Output output) const {
    return output != fluid::kSystemAudio || systemSoundMayOpen_();
}

const fluid::Table* FluidBackend::Table() {
    std::call_once(loadOnce_, [this] { table_ = LoadModule(modulePaths_); });
    return table_;
}

void FluidBackend::Prepare(const std::string& soundFont, fluid::Output output) {
    if (pending_.valid() || (warm_.engine != nullptr && warm_.soundFont == soundFont) ||
        !LooksLikeSoundBank(soundFont) || !MayOpen(output)) {
        return;
    }
    pending_ = std::async(std::launch::async, [this, soundFont, output] {
        Made made{soundFont};
        if (const fluid::Table* table = Table()) {
            // Without a sound device the bank would be loaded for nothing.
            made.noOutput = !table->outputAvailable(output);
            if (!made.noOutput) {
                made.engine = table->newEngine(soundFont.c_str());
            }
        }
        return made;
    });
}

FluidBackend::Lease FluidBackend::Take(const std::string& soundFont, fluid::Output output) {
    CollectPending();
    Lease lease;
    if (!MayOpen(output)) {
        return lease;
    }
    lease.table = Table();
    if (lease.table == nullptr) {
        return lease;
    }
    if (warm_.engine != nullptr && warm_.soundFont == soundFont) {
        lease.engine = std::exchange(warm_, {}).engine;
    } else {
        const bool tried = std::exchange(noOutputFound_, false);
        if (tried || !lease.table->outputAvailable(output)) {
            return lease;
        }
        if (LooksLikeSoundBank(soundFont)) {
            lease.engine = lease.table->newEngine(soundFont.c_str());
        }
    }
    lease.outcome = lease.engine != nullptr ? Outcome::Ready : Outcome::BankFailed;
    return lease;
}

void FluidBackend::Return(const std::string& soundFont, fluid::Engine* engine) {
    Keep({soundFont, engine});
}

void FluidBackend::Keep(Made made) {
    noOutputFound_ = made.noOutput;
    if (made.engine == nullptr) {
        return;
    }
    if (warm_.engine != nullptr) {
        table_->deleteEngine(warm_.engine);
    }
    warm_ = std::move(made);
}

void FluidBackend::CollectPending() {
    if (pending_.valid()) {
        Keep(pending_.get());
    }
}

bool LooksLikeSoundBank(const std::string& path) {
    const QString name = QString::fromStdString(path);
    if (name.isEmpty() || !CheckRegularFile(name, kMaxSoundFontBytes).ok()) {
        return false;
    }
    // A sound bank is a RIFF file of the form "sfbk"; its samples are read only when it loads.
    const std::optional<QByteArray> head = ReadRegularFilePrefix(name, 12);
    return head && head->size() == 12 && head->startsWith("RIFF") && head->mid(8) == "sfbk";
}

}  // namespace platform
