// Whether any sound output could open, told from a system's files alone: each lead to a sound
// server or an ALSA device on its own, and a machine with none of them.
#include "platform/mci/sound_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

using platform::SoundOutputMayOpen;
using platform::SoundPlaces;

// A system of its own below top: an empty root, a runtime folder, a home with its configuration
// folder, a local display.
SoundPlaces Machine(const QTemporaryDir& top) {
    // mkpath also makes the parents, so "root/etc" brings "root" with it. The folders stand empty:
    // a true answer in a test must then come from what that test puts in them, not from the
    // folders being there.
    for (const char* folder : {"root/etc", "root/dev", "root/run", "runtime", "home/.config"}) {
        QDir(top.path()).mkpath(QString::fromLatin1(folder));
    }
    SoundPlaces places;
    places.systemRoot = top.filePath(QStringLiteral("root"));
    places.runtimeFolder = top.filePath(QStringLiteral("runtime"));
    places.home = top.filePath(QStringLiteral("home"));
    places.configFolder = places.home + QStringLiteral("/.config");
    // The display has to be a local one in the starting state, because "localhost:10.0" counts as
    // a lead below. With a forwarded display here, every other lead would seem to work without
    // being looked at.
    places.display = QStringLiteral(":0");
    return places;
}

// A file at path below top; a name ending in "native" or "-0" is a socket.
void Put(const QTemporaryDir& top, const QString& path, const QByteArray& text = {}) {
    const QString full = top.filePath(path);
    // An ASSERT leaves only the function it stands in. Put must therefore return void, and a
    // failure here is recorded while the calling test goes on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(full).absolutePath()));
    if (path.endsWith(QLatin1String("native")) || path.endsWith(QLatin1String("-0"))) {
        const QByteArray name = QFile::encodeName(full);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is an array of fixed size. The strict "less than" leaves room for the closing
        // zero, which address{} has already set, so a long temporary path fails here instead of
        // running past the array.
        ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        // bind puts the socket's node in the file system, and the node stays after the descriptor
        // is closed. Nothing listens on it, so the answer has to come from the file and not from a
        // connection.
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        return;
    }
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(SoundOutput, AMachineWithNoServerDeviceOrConfigurationHasNoOutput) {
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const SoundPlaces places = Machine(top);
    // Near misses only: the server's name stands behind both comment signs, and the one live line
    // names no server. The device files that follow are a control, a capture ("c") and a timer
    // node, none of which can play.
    Put(top, "root/etc/pulse/client.conf",
        "; default-server =\n# default-server = x\nautospawn = no\n");
    Put(top, "root/dev/snd/controlC0");
    Put(top, "root/dev/snd/pcmC0D0c");
    Put(top, "root/dev/snd/timer");
    EXPECT_FALSE(SoundOutputMayOpen(places));
}

TEST(SoundOutput, EachLeadToAServerOrADeviceMayPlay) {
    const struct {
        const char* what;
        QString put;
        QByteArray text;
    } leads[] = {
        {"PulseAudio socket", "runtime/pulse/native", {}},
        {"PipeWire socket", "runtime/pipewire-0", {}},
        {"system-wide PulseAudio", "root/run/pulse/native", {}},
        {"ALSA playback device", "root/dev/snd/pcmC1D3p", {}},
        {"system ALSA configuration", "root/etc/asound.conf", "pcm.!default null\n"},
        {"ALSA configuration added by a package", "root/etc/alsa/conf.d/50-jack.conf", {}},
        {"the player's ALSA configuration", "home/.asoundrc", {}},
        {"the player's ALSA configuration folder", "home/.config/alsa/asoundrc", {}},
        {"server of the system's clients", "root/etc/pulse/client.conf",
         "default-server = tcp:sound.example\n"},
        {"server added for the system's clients", "root/etc/pulse/client.conf.d/01-remote.conf",
         "  default-server=unix:/srv/pulse\n"},
        {"the player's server", "home/.config/pulse/client.conf", "default-server = x\n"},
    };
    for (const auto& lead : leads) {
        SCOPED_TRACE(lead.what);
        // Each lead gets a machine of its own, so one that is overlooked can't pass on the
        // strength of an earlier one.
        QTemporaryDir top;
        ASSERT_TRUE(top.isValid());
        const SoundPlaces places = Machine(top);
        Put(top, lead.put, lead.text);
        EXPECT_TRUE(SoundOutputMayOpen(places));
    }

    const struct {
        const char* what;
        QString SoundPlaces::*field;
        QString value;
    } variables[] = {
        {"PULSE_SERVER", &SoundPlaces::pulseServer, "tcp:sound.example"},
        {"ALSA_CONFIG_PATH", &SoundPlaces::alsaConfig, "/srv/alsa.conf"},
        {"a display forwarded from elsewhere", &SoundPlaces::display, "localhost:10.0"},
    };
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const SoundPlaces places = Machine(top);
    // The bare machine must answer no first; otherwise the checks in the loop would hold whatever
    // the variables did.
    ASSERT_FALSE(SoundOutputMayOpen(places));
    for (const auto& variable : variables) {
        SCOPED_TRACE(variable.what);
        SoundPlaces named = places;
        // The pointer to member picks the one field to fill, in a fresh copy, so no two variables
        // are ever set together.
        named.*variable.field = variable.value;
        EXPECT_TRUE(SoundOutputMayOpen(named));
    }
}

}  // namespace
