#!/usr/bin/python3
"""Fails when a file of a layer includes what its layer may not use (cmake/layers.cmake says what).

    check_layers.py BUILD/layers.txt

The compiler itself says what is included: every file the build compiles is run through its own
preprocessor with its own command (from compile_commands.json), which prints each #include as it
resolved it (-dI, a macro expanded), entered or not, in the file that holds it, and writes the
dependency file of everything the file reached (-MD). A file of a layer's folder that nothing
compiles is run through it alone, with its layer's flags. So an include is judged by the file it
names, wherever it lies and however it is spelt: <view/themes.h> as "view/themes.h", a header
of a subfolder, a .hpp or .cc, an include through a macro, one that an earlier include had
already pulled in. Besides, each layer's library compiles only its own folder's files (and the
files the build makes for it), and takes headers only from folders it may use.
"""

import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# The headers of the C and C++ standard libraries, open to every layer: the compiler's own, and
# those of C's standard that the C library holds.
STANDARD_C = (
    "assert complex ctype errno fenv float inttypes iso646 limits locale math setjmp stdalign "
    "stdarg stdatomic stdbool stddef stdint stdio stdlib stdnoreturn string tgmath threads time "
    "uchar wchar wctype stdc-predef"
).split()
STANDARD = re.compile(
    r"^/usr/include/c\+\+/|^/usr/include/[^/]+/c\+\+/|^/usr/lib/gcc/"
    r"|^/usr/include/(" + "|".join(re.escape(h) for h in STANDARD_C) + r")\.h$"
)

# The system headers a layer may be allowed, by where the compiler finds them.
POSIX_HEADERS = (
    "aio arpa/inet cpio dirent dlfcn fcntl fmtmsg fnmatch ftw glob grp iconv langinfo libgen "
    "monetary mqueue ndbm net/if netdb netinet/in netinet/tcp nl_types poll pthread pwd regex "
    "sched search semaphore signal spawn strings syslog tar termios ulimit unistd utime utmpx "
    "wordexp"
).split()
FAMILIES = {
    "qt": re.compile(r"^/usr/include/[^/]+/qt6/|^/usr/lib/[^/]+/qt6/"),
    "posix": re.compile(
        r"^/usr/include/(?:[^/]+-linux-gnu[^/]*/)?(?:sys/[^/]+\.h|"
        + "|".join(re.escape(h) + r"\.h" for h in POSIX_HEADERS)
        + r")$"
    ),
    "xcb": re.compile(r"^/usr/include/xcb/"),
    "intl": re.compile(r"^/usr/include/libintl\.h$"),
}
# Files that a layer's folder may hold and the compiler may read as C++.
SOURCE_ENDINGS = (".h", ".hh", ".hpp", ".hxx", ".h++", ".inl", ".ipp", ".tpp", ".txx",
                  ".cpp", ".cc", ".cxx", ".c++", ".c", ".C")

MARKER = re.compile(r'^# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)\s*$')
DIRECTIVE = re.compile(r"^#\s*(include|include_next|import)\s+(.*?)\s*$")
OBJECT = re.compile(r"CMakeFiles/([^/]+)\.dir/")


def unquote(name):
    return re.sub(r"\\(.)", r"\1", name)


class Layers:
    def __init__(self, table):
        self.layers = []  # (folder, target, binary, includes, headers)
        for line in open(table, encoding="utf-8"):
            fields = line.rstrip("\n").split("|")
            if fields[0] == "source":
                self.source = os.path.realpath(fields[1])
            elif fields[0] == "binary":
                self.binary = os.path.realpath(fields[1])
            elif fields[0] == "commands":
                self.commands = fields[1]
            elif fields[0] == "layer":
                folder, target, binary, includes, headers = fields[1:6]
                self.layers.append((folder, target, os.path.realpath(binary),
                                    includes.split(), headers.split()))
        self.by_folder = {layer[0]: layer for layer in self.layers}
        self.by_target = {layer[1]: layer for layer in self.layers}
        # The longest folder first, so that platform/qt/x.h is platform/qt's and not platform's.
        self.folders = sorted(self.by_folder, key=len, reverse=True)

    def within(self, path, root):
        return path == root or path.startswith(root + "/")

    def shown(self, path):
        for root in (self.binary, self.source):
            if self.within(path, root):
                return os.path.relpath(path, root)
        return path

    def owner(self, path):
        """('layer', folder), ('project', None) for a file of the project outside every layer, or
        ('system', family) with family None for a header of no family the layers name."""
        for root in (self.binary, self.source):  # the build folder may lie inside the sources
            if self.within(path, root):
                relative = os.path.relpath(path, root)
                for folder in self.folders:
                    if relative == folder or relative.startswith(folder + "/"):
                        return ("layer", folder)
                return ("project", None)
        if STANDARD.search(path):
            return ("system", "standard")
        for family, pattern in FAMILIES.items():
            if pattern.search(path):
                return ("system", family)
        return ("system", None)

    def reach(self, folder):
        """The folders a layer's files may reach, through the folders they may include."""
        reached, pending = set(), [folder]
        while pending:
            f = pending.pop()
            if f in reached or f not in self.by_folder:
                continue
            reached.add(f)
            pending.extend(self.by_folder[f][3])
        return reached


