#!/usr/bin/python3
"""What a screen reader finds in each game, read through the desktop's accessibility bus.

Usage: screen_reader_check.py PROGRAM_FOLDER SHOW_TOOL GAME...

Runs each game's program from a copy of its program folder, walks the trees of its main window
and of its hi-score dialog (opened from the game's menu) over AT-SPI, and counts the controls a
screen reader cannot tell apart: those with no name, and those whose role and name another
control of the same window shares. Each game is played a step through the press action a screen
reader uses (Zindo's through a shooter), and the dialogs must read as dialogs. Then it walks
every game-over and hi-score dialog that SHOW_TOOL (scorekeep_show) puts up. Run it with a
session bus, an accessibility bus and a display; screen_reader_test.sh provides them.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

# How long the bus and a program may take to show what is asked of them.
PATIENCE = 20.0


class CheckFailed(Exception):
    pass


def wait_for(what, find, patience=PATIENCE):
    """The first true answer of find(), asked again until patience runs out."""
    deadline = time.monotonic() + patience
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            raise CheckFailed("gave up waiting for " + what)
        time.sleep(0.1)


def fresh(obj):
    """obj with what the bus told of it before forgotten, so names are read as they stand."""
    try:
        obj.clearCache()
    except Exception:
        pass
    return obj


def children(obj):
    fresh(obj)
    found = []
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            found.append(fresh(child))
    return found


def leaves(obj, depth=0):
    """The objects under obj that hold no others: the controls a reader lands on."""
    if depth > 30:
        raise CheckFailed("the tree under %r goes deeper than any window's" % obj.name)
    kids = children(obj)
    if not kids and depth > 0:
        yield obj
    for kid in kids:
        yield from leaves(kid, depth + 1)


def role_of(obj):
    return obj.getRoleName()


def indistinct(window):
    """The controls of window a screen reader cannot tell apart, as "role 'name'" lines."""
    controls = [(role_of(leaf), (leaf.name or "").strip()) for leaf in leaves(window)]
    seen = {}
    for control in controls:
        seen[control] = seen.get(control, 0) + 1
    return sorted("%s %r" % control for control in controls
                  if not control[1] or seen[control] > 1)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)

    def find():
        for app in children(desktop):
            if app.name == name:
                return app
        return None

    return wait_for("the application " + name + " on the bus", find)


def window(app, title=None, role=None):
    """The top-level window of app with that title, or the one with that role."""
    def find():
        for top in children(app):
            if (title is None or top.name == title) and (role is None or role_of(top) == role):
                return top
        return None

    return wait_for("the window %r" % (title or role), find)


def gone(app, title):
    wait_for("the window %r to close" % title,
             lambda: all(top.name != title for top in children(app)))


def find_leaf(within, test, what, patience=PATIENCE):
    return wait_for(what, lambda: next((leaf for leaf in leaves(within) if test(leaf)), None),
                    patience)


def press(obj, action="Press"):
    """Runs obj's action as a screen reader does: through the bus, not the pointer."""
    actions = obj.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise CheckFailed("%s %r has no %s action, only %s" % (role_of(obj), obj.name, action,
                                                               names))
    actions.doAction(names.index(action))


def menu_item(frame, test, what):
    return find_leaf(frame, lambda leaf: role_of(leaf) == "menu item" and test(leaf.name or ""),
                     "the menu item " + what)


def labels_of(obj):
    """The names of the objects obj is labelled by, as the bus relates them."""
    names = []
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(fresh(relation.getTarget(i)).name)
    return names


class Report:
    def __init__(self):
        self.lines = []
        self.failures = 0

    def window(self, label, window, role=None):
        """Counts what cannot be told apart in window; role: the role it must read as."""
        found = indistinct(window)
        shown = role_of(window)
        self.lines.append("%-34s %-8s %d" % (label, shown, len(found)))
        for control in found:
            self.lines.append("    " + control)
        if found:
            self.failures += 1
        if role is not None and shown != role:
            self.fail("%s reads as %s, not as %s" % (label, shown, role))

    def labelled(self, label, window, test, what, labeller):
        """The control of window that test picks is labelled by the one named labeller."""
        control = find_leaf(window, test, what, patience=5)
        labels = labels_of(control)
        if labeller not in labels:
            self.fail("%s: %r is labelled by %s, not by %r" % (label, control.name, labels,
                                                               labeller))

    def fail(self, why):
        self.lines.append("FAILED: " + why)
        self.failures += 1


