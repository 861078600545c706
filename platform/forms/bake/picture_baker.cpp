// Drawing pictures at build time and writing their pixels as C++.
#include "platform/forms/bake/picture_baker.h"

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <string>

namespace platform::forms {

namespace {

constexpr int kWordsALine = 8;

std::string Hex(QRgb word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08Xu", word);
    return text;
}

std::string Source(const BakedSource& where, std::initializer_list<BakedSet> sets) {
    std::string out =
        "// Drawn while the program was built, by the code that draws it at run time.\n";
    out += "#include \"" + std::string(where.header) + "\"\n\n#include <cstdint>\n\n";
    out += "namespace " + std::string(where.nameSpace) + " {\n";
    std::string arrays;
    int count = 0;
    for (const BakedSet& set : sets) {
        std::string rows;
        for (const int size : set.sizes) {
            const QPixmap pixmap = set.draw(size);
            const QImage::Format format =
                pixmap.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
            const QImage image = pixmap.toImage().convertToFormat(format);
            const std::string name = "kPixels" + std::to_string(count++);
            out += "namespace {\n\nconstexpr std::uint32_t " + name + "[] = {";
            int column = 0;
            for (int y = 0; y < image.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    out += column++ % kWordsALine == 0 ? "\n    " : " ";
                    out += Hex(line[x]) + ",";
                }
            }
            out += "\n};\n\n}  // namespace\n";
            rows += "    {" + std::to_string(image.width()) + ", " +
                    std::to_string(image.height()) +
                    (format == QImage::Format_ARGB32 ? ", QImage::Format_ARGB32, "
                                                     : ", QImage::Format_RGB32, ") +
                    name + "},\n";
        }
        arrays += "\nconst std::array<platform::forms::BakedPicture, " +
                  std::to_string(set.sizes.size()) + "> " + set.array + " = {{\n" + rows + "}};\n";
    }
    out += arrays + "\n}  // namespace " + std::string(where.nameSpace) + "\n";
    return out;
}

}  // namespace

int BakePicturesMain(int argc, char** argv, const BakedSource& source,
                     std::initializer_list<BakedSet> sets) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argc > 0 ? argv[0] : "bake");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string text = Source(source, sets);
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}

}  // namespace platform::forms
