// Playing one MIDI file through the FluidSynth module: what can be checked without FluidSynth
// at the open, the rest at the first play.
#include "platform/mci/fluid_sequencer.h"

#include "platform/files/files.h"
#include "platform/settings/settings.h"

#include <optional>
#include <utility>

namespace platform {
namespace {

QByteArray ReadMidiFile(const std::string& path) {
    // A tune is a few KiB; a link to /dev/zero or a huge sparse file is refused unread.
    const std::optional<QByteArray> bytes =
        ReadRegularFile(QString::fromStdString(path), kMaxMidiFileBytes);
    if (!bytes || bytes->size() < 14 || !bytes->startsWith("MThd")) {
        return {};
    }
    return *bytes;
}

}  // namespace

std::unique_ptr<FluidSequencer> FluidSequencer::Open(const std::string& midiPath,
                                                     const FluidOptions& options) {
    QByteArray midi = ReadMidiFile(midiPath);
    if (midi.isEmpty() || !LooksLikeSoundBank(options.soundFont)) {
        return nullptr;
    }
    FluidBackend& backend = options.backend != nullptr ? *options.backend : FluidBackend::System();
    return std::unique_ptr<FluidSequencer>(new FluidSequencer(backend, options, std::move(midi)));
}

FluidSequencer::FluidSequencer(FluidBackend& backend, FluidOptions options, QByteArray midi)
    : backend_(backend), options_(std::move(options)), midi_(std::move(midi)) {}

FluidSequencer::~FluidSequencer() {
    if (piece_ != nullptr) {
        lease_.table->deletePiece(piece_);
    }
    if (lease_.engine != nullptr) {
        backend_.Return(options_.soundFont, lease_.engine);
    }
}

PlayOutcome FluidSequencer::Play(bool fromStart) {
    if (piece_ == nullptr) {
        if (loadFailed_) {
            return PlayOutcome::Refused;
        }
        lease_ = backend_.Take(options_.soundFont, options_.output);
        if (lease_.outcome == FluidBackend::Outcome::NoSound) {
            return PlayOutcome::NoSound;
        }
        if (lease_.engine != nullptr) {
            piece_ =
                lease_.table->newPiece(lease_.engine, midi_.constData(),
                                       static_cast<std::size_t>(midi_.size()), options_.output);
        }
        if (piece_ == nullptr) {
            loadFailed_ = true;
            return PlayOutcome::Refused;
        }
    }
    switch (lease_.table->play(piece_, fromStart)) {
        case fluid::kPlaying:
            return PlayOutcome::Playing;
        case fluid::kNoOutput:
            return PlayOutcome::NoSound;
        case fluid::kRefused:
            break;
    }
    return PlayOutcome::Refused;
}

bool FluidSequencer::Stop() {
    return piece_ == nullptr || lease_.table->stop(piece_);
}

bool FluidSequencer::Playing() {
    return piece_ != nullptr && lease_.table->playing(piece_);
}

float FluidSequencer::Render(int frames) {
    return lease_.engine != nullptr ? lease_.table->render(lease_.engine, frames) : 0.0F;
}

double FluidSequencer::SampleRate() const {
    return lease_.engine != nullptr ? lease_.table->sampleRate(lease_.engine) : 44100.0;
}

std::string SystemSoundFont() {
    // The settings store reads MCI.conf only when it is a regular file of a settings file's size,
    // so a FIFO in its place holds nothing up and the usual banks serve instead.
    const QString chosen = SettingsStore()
                               .Load(QStringLiteral("VARN"), QStringLiteral("MCI"))
                               .GetSetting(QStringLiteral("SoundFont"));
    if (!chosen.isEmpty()) {
        return chosen.toStdString();
    }
    for (const char* path :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        if (CheckRegularFile(QString::fromUtf8(path), kMaxSoundFontBytes).ok()) {
            return path;
        }
    }
    return {};
}

}  // namespace platform