def start_program(folder, game, home):
    if game == "kelvo":
        # The check listens to the bus, not to the speakers: Kelvo plays without its music.
        settings = os.path.join(home, ".config", "VARN")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "KELVO.conf"), "w", encoding="utf-8") as out:
            out.write("[General]\nMUSIC=False\n")
    environment = dict(os.environ)
    environment.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    })
    return subprocess.Popen([os.path.join(folder, game)], env=environment,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def open_and_close(report, label, app, frame, item, title):
    """The dialog that the menu item opens, walked, then closed by its OK button."""
    press(menu_item(frame, lambda name: name.lower().startswith(item.lower()), item))
    dialog = window(app, title)
    report.window(label, dialog, "dialog")
    ok = find_leaf(dialog, lambda leaf: role_of(leaf) == "push button" and leaf.name == "OK",
                   "the OK button")
    press(ok)
    gone(app, title)


def named(start):
    return lambda leaf: (leaf.name or "").startswith(start)


def names_in(window):
    return sorted((leaf.name or "") for leaf in leaves(window))


def play(report, game, frame, control, action_name, shows=None):
    """Presses the control that control picks through its press action and waits until a
    control's name starts with shows, or, without shows, until the window reads otherwise: the
    game played by ear."""
    try:
        target = find_leaf(frame, control, action_name, patience=5)
        before = names_in(frame)
        press(target)
        if shows is None:
            wait_for("a change after the press", lambda: names_in(frame) != before, patience=5)
        else:
            find_leaf(frame, named(shows), repr(shows), patience=5)
    except CheckFailed as error:
        report.fail("%s: no play through the bus: %s" % (game, error))


def main_window(report, folder, game, home):
    program = start_program(folder, game, home)
    try:
        app = application(game)
        frame = window(app, role="frame")
        report.window("%s main window" % game, frame)
        open_and_close(report, "%s HI_S (empty table)" % game, app, frame, "Hi-Score",
                       "HI-SCORE")
        if game == "kelvo":
            report.labelled(game, frame, named("得点 "), "the score", "得点")
            press(menu_item(frame, lambda name: name.startswith("Start"), "Start"))
            # A press may set off a round, which gives the presses back: the cells tell it.
            play(report, game, frame, named("左上 "), "the upper left cell")
            report.window("kelvo main window, playing", frame)
            open_and_close(report, "kelvo frmAbout", app, frame, "About", "ﾊﾞｰｼﾞｮﾝ情報")
        if game == "zindo":
            press(menu_item(frame, lambda name: name == "Start", "Start"))
            play(report, game, frame, named("1番の発射台"), "the shooter of lane 1", "残枚数 499")
            report.window("zindo main window, playing", frame)
        if game == "morvel":
            play(report, game, frame, named("1行目を左へ"), "the arrow of row 1", "手数 1")
            report.window("morvel main window, playing", frame)
        if game == "pellik":
            play(report, game, frame, named("１"), "the button １", "当たりの履歴 ")
    finally:
        program.kill()
        program.wait()


def dialog_samples(report, tool, home):
    """Every game-over and hi-score dialog in every state, as scorekeep_show puts them up."""
    environment = dict(os.environ, HOME=home, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    show = subprocess.Popen([tool], env=environment, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        app = application(os.path.basename(tool))
        for line in show.stdout:
            if line.strip() == "done":
                return
            sample = line.split(None, 1)[1].strip()
            dialog = window(app, "HI-SCORE" if sample.startswith("hi_s") else "ＧＡＭＥ　ＯＶＥＲ")
            report.window(sample, dialog, "dialog")
            if sample.endswith("_name"):
                report.labelled(sample, dialog, lambda leaf: role_of(leaf) == "text",
                                "the name box", "名前を入力")
            show.stdin.write("\n")
            show.stdin.flush()
        report.fail("scorekeep_show ended before its last dialog")
    finally:
        show.kill()
        show.wait()


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    program_folder, tool, games = argv[1], argv[2], argv[3:]
    report = Report()
    with tempfile.TemporaryDirectory(prefix="screen-reader-") as scratch:
        # The programs keep their hi-score files beside them: a copy keeps the build clean, and
        # without the scores played there each game reads as a first player finds it.
        folder = os.path.join(scratch, "bin")
        shutil.copytree(program_folder, folder, symlinks=True,
                        ignore=shutil.ignore_patterns("*.DAT", "*.DAT.lock"))
        for game in games:
            home = os.path.join(scratch, "home-" + game)
            os.makedirs(home)
            try:
                main_window(report, folder, game, home)
            except Exception as error:
                report.fail("%s: %s" % (game, error))
        home = os.path.join(scratch, "home-dialogs")
        os.makedirs(home)
        try:
            dialog_samples(report, tool, home)
        except Exception as error:
            report.fail("score dialogs: %s" % error)
    print("Controls a screen reader cannot tell apart, per window:")
    print("\n".join(report.lines))
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
