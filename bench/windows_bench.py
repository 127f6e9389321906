#!/usr/bin/env python3
"""CPU time of the Windows build under wine against the Linux build, on the
same inputs (run by bench/windows_bench.sh, inside scripts/with-wine.sh).

For palgen (a texture folder) and kvpak (a default run on a data tree) it
runs, in turn and RUNS times each: the Linux program, the Windows program
under wine, and both on an empty input (palgen without arguments, kvpak on
an empty tree), which is what starting the program costs. Their output goes
to a log file, or with KV_BENCH_OUTPUT=null to the null device. Each figure is the
best of its runs (the least disturbed by anything else on the machine): the
CPU time (user + system) of the program's process, from the kernel's
accounting of it, and its wall time. The ratio is the Windows build's CPU
time over the Linux build's, each less its start-up. The wine server works
for the Windows program in a process of its own: its CPU time during the
runs is shown beside them, not counted in. Both builds must write the same
bytes.

    windows_bench.py WORK LINUX_BIN WINDOWS_BIN RUNS
"""
import filecmp
import os
import shutil
import subprocess
import sys
import time

# KV_BENCH_OUTPUT=null: the programs' output goes to the null device instead
# of a log file.
TO_NULL = os.environ.get("KV_BENCH_OUTPUT") == "null"


def wine_server_pid():
    """The wine server of this run's prefix (WINEPREFIX), or None."""
    prefix = os.environ.get("WINEPREFIX", "")
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % pid) as comm:
                if not comm.read().startswith("wineserver"):
                    continue
            with open("/proc/%s/environ" % pid, "rb") as environ:
                if ("WINEPREFIX=" + prefix).encode() in environ.read().split(b"\0"):
                    return pid
        except OSError:
            continue
    return None


def process_cpu(pid):
    """Seconds of CPU a running process has had (user + system)."""
    if pid is None:
        return 0.0
    with open("/proc/%s/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Job:
    """A command run in a folder, its output to a log, after an optional
    preparation; the runs' CPU, wall and wine server times. A run of a job
    that must succeed ends the benchmark when its status is not 0."""

    def __init__(self, name, folder, command, log, before=None, must_succeed=True):
        self.name, self.folder, self.command, self.log = name, folder, command, log
        self.before, self.must_succeed = before, must_succeed
        self.cpu, self.wall, self.server = [], [], []

    def run(self, server):
        if self.before:
            self.before()
        server_start = process_cpu(server)
        start = time.monotonic()
        with open(os.devnull if TO_NULL else self.log, "wb") as log:
            child = subprocess.Popen(self.command, cwd=self.folder, stdin=subprocess.DEVNULL, stdout=log,
                                     stderr=subprocess.STDOUT)
            _, status, usage = os.wait4(child.pid, 0)
        self.wall.append(time.monotonic() - start)
        self.cpu.append(usage.ru_utime + usage.ru_stime)
        self.server.append(process_cpu(server) - server_start)
        code = os.waitstatus_to_exitcode(status)
        if code != 0 and self.must_succeed:
            sys.exit("%s ended with status %d; see %s" % (self.name, code, self.log))

    def best(self):
        return min(self.cpu), min(self.wall), min(self.server)


def fresh_copy(source, target):
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target)


def same_trees(a, b):
    comparison = filecmp.dircmp(a, b)
    if comparison.left_only or comparison.right_only or comparison.funny_files:
        return False
    for name in comparison.common_files:
        if not filecmp.cmp(os.path.join(a, name), os.path.join(b, name), shallow=False):
            return False
    return all(same_trees(os.path.join(a, d), os.path.join(b, d)) for d in comparison.common_dirs)


