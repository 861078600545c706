// Opening the help viewer on the widest pages the help format lets through, and on one it refuses,
// beside the shipped help file in the same run: the bounds keep each of them near it.
#include "platform/help/help.h"
#include "platform/help/help_format.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += piece;
    }
    return repeated;
}

std::string Shipped() {
    QFile file(QStringLiteral(KELVO_HELP_SOURCE));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

std::string Words(std::size_t bytes) {
    std::string words;
    while (words.size() < bytes) {
        words += "word567 ";
    }
    return words;
}

constexpr int kElements = platform::kMaxHelpElements;

// The cost of each grows with a different bound: items in one list, styles in one paragraph,
// text inside nested tables, cells of nested tables, bytes.
constexpr const char* kPageNames[] = {"shipped KELVO.HLP",          "one list, 3999 items",
                                      "one paragraph, 3998 styles", "nested tables, 240 KB text",
                                      "nested tables, 3990 tags",   "256 KB of paragraphs",
                                      "20 nested tables, refused"};

std::string Page(int which) {
    const std::string inner =
        "<td><table border=1><tr><td>" + Words(60000) + "</td></tr></table></td>";
    const std::string cells =
        "<td><table border=1><tr><td>7</td><td>8</td><td>9</td></tr></table></td>";
    switch (which) {
        case 0:
            return Shipped();
        case 1:
            return "<ul>" + Repeat("<li>item", kElements - 1) + "</ul>";
        case 2:
            return "<p>" + Repeat("<b>x</b><i>y</i>", kElements / 2 - 1) + "</p>";
        case 3:
            return "<table border=1>" + Repeat("<tr>" + inner + inner + "</tr>", 2) + "</table>";
        case 4:
            return "<table border=1>" +
                   Repeat("<tr>" + Repeat(cells, 4) + "</tr>", kElements / 25 - 1) + "</table>";
        case 5:
            return Repeat("<p>" + Words(1000) + "</p>", 250);
        default:
            return Repeat("<table><tr><td>", 20) + "x" + Repeat("</td></tr></table>", 20);
    }
}

// Shows the page in the viewer and draws it once, as the player's F1 does.
double OpenMs(const QString& path) {
    QWidget owner;
    QElapsedTimer clock;
    clock.start();
    platform::ShowHelp(&owner, path);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(platform::kHelpViewerName)) {
            window->grab();
        }
    }
    return clock.nsecsElapsed() / 1e6;
}

QString WritePage(const QTemporaryDir& folder, const std::string& html) {
    const QString path = folder.filePath(QStringLiteral("KELVO.HLP"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(html.data(), static_cast<qint64>(html.size()));
    return path;
}

double ShippedMedianMs() {
    static const double median = [] {
        QTemporaryDir folder;
        const QString path = WritePage(folder, Shipped());
        OpenMs(path);  // the first opening also loads the fonts
        std::vector<double> runs;
        for (int i = 0; i < 9; ++i) {
            runs.push_back(OpenMs(path));
        }
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    }();
    return median;
}

void BM_OpenHelp(benchmark::State& state) {
    const std::string html = Page(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    const QString path = WritePage(folder, html);
    const double baseline = ShippedMedianMs();
    double total = 0;
    for (auto _ : state) {
        const double ms = OpenMs(path);
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    state.SetLabel(kPageNames[state.range(0)]);
    state.counters["bytes"] = static_cast<double>(html.size());
    state.counters["vs_shipped"] = total / static_cast<double>(state.iterations()) / baseline;
}

BENCHMARK(BM_OpenHelp)
    ->ArgName("page")
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                            return *std::max_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
