// Running parsed MCI commands against the sequencers open under their aliases.
#include "platform/mci/sequencer_mci.h"

#include "platform/mci/mci_command.h"

namespace platform {

std::uint32_t SequencerMci::SendString(std::string_view text, std::string* reply,
                                       std::size_t replyLength) {
    const MciParse parse = ParseMciCommand(text);
    if (parse.status != kMciOk) {
        return parse.status;
    }
    const MciCommand& command = parse.command;

    if (command.verb == MciVerb::Open) {
        if (open_.count(command.device) != 0) {
            return kMciAliasInUse;
        }
        std::unique_ptr<MidiSequencer> sequencer = opener_(command.path);
        if (!sequencer) {
            return kMciCannotOpen;
        }
        open_.emplace(command.device, std::move(sequencer));
        return kMciOk;
    }

    const auto found = open_.find(command.device);
    if (found == open_.end()) {
        return kMciAliasNotOpen;
    }
    MidiSequencer& sequencer = *found->second;
    switch (command.verb) {
        case MciVerb::Play:
            switch (sequencer.Play(command.fromStart)) {
                case PlayOutcome::Playing:
                    return kMciOk;
                case PlayOutcome::Refused:
                    return kMciDeviceFailed;
                case PlayOutcome::NoSound:
                    open_.erase(found);
                    return kMciCannotOpen;
            }
            return kMciDeviceFailed;
        case MciVerb::Stop:
            return sequencer.Stop() ? kMciOk : kMciDeviceFailed;
        case MciVerb::Close:
            open_.erase(found);
            return kMciOk;
        case MciVerb::Status:
            if (reply != nullptr && replyLength > 0) {
                *reply = sequencer.Playing() ? "playing" : "stopped";
                if (reply->size() > replyLength - 1) {
                    reply->resize(replyLength - 1);
                }
            }
            return kMciOk;
        case MciVerb::Open:
            break;
    }
    return kMciUnknownCommand;
}

void SequencerMci::Prepare() {
    if (prepare_) {
        prepare_();
    }
}

}  // namespace platform
