"""Runs of a program up to its first painted window, for the start-up scripts beside this file.

Each run starts the program with a fresh home and the first-paint shim preloaded, and returns
what the shim printed, with the time from exec to the first paint added as "ms".
"""
import os
import statistics
import subprocess
import tempfile
import time


class Runner:
    def __init__(self, build, scratch):
        self.shim = os.path.join(build, "bench", "libfirst_paint_shim.so")
        self.scratch = scratch

    def home(self):
        return tempfile.mkdtemp(dir=self.scratch)

    def environment(self, home, extra=None):
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                   XDG_RUNTIME_DIR=home, LD_PRELOAD=self.shim)
        env.update(extra or {})
        return env

    def run(self, command, extra=None, music=True):
        """One run; with music False, Kelvo is told to start with its music off."""
        home = self.home()
        if not music:
            os.makedirs(home + "/.config/VARN")
            with open(home + "/.config/VARN/KELVO.conf", "w") as conf:
                conf.write("[General]\nMUSIC=False\n")
        env = self.environment(home, extra)
        start = time.time_ns()
        out = subprocess.run(command, capture_output=True, text=True, check=True,
                             env=env).stdout
        fields = dict(line.split() for line in out.splitlines() if line.strip())
        fields = {key: int(value) for key, value in fields.items()}
        fields["ms"] = (fields["first-paint-ns"] - start) / 1e6
        return fields

    def instructions(self, command):
        """Instructions until the first paint, counted by callgrind; music off, so that nothing
        loads after the paint. The toolkit may fork a helper, whose dump carries only the count
        at the fork: the largest count is the program's."""
        home = self.home()
        os.makedirs(home + "/.config/VARN")
        with open(home + "/.config/VARN/KELVO.conf", "w") as conf:
            conf.write("[General]\nMUSIC=False\n")
        out = os.path.join(home, "callgrind.%p")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
                       + command, capture_output=True, check=True,
                       env=self.environment(home))
        totals = []
        for dump in os.listdir(home):
            if dump.startswith("callgrind."):
                with open(os.path.join(home, dump)) as lines:
                    totals += [int(l.split()[1]) for l in lines if l.startswith("summary:")]
        return max(totals)


def have_valgrind():
    return subprocess.run(["sh", "-c", "command -v valgrind"],
                          capture_output=True).returncode == 0


def median(values):
    return statistics.median(values)


def summary(values, unit, scale=1.0, digits=1):
    """The median and the range: "12.3 ms (11.0-14.1)"."""
    values = [v * scale for v in values]
    return (f"{statistics.median(values):.{digits}f} {unit} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def load_average():
    with open("/proc/loadavg") as text:
        return " ".join(text.read().split()[:3])