def preprocess_argv(argv, file, depfile):
    """The compile command (its source last, as CMake writes it) turned into one that
    preprocesses `file` as C++: its output on stdout, each #include kept, the dependency file
    written, no warnings."""
    out, skip = [], 0
    for arg in argv[:-1]:
        if skip:
            skip -= 1
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = 1
        elif arg not in ("-c", "-MD", "-MMD", "-M", "-MM", "-MP", "-Werror"):
            out.append(arg)
    return out + ["-E", "-dI", "-w", "-MD", "-MF", depfile, "-MT", "x", "-x", "c++", file]


class Run:
    """One file through the preprocessor: what each file it entered includes, resolved."""

    def __init__(self, layers, directory, argv, file, owner_target):
        self.layers = layers
        self.directory = directory
        self.argv = argv
        self.file = file
        self.owner_target = owner_target
        self.includes = []  # (including file, spelling, included file or None)
        self.reached = []  # every file of the dependency file
        self.error = None

    def go(self, tmp):
        depfile = os.path.join(tmp, "%d.d" % id(self))
        argv = preprocess_argv(self.argv, self.file, depfile)
        result = subprocess.run(argv, cwd=self.directory, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, errors="replace")
        if result.returncode != 0:
            lines = [l for l in result.stderr.splitlines() if "error" in l] or [result.stderr]
            self.error = lines[0].strip()
            return self
        self.parse(result.stdout)
        if os.path.exists(depfile):
            with open(depfile, encoding="utf-8", errors="replace") as f:
                text = f.read().replace("\\\n", " ")
            self.reached = [os.path.realpath(os.path.join(self.directory, p))
                            for p in shlex.split(text.split(":", 1)[1])] if ":" in text else []
            os.unlink(depfile)
        return self

    def parse(self, text):
        stack = []
        pending = None  # (file, kind, spelling) of the directive just read
        resolved = {}  # (kind, spelling, folder) -> the file it entered, in this run
        skipped = []
        for line in text.splitlines():
            if not line.startswith("#"):
                continue
            marker = MARKER.match(line)
            if marker:
                name, flags = unquote(marker.group(2)), marker.group(3).split()
                if "1" in flags:
                    entered = os.path.realpath(os.path.join(self.directory, name))
                    if pending:
                        self.includes.append((pending[0], pending[2], entered))
                        resolved[self.key(pending)] = entered
                        pending = None
                    elif stack:
                        # An include with no directive: the command's own (-include FILE).
                        self.includes.append((stack[0], "-include " + name, entered))
                    stack.append(entered)
                elif "2" in flags:
                    back = os.path.realpath(os.path.join(self.directory, name))
                    if back in stack:
                        while stack[-1] != back:
                            stack.pop()
                    elif len(stack) > 1:
                        stack.pop()
                elif not stack and not name.startswith("<"):
                    stack.append(os.path.realpath(os.path.join(self.directory, name)))
                # A marker with no flag (a line's place, or a #line) never changes which file
                # the directives that follow stand in.
                continue
            directive = DIRECTIVE.match(line)
            if directive and stack:
                if pending:
                    skipped.append(pending)
                pending = (stack[-1], directive.group(1), directive.group(2))
        if pending:
            skipped.append(pending)
        # Includes the preprocessor passed over (the file was in already): the file the same
        # spelling entered from the same place, or else where the compiler finds it alone.
        for p in skipped:
            entered = resolved.get(self.key(p)) or self.find(p)
            self.includes.append((p[0], p[2], entered))

    def key(self, pending):
        file, kind, spelling = pending
        if spelling.startswith("<") and kind != "include_next":
            return (kind, spelling, None)
        return (kind, spelling, os.path.dirname(file))

    def find(self, pending):
        file, kind, spelling = pending
        with tempfile.TemporaryDirectory() as probe_dir:
            probe = os.path.join(probe_dir, "probe.cpp")
            with open(probe, "w", encoding="utf-8") as f:
                f.write("#include %s\n" % spelling)
            argv = preprocess_argv(self.argv, probe, os.path.join(probe_dir, "probe.d"))
            argv = [a for a in argv if a not in ("-dI",)]
            argv[1:1] = ["-iquote", os.path.dirname(file), "-H"]
            result = subprocess.run(argv, cwd=self.directory, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, errors="replace")
            for line in result.stderr.splitlines():
                if line.startswith(". "):
                    return os.path.realpath(os.path.join(self.directory, line[2:]))
        return None


