"""The window benchmarks' figures from Google Benchmark's JSON, one line each: a figure's median
and range over the repetitions, beside its baseline and the ratio between them.

The lines come out in the order they are asked for:
  --figure LABEL NAME            the median real time and its range
  --counter LABEL NAME COUNTER   the same for a counter of the benchmark
  --ratio LABEL NAME BASELINE    the ratio of the two medians alone
  --pair LABEL NAME BASELINE     the figure, the baseline's figure and the ratio of the medians
  --times LABEL NAME BASELINE    the figure and the ratios repetition by repetition, to --bare
NAME is the benchmark as written in its program, with its arguments ("BM_Miss/saved:0"), but
without the "iterations:" and "real_time" parts Google Benchmark adds.
"""
import argparse
import json
import statistics
import sys


def benchmark_name(run):
    parts = run["run_name"].split("/")
    return "/".join(p for p in parts if p != "real_time" and not p.startswith("iterations:"))


class Figures:
    def __init__(self, path):
        with open(path) as text:
            benchmarks = json.load(text)["benchmarks"]
        self.runs = [b for b in benchmarks if b.get("run_type") == "iteration"]

    def values(self, name, field="real_time"):
        values = [run[field] for run in self.runs if benchmark_name(run) == name]
        if not values:
            sys.exit(f"window_figures.py: no runs of {name} in the benchmark's output")
        return values

    def spread(self, name, field="real_time"):
        values = self.values(name, field)
        return statistics.median(values), min(values), max(values)


class Line(argparse.Action):
    """Keeps every line option in one list, so that the lines print in the order given."""

    def __call__(self, parser, namespace, values, option_string=None):
        namespace.lines.append((self.dest, values))


def arguments():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("json", help="the output of --benchmark_format=json")
    parser.add_argument("--unit", default="us", help="the benchmarks' time unit as printed")
    parser.add_argument("--width", type=int, default=20, help="the width of the label column")
    parser.add_argument("--bare", default="the baseline", help="what --times lines compare to")
    parser.set_defaults(lines=[])
    for option, names in (("--figure", ("LABEL", "NAME")),
                          ("--counter", ("LABEL", "NAME", "COUNTER")),
                          ("--ratio", ("LABEL", "NAME", "BASELINE")),
                          ("--pair", ("LABEL", "NAME", "BASELINE")),
                          ("--times", ("LABEL", "NAME", "BASELINE"))):
        parser.add_argument(option, action=Line, nargs=len(names), metavar=names)
    return parser.parse_args()


def main():
    args = arguments()
    figures = Figures(args.json)
    unit = args.unit
    for kind, values in args.lines:
        label = f"{values[0]:{args.width}s}"
        if kind in ("figure", "counter"):
            median, low, high = figures.spread(*values[1:])
            print(f"{label} {median:7.1f} {unit} ({low:.1f} to {high:.1f})")
        elif kind == "ratio":
            print(f"{label} {figures.spread(values[1])[0] / figures.spread(values[2])[0]:7.2f}")
        elif kind == "pair":
            (median, low, high), (bare, bare_low, bare_high) = (figures.spread(values[1]),
                                                                figures.spread(values[2]))
            print(f"{label} {median:8.1f} {unit} ({low:.1f} to {high:.1f})   bare {bare:7.1f} "
                  f"{unit} ({bare_low:.1f} to {bare_high:.1f})   ratio {median / bare:5.2f}")
        else:
            times, bare = figures.values(values[1]), figures.values(values[2])
            ratios = [t / b for t, b in zip(times, bare)]
            print(f"{label} {statistics.median(times):7.1f} {unit} ({min(times):.1f}-"
                  f"{max(times):.1f})   x{statistics.median(ratios):4.2f} of {args.bare}"
                  f" ({min(ratios):.2f}-{max(ratios):.2f})")


if __name__ == "__main__":
    main()
