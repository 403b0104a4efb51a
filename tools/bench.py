#!/usr/bin/env python3
"""Runs the benchmarks and prints one table of what a player feels beside each floor.

Called by tools/bench after it has built the programs; see `tools/bench --help`.

In-process figures come from tarnel_player_bench (Google Benchmark, medians of repetitions).
Whole-process figures run the programs themselves: start-up is the time from starting the
process until the main window's first paint has been flushed, which Qt reports on its own
"qt.widgets.painting" logging category (switched on through QT_LOGGING_RULES, so the product
needs no hook); memory is the peak resident set size the kernel reports for the process.
"""

import argparse
import json
import os
import platform
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FIRST_PAINT = b"Flushing top level"

# figure key -> (goal text, test on median and ratio)
GOALS = {
    "open": ("< 3 ms", lambda median, ratio: median < 3e-3),
    "save": ("ratio <= 1.5", lambda median, ratio: ratio <= 1.5),
    "save_alone": ("ratio <= 1.2", lambda median, ratio: ratio <= 1.2),
    "export": ("ratio <= 1.35", lambda median, ratio: ratio <= 1.35),
    "import": ("ratio <= 3", lambda median, ratio: ratio <= 3),
    "listing": ("< 50 ms", lambda median, ratio: median < 50e-3),
    # Half the tenth of a second a player takes for at once: room for a loaded machine.
    "organize": ("< 50 ms", lambda median, ratio: median < 50e-3),
    # The tenth of a second a player takes for at once: reading and comparing 100 versions.
    "history": ("< 100 ms", lambda median, ratio: median < 100e-3),
    # An undo and its redo together, each refreshing every editor: at once to a player.
    "undo": ("< 5 ms", lambda median, ratio: median < 5e-3),
    # Start-up is held against the window with plain widgets where Tarnel's controls are, which
    # costs what those widgets cost; the bare window, which does not, only guards against
    # start-up growing with everything else.
    "startup": ("ratio <= 1.10", lambda median, ratio: ratio <= 1.10),
    "startup_bare": ("ratio <= 1.30", lambda median, ratio: ratio <= 1.30),
    "startup_wine": ("ratio <= 1.10", lambda median, ratio: ratio <= 1.10),
    "crowded": ("ratio <= 2", lambda median, ratio: ratio <= 2),
    "memory": ("ratio <= 1.25", lambda median, ratio: ratio <= 1.25),
}


class BenchError(Exception):
    pass


# ---- In-process figures ----


def run_google_benchmark(program, arguments, env=None):
    """Runs a Google Benchmark program; returns {benchmark name: median real time in seconds}."""
    command = [program, "--benchmark_format=json"] + arguments
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    if result.returncode != 0:
        raise BenchError(
            f"{os.path.basename(program)} failed ({result.returncode}):\n"
            + result.stderr.decode(errors="replace")[-2000:]
        )
    report = json.loads(result.stdout)
    if not report.get("benchmarks"):
        raise BenchError(f"{os.path.basename(program)} ran no benchmark {arguments}")
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    samples = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred"):
            raise BenchError(f"{entry['name']}: {entry.get('error_message', 'error')}")
        name = entry["run_name"].removesuffix("/real_time").removesuffix("/manual_time")
        seconds = {name: entry["real_time"] * scale[entry["time_unit"]]}
        # A step timed in turn with its floor gives the floor's seconds as a counter.
        if "floor" in entry:
            seconds[name + ".floor"] = entry["floor"]
        for key, value in seconds.items():
            if entry.get("run_type") == "aggregate":
                if entry.get("aggregate_name") == "median":
                    samples[key] = [value]
            else:
                samples.setdefault(key, []).append(value)
    return {name: statistics.median(values) for name, values in samples.items()}


def player_figures(build, smoke, repetitions):
    if smoke:
        arguments = ["--benchmark_min_time=0.0001"]
    else:
        arguments = [
            f"--benchmark_repetitions={repetitions}",
            "--benchmark_report_aggregates_only=true",
            "--benchmark_enable_random_interleaving=true",
            "--benchmark_min_time=0.2",
        ]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return run_google_benchmark(os.path.join(build, "bench", "tarnel_player_bench"), arguments, env)