def main():
    layers = Layers(sys.argv[1])
    with open(layers.commands, encoding="utf-8") as f:
        commands = json.load(f)

    breaks = []
    runs = []
    flags_of = {}  # layer folder -> (directory, argv) of one of its compile commands
    for entry in commands:
        argv = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        directory = entry["directory"]
        file = os.path.realpath(os.path.join(directory, entry["file"]))
        target = None
        if "-o" in argv:
            produced = OBJECT.search(argv[argv.index("-o") + 1])
            target = produced.group(1) if produced else None
        kind, folder = layers.owner(file)
        layer = layers.by_target.get(target)
        if layer and folder != layer[0]:
            breaks.append("%s compiles %s: a layer's library compiles only its own folder's files"
                          % (target, layers.shown(file)))
        if not layer and kind != "layer":
            continue  # a test, a benchmark, a tool: no layer's
        runs.append(Run(layers, directory, argv, file, layer[0] if layer else None))
        if kind == "layer" and folder not in flags_of and (not layer or layer[0] == folder):
            flags_of[folder] = (directory, argv)
        if layer:
            breaks += include_folder_breaks(layers, layer, argv)

    jobs = int(os.environ.get("TESSALY_JOBS") or os.cpu_count() or 1)
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(max_workers=jobs) as pool:
        done = list(pool.map(lambda r: r.go(tmp), runs))
        seen = {f for r in done for f in [r.file] + [i[0] for i in r.includes] + r.reached}
        # Files of a layer that no compiled file reaches: each alone, with its layer's flags.
        alone = []
        for folder in layers.folders:
            root = os.path.join(layers.source, folder)
            for path, dirs, files in os.walk(root):
                dirs[:] = [d for d in dirs if not d.startswith(".")
                           and not layers.within(os.path.realpath(os.path.join(path, d)),
                                                 layers.binary)]
                for name in sorted(files):
                    file = os.path.realpath(os.path.join(path, name))
                    if not name.endswith(SOURCE_ENDINGS) or file in seen:
                        continue
                    kind, owner = layers.owner(file)
                    if owner != folder:
                        continue
                    seen.add(file)
                    directory, argv = flags_of.get(owner) or flags_of.get(
                        "platform") or next(iter(flags_of.values()))
                    alone.append(Run(layers, directory, argv, file, None))
        done += list(pool.map(lambda r: r.go(tmp), alone))

    judged = set()
    for run in done:
        if run.error:
            breaks.append("%s: the preprocessor stopped: %s" % (layers.shown(run.file), run.error))
            continue
        for including, spelling, included in run.includes:
            kind, folder = layers.owner(including)
            if kind != "layer" or (including, included, spelling) in judged:
                continue
            judged.add((including, included, spelling))
            message = include_break(layers, folder, including, spelling, included)
            if message:
                breaks.append(message)
        # What the dependency file says the file reached and no include above explains (a
        # line marker written by hand could hide an include from the directives).
        if run.owner_target:
            may = layers.reach(run.owner_target)
            explained = {run.file} | {i[2] for i in run.includes}
            for reached in run.reached:
                kind, folder = layers.owner(reached)
                if reached in explained:
                    continue
                if kind == "project" or (kind == "layer" and folder not in may):
                    breaks.append("%s reaches %s: %s/ may reach only %s" % (
                        layers.shown(run.file), layers.shown(reached), run.owner_target,
                        " ".join(f + "/" for f in sorted(may))))

    breaks = list(dict.fromkeys(breaks))
    for line in breaks:
        print(line)
    if breaks:
        print("breaks of the layers: %d (cmake/layers.cmake)" % len(breaks))
        return 1
    print("every include keeps to its layer: %d files compiled, %d alone" % (
        len(runs), len(alone)))
    return 0


def include_break(layers, folder, including, spelling, included):
    _, _, _, includes, headers = layers.by_folder[folder]
    name = layers.shown(including)
    if included is None:
        return "%s includes %s, which the compiler does not find" % (name, spelling)
    kind, what = layers.owner(included)
    if kind == "layer":
        if what in includes:
            return None
        return "%s includes %s (%s): %s/ may include %s" % (
            name, spelling, layers.shown(included), folder,
            " ".join(f + "/" for f in includes))
    if kind == "project":
        return "%s includes %s (%s), a file of no layer" % (
            name, spelling, layers.shown(included))
    if what == "standard" or what in headers:
        return None
    if what is None:
        return "%s includes %s (%s): a header of no family the layers name" % (
            name, spelling, included)
    return "%s includes %s (%s): %s/ may not use %s headers" % (
        name, spelling, included, folder, what)


def include_folder_breaks(layers, layer, argv):
    """The folders a layer's library takes headers from: its own and those it may include (the
    source root holds them all), and system folders of the families it may use."""
    folder, target, _, includes, headers = layer
    out = []
    for i, arg in enumerate(argv):
        for flag in ("-I", "-isystem", "-iquote", "-idirafter"):
            if arg == flag and i + 1 < len(argv):
                path = argv[i + 1]
            elif arg.startswith(flag) and len(arg) > len(flag) and flag == "-I":
                path = arg[2:]
            else:
                continue
            path = os.path.realpath(path)
            if path in (layers.source, layers.binary):
                continue
            kind, what = layers.owner(path + "/x.h")
            if kind == "layer" and what in includes:
                continue
            if kind == "system" and (what == "standard" or what in headers):
                continue
            out.append("%s takes headers from %s (%s %s): %s/ may include %s" % (
                target, layers.shown(path), flag, what or kind, folder,
                " ".join(f + "/" for f in includes) + "".join(" " + h for h in headers)))
    return out


if __name__ == "__main__":
    sys.exit(main())
