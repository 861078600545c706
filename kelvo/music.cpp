// Kelvo's background music over MCI command strings, and the replay monitor.
#include "kelvo/music.h"

#include "platform/files/files.h"

#include <QDir>

#include <algorithm>
#include <cctype>

namespace kelvo {

KelvoMusic::KelvoMusic(platform::Mci& mci) : mci_(mci) {
    // Polling on a timer leaves the processor idle between looks; a piece that has run out
    // still starts again within one interval, which the player hears as at once.
    monitor_.setInterval(kMonitorIntervalMs);
    QObject::connect(&monitor_, &QTimer::timeout, [this] { PollMode(); });
}

std::uint32_t KelvoMusic::OpenMidi(const std::string& path) {
    if (path.empty()) {
        return platform::kMciOk;
    }
    mci_.SendString("stop midifile ", nullptr, 0);
    mci_.SendString("close midifile", nullptr, 0);
    // The path goes into the command in quotes, so blanks and words such as "alias" in a
    // folder name stay part of it; a quote of its own would end it early.
    if (path.find('"') != std::string::npos) {
        return platform::kMciBadCommand;
    }
    return mci_.SendString("open \"" + path + "\" type sequencer alias midifile", nullptr, 0);
}

std::uint32_t KelvoMusic::PlayMidi() {
    mci_.SendString("STOP MIDIFILE ", nullptr, 0);
    const std::uint32_t status = mci_.SendString("PLAY MIDIFILE FROM 0", nullptr, 0);
    MidiRepeat = 1;
    if (!monitor_.isActive()) {
        monitor_.start();
    }
    return status;
}

std::uint32_t KelvoMusic::StopMidi() {
    const std::uint32_t status = mci_.SendString("stop midifile ", nullptr, 0);
    MidiRepeat = 0;
    return status;
}

void KelvoMusic::PollMode() {
    std::string reply(16, ' ');
    // A failed query finds nothing open under the alias: nothing can play or run out until the
    // next PlayMidi, which wakes the monitor again.
    if (mci_.SendString("status midifile mode", &reply, 15) != platform::kMciOk) {
        monitor_.stop();
        return;
    }
    std::string word = reply.substr(0, 7);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (word == "STOPPED" && MidiRepeat == 1) {
        mci_.SendString("PLAY MIDIFILE FROM 0", nullptr, 0);
    }
}

std::vector<std::string> ListMidiFiles(const std::string& folder) {
    // "*.MID" is matched by hand, ignoring case like the file list of the desktop the game came
    // from: a name filter would build a regular expression, whose engine costs the start-up
    // more memory than the whole list.
    const QDir dir(QString::fromStdString(folder), QString(), QDir::NoSort, QDir::Files);
    std::vector<std::string> names;
    for (const QString& name : dir.entryList()) {
        // The file list takes a link to anything as a file; only a regular file can be a tune.
        if (name.endsWith(QLatin1String(".MID"), Qt::CaseInsensitive) &&
            platform::CheckRegularFile(dir.filePath(name)).ok()) {
            names.push_back(name.toStdString());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kelvo