# ---- Whole-process figures ----


CROWDED_CHARACTERS = 5000
CROWDED_SERVERS = 2000


def game_folder(build, work):
    """The demo game folder (four characters) and a crowded one, and program folders holding
    copies of the programs and, beside Tarnel's, a server-names file: the demo's, or for the
    crowded folder one of 2,000 servers (some 118 KB)."""
    game = os.path.join(work, "game")
    subprocess.run([os.path.join(build, "tools", "tarnel-demo-folder"), game], check=True)
    crowded = os.path.join(work, "crowded-game")
    os.makedirs(crowded)
    for i in range(CROWDED_CHARACTERS):
        with open(os.path.join(crowded, f"Character{i}_server{i % (CROWDED_SERVERS + 100)}.opt"),
                  "wb"):
            pass
    names = "[EQServerNames]\r\n" + "".join(
        f"server{k}=The Server Called {k:04}, far beyond the mountains\r\n"
        for k in range(CROWDED_SERVERS))
    programs, games = {}, {"crowded": crowded}
    for key, path in (
        ("tarnel", os.path.join(build, "src", "app", "tarnel")),
        ("crowded", os.path.join(build, "src", "app", "tarnel")),
        ("floor", os.path.join(build, "bench", "tarnel_floor_window")),
        ("controls", os.path.join(build, "bench", "tarnel_floor_window")),
        ("session", os.path.join(build, "bench", "tarnel_open_session")),
    ):
        folder = os.path.join(work, key)
        os.makedirs(folder)
        programs[key] = shutil.copy2(path, folder)
        games.setdefault(key, game)
        if key == "crowded":
            with open(os.path.join(folder, "EQServerNames.ini"), "w", newline="") as out:
                out.write(names)
        elif key not in ("floor", "controls"):
            shutil.copy2(os.path.join(game, "EQServerNames.ini"), folder)
    return games, programs


def process_env(work, qpa):
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
    env.update(
        QT_QPA_PLATFORM=qpa,
        QT_LOGGING_RULES="qt.widgets.painting=true",
        QT_MESSAGE_PATTERN="%{message}",
        XDG_RUNTIME_DIR=runtime,
    )
    return env


# Arguments a program is started with, by its key.
ARGUMENTS = {"controls": ["--controls"]}


def time_to_first_paint(program, game, env, timeout=60.0, arguments=()):
    """Seconds from starting program until its first paint is flushed, and its peak RSS (KiB)
    by then; the process is killed once it has painted."""
    start = time.perf_counter()
    process = subprocess.Popen(
        [program, *arguments], cwd=game, env=env, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE
    )
    # A program that hangs before painting is ended, which ends the read below.
    watchdog = threading.Timer(timeout, process.kill)
    watchdog.start()
    elapsed = None
    tail = []
    for line in process.stderr:
        if line.startswith(FIRST_PAINT):
            elapsed = time.perf_counter() - start
            break
        tail = (tail + [line])[-20:]
    watchdog.cancel()
    process.kill()
    # Reaped here for its resource usage; Popen is told so that it never waits on it again.
    _, _, usage = os.wait4(process.pid, 0)
    process.stderr.close()
    process.returncode = 0
    if elapsed is None:
        raise BenchError(
            f"{os.path.basename(program)} never painted:\n" + b"".join(tail).decode(errors="replace")
        )
    return elapsed, usage.ru_maxrss


def session_peak(program, game, env, timeout=60.0):
    """Peak RSS (KiB) of the open session, which ends by itself after painting the open file."""
    quiet = dict(env)
    del quiet["QT_LOGGING_RULES"]
    process = subprocess.Popen(
        [program], cwd=game, env=quiet, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
    )
    start = time.perf_counter()
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid != 0:
            break
        if time.perf_counter() - start > timeout:
            process.kill()
            os.wait4(process.pid, 0)
            raise BenchError(f"{os.path.basename(program)} did not finish")
        time.sleep(0.002)
    process.returncode = 0
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        raise BenchError(f"{os.path.basename(program)} failed (status {status})")
    return usage.ru_maxrss