def main():
    work, linux_bin, windows_bin, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    work = os.path.abspath(work)
    systems = {"Linux": [], "Windows": []}
    jobs = {}
    for system in systems:
        place = os.path.join(work, "run", system.lower())
        shutil.rmtree(place, ignore_errors=True)
        os.makedirs(os.path.join(place, "empty", "src", "data"))
        os.makedirs(os.path.join(place, "logs"))
        fresh_copy(os.path.join(work, "textures"), os.path.join(place, "textures"))
        fresh_copy(os.path.join(work, "src"), os.path.join(place, "src"))

        def program(name, system=system):
            if system == "Linux":
                return [os.path.join(linux_bin, name)]
            return ["wine", os.path.join(windows_bin, name + ".exe")]

        def clear(folder):
            return lambda: shutil.rmtree(folder, ignore_errors=True)

        logs = os.path.join(place, "logs")
        jobs[system] = {
            # Without arguments palgen prints its usage and ends with status 1.
            "palgen start-up": Job(system + " palgen start-up", os.path.join(place, "empty"), program("palgen"),
                                   os.path.join(logs, "palgen-start.txt"), must_succeed=False),
            "palgen": Job(system + " palgen", os.path.join(place, "textures"), program("palgen") + ["gfx"],
                          os.path.join(logs, "palgen.txt")),
            "kvpak start-up": Job(system + " kvpak start-up", os.path.join(place, "empty", "src", "data"),
                                  program("kvpak"), os.path.join(logs, "kvpak-start.txt"),
                                  before=clear(os.path.join(place, "empty", "dst"))),
            "kvpak": Job(system + " kvpak", os.path.join(place, "src", "data"), program("kvpak"),
                         os.path.join(logs, "kvpak.txt"), before=clear(os.path.join(place, "dst"))),
        }
    server = wine_server_pid()
    for _ in range(runs):
        for name in jobs["Linux"]:
            for system in systems:
                jobs[system][name].run(server)

    pixels = 0
    gfx = os.path.join(work, "textures", "gfx")
    pictures = sorted(f for f in os.listdir(gfx) if f.endswith(".bmp"))
    for picture in pictures:
        with open(os.path.join(gfx, picture), "rb") as f:
            header = f.read(26)
        pixels += int.from_bytes(header[18:22], "little") * abs(int.from_bytes(header[22:26], "little", signed=True))
    tree_bytes, tree_files = 0, 0
    for folder, _, files in os.walk(os.path.join(work, "src", "data")):
        tree_files += len(files)
        tree_bytes += sum(os.path.getsize(os.path.join(folder, f)) for f in files)
    print("Inputs: palgen on %d textures, %.1f megapixels (%s); kvpak's default run on a tree of %.1f MB in %d files"
          % (len(pictures), pixels / 1e6, gfx, tree_bytes / 1e6, tree_files))
    print("Linux build %s, Windows build %s under %s" % (linux_bin, windows_bin,
                                                         subprocess.run(["wine", "--version"], capture_output=True,
                                                                        text=True).stdout.strip()))
    print("Best of %d runs, output to %s: CPU seconds of the program's process (wall seconds); the wine "
          "server's CPU seconds" % (runs, "the null device" if TO_NULL else "a log file"))
    print("%-16s %16s %16s %10s" % ("", "Linux", "Windows", "wine server"))
    for name in jobs["Linux"]:
        linux, windows = jobs["Linux"][name].best(), jobs["Windows"][name].best()
        print("%-16s %8.3f (%5.2f) %8.3f (%5.2f) %10.3f" % (name, linux[0], linux[1], windows[0], windows[1],
                                                           windows[2]))
    for name in ("palgen", "kvpak"):
        linux = jobs["Linux"][name].best()[0] - jobs["Linux"][name + " start-up"].best()[0]
        windows = jobs["Windows"][name].best()[0] - jobs["Windows"][name + " start-up"].best()[0]
        print("ratio %-6s Windows / Linux, start-up aside: %.2f (%.3f s against %.3f s)"
              % (name, windows / linux, windows, linux))

    linux_place, windows_place = (os.path.join(work, "run", s) for s in ("linux", "windows"))
    same = (filecmp.cmp(os.path.join(linux_place, "textures", "gfx", "colormap.bmp"),
                        os.path.join(windows_place, "textures", "gfx", "colormap.bmp"), shallow=False)
            and same_trees(os.path.join(linux_place, "dst"), os.path.join(windows_place, "dst")))
    print("The two builds wrote the same colormap.bmp and the same archives and loose files: %s"
          % ("yes" if same else "NO"))
    if not same:
        sys.exit(1)


if __name__ == "__main__":
    main()
