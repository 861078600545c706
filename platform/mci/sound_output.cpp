// Looking for a sound server or an ALSA device by the files that lead to them.
#include "platform/mci/sound_output.h"

#include "platform/files/files.h"
#include "platform/files/home_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace platform {
namespace {

bool Exists(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Whether a PulseAudio client configuration names a server: a default-server line that is not
// commented out.
bool NamesAServer(const QString& clientConf) {
    const std::optional<QByteArray> text = ReadRegularFile(clientConf, kMaxSettingsFileBytes);
    if (!text) {
        return false;
    }
    for (const QByteArray& line : text->split('\n')) {
        if (line.trimmed().startsWith("default-server")) {
            return true;
        }
    }
    return false;
}

}  // namespace

SoundPlaces SystemSoundPlaces() {
    SoundPlaces places;
    places.pulseServer = QFile::decodeName(qgetenv("PULSE_SERVER"));
    places.alsaConfig = QFile::decodeName(qgetenv("ALSA_CONFIG_PATH"));
    places.display = QFile::decodeName(qgetenv("DISPLAY"));
    places.runtimeFolder = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!QDir::isAbsolutePath(places.runtimeFolder)) {
        places.runtimeFolder = QStringLiteral("/run/user/%1").arg(::getuid());
    }
    places.configFolder = PlayerFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    places.home = ChooseHome(QFile::decodeName(qgetenv("HOME")), QString());
    return places;
}

bool SoundOutputMayOpen(const SoundPlaces& places) {
    if (!places.pulseServer.isEmpty() || !places.alsaConfig.isEmpty()) {
        return true;
    }
    // host:display, as an X connection forwarded from elsewhere has it.
    const qsizetype colon = places.display.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !places.display.startsWith(QLatin1Char('/'))) {
        return true;
    }
    const QDir root(places.systemRoot);
    QStringList leads = {places.runtimeFolder + QStringLiteral("/pulse/native"),
                         places.runtimeFolder + QStringLiteral("/pipewire-0"),
                         root.filePath(QStringLiteral("run/pulse/native")),
                         root.filePath(QStringLiteral("etc/asound.conf"))};
    if (!places.home.isEmpty()) {
        leads << places.home + QStringLiteral("/.asoundrc");
    }
    if (!places.configFolder.isEmpty()) {
        leads << places.configFolder + QStringLiteral("/alsa/asoundrc");
    }
    for (const QString& lead : leads) {
        if (Exists(lead)) {
            return true;
        }
    }
    // Any configuration the system adds to ALSA's may define the device it plays on.
    if (!QDir(root.filePath(QStringLiteral("etc/alsa/conf.d")))
             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
             .isEmpty()) {
        return true;
    }
    const QStringList playbackDevices =
        QDir(root.filePath(QStringLiteral("dev/snd")))
            .entryList({QStringLiteral("pcmC*D*p")}, QDir::AllEntries | QDir::System);
    if (!playbackDevices.isEmpty()) {
        return true;
    }
    QStringList clientConfs = {root.filePath(QStringLiteral("etc/pulse/client.conf"))};
    for (const QString& name : QDir(root.filePath(QStringLiteral("etc/pulse/client.conf.d")))
                                   .entryList({QStringLiteral("*.conf")}, QDir::Files)) {
        clientConfs << root.filePath(QStringLiteral("etc/pulse/client.conf.d/") + name);
    }
    if (!places.configFolder.isEmpty()) {
        clientConfs << places.configFolder + QStringLiteral("/pulse/client.conf");
    }
    for (const QString& conf : clientConfs) {
        if (NamesAServer(conf)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