def process_figures(build, qpa, runs, warmups):
    """Start-up and memory medians on one platform plugin."""
    with tempfile.TemporaryDirectory(prefix="tarnel-bench-") as work:
        games, programs = game_folder(build, work)
        env = process_env(work, qpa)
        startup = {"tarnel": [], "floor": [], "controls": [], "crowded": []}
        start_rss = {"tarnel": [], "floor": [], "controls": [], "crowded": []}
        session_rss = []
        for run in range(warmups + runs):
            order = ["tarnel", "floor", "controls", "session", "crowded"]
            random.shuffle(order)
            for key in order:
                if key == "session":
                    peak = session_peak(programs[key], games[key], env)
                    if run >= warmups:
                        session_rss.append(peak)
                    continue
                elapsed, peak = time_to_first_paint(programs[key], games[key], env,
                                                    arguments=ARGUMENTS.get(key, ()))
                if run >= warmups:
                    startup[key].append(elapsed)
                    start_rss[key].append(peak)
        median = statistics.median
        return {
            "startup": {key: median(values) for key, values in startup.items()},
            "start_rss": {key: median(values) * 1024 for key, values in start_rss.items()},
            "session_rss": median(session_rss) * 1024,
            "runs": runs,
        }


def ensure_xvfb(install):
    if shutil.which("xvfb-run"):
        return True
    if not install:
        return False
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    print("bench: installing xvfb for the figures on X", file=sys.stderr)
    subprocess.run(sudo + ["env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "update", "-qq"],
                   check=True, env=env)
    subprocess.run(
        sudo + ["env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "install", "-y", "-qq",
                "--no-install-recommends", "xvfb", "xauth"],
        check=True, env=env, stdout=subprocess.DEVNULL,
    )
    return shutil.which("xvfb-run") is not None


def x_figures(build, runs, warmups):
    """The whole-process figures measured by this script again, inside a virtual X server."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [
            "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp",
            sys.executable, os.path.abspath(__file__), "--build", build,
            "--process-only", "xcb", "--runs", str(runs), "--warmups", str(warmups),
            "--out", out.name,
        ]
        subprocess.run(command, check=True)
        with open(out.name) as results:
            return json.load(results)


# ---- Start-up of the Windows build under Wine ----


def wine_figures(build, windows_build, runs, warmups):
    """Start-up to first paint of the Windows build's tarnel.exe and of its window with plain
    widgets (tarnel_floor_window.exe --controls), each started with wine in a fresh prefix on
    Qt's offscreen platform, in the demo game folder. Wine hides QT_* variables from Windows
    programs and passes WINEQT_* ones under those names."""
    with tempfile.TemporaryDirectory(prefix="tarnel-bench-wine-") as work:
        program_folder = os.path.join(work, "bin")
        shutil.copytree(os.path.join(windows_build, "runtime"), program_folder)
        programs = {
            "tarnel": shutil.copy2(os.path.join(windows_build, "src", "app", "tarnel.exe"),
                                   program_folder),
            "controls": shutil.copy2(
                os.path.join(windows_build, "bench", "tarnel_floor_window.exe"), program_folder),
        }
        game = os.path.join(work, "game")
        subprocess.run([os.path.join(build, "tools", "tarnel-demo-folder"), game], check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copy2(os.path.join(game, "EQServerNames.ini"), program_folder)
        # Qt's offscreen platform on Windows reads its fonts from a folder.
        fonts = os.path.join(work, "fonts")
        os.makedirs(fonts)
        for name in ("LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"):
            shutil.copy2(os.path.join("/usr/share/fonts/truetype/liberation2", name), fonts)
        env = {
            "PATH": "/usr/bin:/bin", "HOME": work, "WINEPREFIX": os.path.join(work, "prefix"),
            "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
            "WINEQT_QPA_PLATFORM": "offscreen", "WINEQT_FORCE_STDERR_LOGGING": "1",
            "WINEQT_LOGGING_RULES": "qt.widgets.painting=true",
            "WINEQT_MESSAGE_PATTERN": "%{message}", "WINEQT_QPA_FONTDIR": "Z:" + fonts,
        }
        subprocess.run(["wineboot", "--init"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        # The server stays up between the starts, as it does on a player's desktop.
        server = subprocess.Popen(["wineserver", "-f", "-p"], env=env)
        try:
            startup = {"tarnel": [], "controls": []}
            for run in range(warmups + runs):
                order = list(startup)
                random.shuffle(order)
                for key in order:
                    arguments = [programs[key], *ARGUMENTS.get(key, ())]
                    elapsed, _ = time_to_first_paint("wine", game, env, arguments=arguments)
                    if run >= warmups:
                        startup[key].append(elapsed)
        finally:
            subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
            server.wait()
        return {"startup": {key: statistics.median(values) for key, values in startup.items()},
                "runs": runs}


# ---- Callgrind profile of the open ----


def profile_open(build):
    """Where OptFileClick spends its instructions, by the steps it calls, from callgrind over
    some 40 opens of the played character."""
    if shutil.which("valgrind") is None:
        raise BenchError("--profile needs valgrind (Debian package valgrind)")
    with tempfile.TemporaryDirectory(prefix="tarnel-profile-") as work:
        out = os.path.join(work, "callgrind.out")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
             "--toggle-collect=tarnel::ui::TForm1::OptFileClick*",
             os.path.join(build, "bench", "tarnel_player_bench"),
             "--benchmark_filter=^BM_Open/", "--benchmark_min_time=1"],
            check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        )
        report = subprocess.run(
            ["callgrind_annotate", "--inclusive=yes", "--tree=calling", "--auto=no", out],
            check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        ).stdout
    steps = []
    inside = False
    for text in report.splitlines():
        if "*  " in text and "TForm1::OptFileClick(QAction*) [" in text:
            inside = True
            continue
        if inside and not text.strip():
            break
        if inside and ">" in text:
            share = text[text.index("(") + 1:text.index("%")].strip()
            function = text.split(">", 1)[1].strip().split(" [")[0]
            function = function.split(":", 1)[1] if ":" in function.split("(")[0] else function
            steps.append((float(share), function.split("(")[0]))
    print("Open (OptFileClick): share of instructions by the steps it calls (callgrind):")
    for share, function in steps[:12]:
        print(f"  {share:5.1f}%  {function}")


# ---- The table ----


def three_digits(value):
    return f"{value:.0f}" if value >= 100 else f"{value:.1f}" if value >= 10 else f"{value:.2f}"


def milliseconds(seconds):
    if seconds >= 1e-3:
        return three_digits(seconds * 1e3) + " ms"
    return three_digits(seconds * 1e6) + " us"


def mebibytes(amount):
    return f"{amount / 2**20:.1f} MiB"


class Table:
    def __init__(self, judge):
        self.judge = judge  # whether the figures mean enough to hold against their goals
        self.rows = []
        self.missed = []

    def add(self, figure, median, floor=None, goal=None, unit=milliseconds):
        ratio = median / floor if floor else None
        goal_text, met_text = "", ""
        if goal and self.judge:
            goal_text, test = GOALS[goal]
            met = test(median, ratio)
            met_text = "met" if met else "MISSED"
            if not met:
                self.missed.append(figure.strip())
        self.rows.append(
            [figure, unit(median), unit(floor) if floor else "",
             f"{ratio:.2f}" if ratio else "", goal_text, met_text]
        )

    def section(self, title):
        self.rows.append([title])

    def print(self):
        header = ["Figure", "Median", "Floor", "Ratio", "Goal", ""]
        widths = [max(len(str(row[i])) for row in self.rows + [header] if len(row) > 1)
                  for i in range(len(header))]

        def line(cells):
            return "  ".join(str(cell).ljust(width) if i == 0 else str(cell).rjust(width)
                             for i, (cell, width) in enumerate(zip(cells, widths))).rstrip()

        print(line(header))
        print("  ".join("-" * width for width in widths))
        for row in self.rows:
            print(row[0] if len(row) == 1 else line(row))


def machine():
    model = platform.processor() or "unknown CPU"
    try:
        with open("/proc/cpuinfo") as info:
            for text in info:
                if text.startswith("model name"):
                    model = text.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{os.cpu_count()} CPUs, {model}"


def load():
    try:
        with open("/proc/loadavg") as average:
            return " ".join(average.read().split()[:3])
    except OSError:
        return "unknown"


def build_table(inproc, offscreen, x, wine, judge):
    table = Table(judge)
    m = inproc
    table.section("Open a character (in-process, offscreen)")
    table.add("Open: File > Open entry to editors filled", m["BM_Open"], goal="open")
    table.add("  ... every code unknown, full labels", m["BM_OpenUnknownCodes"])
    table.add("  ... and painted", m["BM_OpenPainted"])
    table.add("  switch to another character (close + open)", m["BM_SwitchCharacter"])
    table.add("  load the file into the model (TTarnels)", m["BM_LoadCharacter"])
    table.add("  next macro (selector arrow)", m["BM_SelectMacro"])
    table.add("  next hotkey page (selector arrow)", m["BM_TurnHotKeyPage"])
    table.add("  pick a skill from its menu", m["BM_PickSkill"])
    table.add("  File > Close", m["BM_Close"])
    table.section("Save (such a write: temp + write + fsync + rename or link + folder fsync)")
    table.add("Save, backup present, keeping its version (floor: read + two such writes)",
              m["BM_Save"], m["BM_Save.floor"], goal="save")
    table.add("  the save alone, in the model (floor: one such write)", m["BM_SaveAlone"],
              m["BM_SaveAlone.floor"], goal="save_alone")
    table.add("  first save, making the backup and keeping the version (floor: read + three such"
              " writes)",
              m["BM_SaveMakingBackup"], m["BM_SaveMakingBackupFloor"])
    table.section("Macro exchange file, 120 macros")
    table.add("Export (floor: the same durable write)", m["BM_ExportMacros"],
              m["BM_ExportMacros.floor"], goal="export")
    table.add("Import (floor: plain read and split into lines)", m["BM_ImportMacros"],
              m["BM_ImportMacros.floor"], goal="import")
    table.add("  File > Export > All Macros", m["BM_ExportCommand"])
    table.add("  File > Import > All Macros", m["BM_ImportCommand"])
    table.section("Edit > Organize Macros, 120 full macros")
    table.add("Dialog shown and painted, then closed (floor: a plain list of the same rows)",
              m["BM_OrganizeMacros"], m["BM_OrganizeMacrosFloor"], goal="organize")
    table.section("File > History, 100 kept versions, 120 full macros")
    table.add("History... opening with 100 versions listed (shown and painted, then closed)",
              m["BM_History"], goal="history")
    table.section("Edit > Undo and Redo")
    table.add("Undo and redo of an import of 120 macros, every editor refreshed",
              m["BM_UndoRedoImport"], goal="undo")
    table.section("Start-up listing, 1,000 characters, server names present")
    table.add("Listing (ListOptFiles)", m["BM_ListOptFiles"], goal="listing")
    table.add("  without the names file", m["BM_ListOptFilesWithoutNames"])
    table.add("  window start-up, 4 characters", m["BM_StartWindow/4"])
    table.add("  window start-up, 1,000 characters", m["BM_StartWindow/1000"])
    table.add("  game folder from a home of hostile Wine prefix files",
              m["BM_GameFolderHostileHome"])
    for title, figures in (("offscreen", offscreen), ("X, Xvfb", x)):
        if figures is None:
            continue
        runs = figures["runs"]
        table.section(f"Whole process, {title}, {runs} run{'s' if runs > 1 else ''} each")
        startup = figures["startup"]
        table.add(f"Start-up to first paint, {title} (floor: the window with plain widgets)",
                  startup["tarnel"], startup["controls"], goal="startup")
        table.add(f"  start-up, {title}, beside the bare window (floor: it), a guard",
                  startup["tarnel"], startup["floor"], goal="startup_bare")
        table.add("  the plain widgets beside the bare window: what the controls alone cost",
                  startup["controls"], startup["floor"])
        table.add(f"Peak memory, a file open, {title}", figures["session_rss"],
                  figures["start_rss"]["floor"], goal="memory", unit=mebibytes)
        table.add("  peak memory at first paint", figures["start_rss"]["tarnel"],
                  figures["start_rss"]["floor"], unit=mebibytes)
        table.add(f"Start-up, {CROWDED_CHARACTERS:,} characters, {CROWDED_SERVERS:,}-server names"
                  " (floor: 4 characters)", figures["startup"]["crowded"],
                  figures["startup"]["tarnel"], goal="crowded")
    if wine is not None:
        runs = wine["runs"]
        table.section(f"Whole process, Windows build under Wine, offscreen, {runs} "
                      f"run{'s' if runs > 1 else ''} each")
        table.add("Start-up to first paint under Wine (floor: the window with plain widgets,"
                  " built for Windows)", wine["startup"]["tarnel"], wine["startup"]["controls"],
                  goal="startup_wine")
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--smoke", action="store_true", help="run each figure once, briefly")
    parser.add_argument("--repetitions", type=int, default=9,
                        help="repetitions of each in-process benchmark (default 9)")
    parser.add_argument("--runs", type=int, default=21,
                        help="runs of each program for the whole-process figures (default 21)")
    parser.add_argument("--warmups", type=int, default=2,
                        help="runs of each program left out first (default 2)")
    parser.add_argument("--no-x", action="store_true", help="skip the figures on X")
    parser.add_argument("--windows-build", default="build-win/tarnel",
                        help="the Windows build whose start-up is timed under Wine "
                             "(tools/test-windows makes it; default build-win/tarnel)")
    parser.add_argument("--profile", action="store_true",
                        help="also print a callgrind profile of the open")
    parser.add_argument("--process-only", metavar="QPA", help=argparse.SUPPRESS)
    parser.add_argument("--out", help=argparse.SUPPRESS)
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    if args.process_only:
        with open(args.out, "w") as out:
            json.dump(process_figures(build, args.process_only, args.runs, args.warmups), out)
        return 0

    runs, warmups = (1, 0) if args.smoke else (args.runs, args.warmups)
    load_before = load()
    try:
        inproc = player_figures(build, args.smoke, args.repetitions)
        if args.smoke:
            run_google_benchmark(os.path.join(build, "bench", "tarnel_core_bench"),
                                 ["--benchmark_min_time=0.0001"])
        offscreen = process_figures(build, "offscreen", runs, warmups)
        x = None
        if not args.no_x and ensure_xvfb(install=not args.smoke):
            x = x_figures(build, runs, warmups)
        windows_build = os.path.abspath(args.windows_build)
        wine = None
        if shutil.which("wine") and os.path.exists(os.path.join(windows_build, "src", "app",
                                                                "tarnel.exe")):
            wine = wine_figures(build, windows_build, runs, warmups)
        table = build_table(inproc, offscreen, x, wine, judge=not args.smoke)
    except (BenchError, subprocess.CalledProcessError) as error:
        print(f"bench: {error}", file=sys.stderr)
        return 1

    if args.smoke:
        print("Smoke run: every figure ran once, briefly; the numbers mean nothing.")
    else:
        print(f"In-process: median of {args.repetitions} repetitions, real time. "
              f"Whole process: median of {runs} runs after {warmups} warm-ups.")
    table.print()
    print(f"Machine: {machine()}; load average {load_before} before, {load()} after.")
    if x is None and not args.no_x:
        print("X figures skipped: xvfb-run is not installed.")
    if wine is None:
        print(f"Wine figures skipped: no wine, or no Windows build in {args.windows_build} "
              "(tools/test-windows makes one).")
    if not args.smoke and table.missed:
        print("Missed: " + "; ".join(table.missed))
    if args.profile:
        print()
        try:
            profile_open(build)
        except (BenchError, subprocess.CalledProcessError) as error:
            print(f"bench: {error}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
