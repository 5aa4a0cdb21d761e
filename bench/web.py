# SPDX-License-Identifier: MIT
"""Figures of the web page: its size, raw and gzipped, and of what it holds;
in each browser engine the page is tested in (Chromium, Firefox, WebKit),
the time from a cold load to the first prompt; in Chromium, what blocks
the main thread as the page starts, on a phone and a desktop; the time and the JS heap
of a paste of 10,000 and of 100,000 lines, and that of 10,000 lines against
the same page without its panel, paired, and of 100,000 lines against
the same page keeping no session; in Chromium, the first prompt
over HTTP on a slow phone's network, the page gzipped and not, and what the
scrollback costs at three depths; and the page's program, built for
Node.js, against the native build on 1,000,000 numbers from file to file.

Builds the native program in Release mode (build-bench/) and the page and
the build for Node.js (build-bench-web/, with Emscripten and the npm
packages that npm ci installed).

usage: python3 bench/web.py [--count N] [--rounds R] [--paste-timeout S] [--parts A,B...]
"""
import argparse
import base64
import gzip
import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NATIVE = os.path.join(ROOT, "build-bench")
WEB = os.path.join(ROOT, "build-bench-web")
ENGINES = ("chromium", "firefox", "webkit")


def build():
    quiet = {"check": True, "stdout": subprocess.DEVNULL}
    subprocess.run(["cmake", "-S", ROOT, "-B", NATIVE, "-DCMAKE_BUILD_TYPE=Release",
                    "-DFLOAT_INSPECTOR_TESTS=OFF", "-DFLOAT_INSPECTOR_BENCH=ON"], **quiet)
    subprocess.run(["cmake", "--build", NATIVE, "-j", str(os.cpu_count())], **quiet)
    subprocess.run(["cmake", "-S", ROOT, "-B", WEB, "--toolchain",
                    os.path.join(ROOT, "cmake", "emscripten.cmake")], **quiet)
    subprocess.run(["cmake", "--build", WEB, "-j", str(os.cpu_count())], **quiet)


def kb(size):
    return "%4d KB" % round(size / 1000)


def sizes(page):
    with open(page, "rb") as f:
        html = f.read()
    print("page: %s" % os.path.relpath(page, ROOT))
    print("%-34s %8s %10s" % ("", "raw", "gzip -9"))

    def line(name, data):
        print("%-34s %8s %10s" % (name, kb(len(data)), kb(len(gzip.compress(data, 9, mtime=0)))))
    line("the page", html)
    modules = os.path.join(ROOT, "node_modules", "@xterm")
    with open(os.path.join(modules, "xterm", "lib", "xterm.js"), "rb") as f:
        line("of it xterm.js", f.read())
    with open(os.path.join(WEB, "web", "float-inspector-page.js"), "rb") as f:
        program = f.read()
    line("of it the program (wasm in base64)", program)
    print("target: at most 760 KB raw, 225 KB gzipped")


def first_prompt(page, runs):
    print()
    print("cold load to the first prompt, %d runs each in a fresh browser:" % runs)
    for engine in ENGINES:
        done = subprocess.run(["node", os.path.join(ROOT, "bench", "first-prompt.js"), page,
                               str(runs), engine], check=True, stdout=subprocess.PIPE, text=True)
        said = done.stdout.split()
        times = [int(t) for t in said if t != "early"]
        early = len(said) - len(times)
        print("  %-8s median %d ms, from %d to %d ms  (target <= 500 ms)%s"
              % (engine, statistics.median(times), min(times), max(times),
                 "; %d drawn before the watch began" % early if early else ""))


def blocking(page, runs):
    print()
    print("what blocks the main thread after the first contentful paint, Chromium, each task at")
    print("its CPU time x 4 as Lighthouse's mobile run slows it, %d runs each (bench/blocking.js):"
          % runs)
    for size in ("phone", "desktop"):
        done = subprocess.run(["node", os.path.join(ROOT, "bench", "blocking.js"), page,
                               str(runs), size], check=True, stdout=subprocess.PIPE, text=True)
        said = [line.split() for line in done.stdout.splitlines()]
        total = [int(words[1]) for words in said]
        longest = [int(words[3]) for words in said]
        print("  %-8s blocking median %d ms, from %d to %d; longest task median %d ms, from %d to %d"
              % (size, statistics.median(total), min(total), max(total),
                 statistics.median(longest), min(longest), max(longest)))
    print("  (target: blocking <= 200 ms on a phone)")


def paste(page, timeout):
    print()
    print("a paste of the integers 1..N through the clipboard, to the last report at the top:")
    print("  %-8s %8s %8s %10s %8s" % ("", "lines", "time", "per line", "JS heap"))
    for engine in ENGINES:
        done = subprocess.run(["node", os.path.join(ROOT, "bench", "paste.js"), page, engine,
                               str(timeout), "10000", "100000"],
                              check=True, stdout=subprocess.PIPE, text=True)
        for line in done.stdout.splitlines():
            count, rest = line.split(" ", 1)
            if rest.startswith("not done"):
                print("  %-8s %8s %s" % (engine, count, rest))
                continue
            seconds, heap = rest.split()
            print("  %-8s %8s %6.2f s %7.3f ms %8s"
                  % (engine, count, float(seconds), float(seconds) * 1000 / int(count),
                     "%d MB" % round(int(heap) / 1e6) if heap != "-" else "-"))
    print("  JS heap: Chromium's in use after the paste (the DevTools protocol's JSHeapUsedSize);")
    print("  Firefox and WebKit show theirs neither to the page nor to their drivers")


def bundled(entry):
    """The page's own script as web/bundle.js makes it from the module entry."""
    done = subprocess.run(["node", "-e", "process.stdout.write(require(process.argv[1])(process.argv[2]).text)",
                           os.path.join(ROOT, "web", "bundle.js"), entry],
                          check=True, stdout=subprocess.PIPE, text=True)
    return "\n" + done.stdout + "\n"


def stubbed(page, module, stub, folder):
    """A copy of the page in FOLDER whose script is bundled again from
    copies of the page's modules, with MODULE's text STUB, and named in the
    page's policy by its hash as the page's own scripts are."""
    with open(page, encoding="utf-8") as f:
        html = f.read()
    script = bundled(os.path.join(ROOT, "web", "page.js"))
    modules = os.path.join(WEB, folder, "web")
    os.makedirs(modules, exist_ok=True)
    for name in os.listdir(os.path.join(ROOT, "web")):
        if name.endswith(".js"):
            shutil.copy(os.path.join(ROOT, "web", name), modules)
    with open(os.path.join(modules, module), "w", encoding="utf-8") as f:
        f.write(stub)
    stub = bundled(os.path.join(modules, "page.js"))

    def digest(text):
        return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
    tag = "<script>" + script + "</script>"
    if tag not in html or digest(script) not in html:
        raise SystemExit("bench/web.py: the page does not hold web/page.js's modules as built")
    html = html.replace(tag, "<script>" + stub + "</script>").replace(digest(script), digest(stub))
    copy = os.path.join(WEB, folder, os.path.basename(page))
    with open(copy, "w", encoding="utf-8") as f:
        f.write(html)
    return copy


def without_panel(page):
    """A copy of the page whose panel is never drawn: its panel.js takes
    each report and does nothing."""
    return stubbed(page, "panel.js", "export function setUpPanel() {}\nexport function showPanel() {}\n",
                   "without-panel")


def without_session(page):
    """A copy of the page that keeps no session: its session.js takes what
    the terminal is given and drops it."""
    stub = "".join("export function %s() {}\n" % name
                   for name in ["record", "typedByPerson", "setUpSession", "saveSession", "copySession"])
    return stubbed(page, "session.js", stub, "without-session")


def pastes(pages, engine, rounds, timeout, count):
    """Each of PAGES pasted COUNT lines in ENGINE, in turns whose order
    alternates: the times and the JS heaps (Chromium's) of each."""
    times = {name: [] for name in pages}
    heaps = {name: [] for name in pages}
    for round_ in range(rounds):
        for name in (list(pages) if round_ % 2 == 0 else list(pages)[::-1]):
            done = subprocess.run(["node", os.path.join(ROOT, "bench", "paste.js"), pages[name],
                                   engine, str(timeout), str(count)],
                                  check=True, stdout=subprocess.PIPE, text=True)
            said = done.stdout.split()
            if said[1] == "not":
                raise SystemExit("bench/web.py: " + done.stdout.strip())
            times[name].append(float(said[1]))
            if said[2] != "-":
                heaps[name].append(int(said[2]))
    return times, heaps


def session_cost(page, rounds, timeout, count=100000):
    pages = {"kept": page, "not kept": without_session(page)}
    print()
    print("a paste of %d lines with the session kept and without it, paired, %d rounds each"
          % (count, rounds))
    print("(medians; the JS heap in use after the paste, Chromium's):")
    for engine in ENGINES:
        times, heaps = pastes(pages, engine, rounds, timeout, count)
        kept, not_kept = statistics.median(times["kept"]), statistics.median(times["not kept"])
        heap = ""
        if heaps["kept"]:
            heap = ", JS heap %d MB against %d MB" % (round(statistics.median(heaps["kept"]) / 1e6),
                                                     round(statistics.median(heaps["not kept"]) / 1e6))
        print("  %-8s kept %.2f s, not kept %.2f s: %.2f times%s"
              % (engine, kept, not_kept, kept / not_kept, heap))


def paired_paste(page, rounds, timeout, count=10000):
    pages = {"panel": page, "no panel": without_panel(page)}
    print()
    print("a paste of %d lines with the panel and without it, paired, %d rounds each:"
          % (count, rounds))
    for engine in ENGINES:
        times = pastes(pages, engine, rounds, timeout, count)[0]
        with_, without = statistics.median(times["panel"]), statistics.median(times["no panel"])
        print("  %-8s with %.2f s, without %.2f s (medians): %.2f times  (target <= 1.2)"
              % (engine, with_, without, with_ / without))


def served(page, runs):
    print()
    print("first prompt over HTTP, Chromium as DevTools' Slow 4G with the CPU 4x slower,")
    print("%d runs each in a fresh browser (bench/served.js):" % runs)
    done = subprocess.run(["node", os.path.join(ROOT, "bench", "served.js"), page, str(runs)],
                          check=True, stdout=subprocess.PIPE, text=True)
    times = {}
    for line in done.stdout.splitlines():
        how, ms = line.split()
        times.setdefault(how, []).append(int(ms))
    for how, label in (("gzip", "gzipped"), ("plain", "as it is")):
        print("  %-9s median %d ms, from %d to %d ms"
              % (label, statistics.median(times[how]), min(times[how]), max(times[how])))


def scrollback(page, depths):
    print()
    print("the scrollback, Chromium at 390 x 844, after a paste of 100,000 lines (bench/scrollback.js):")
    print("  %8s %8s %10s %10s %9s %7s" % ("depth", "paste", "memory", "before it", "sideways", "back"))
    done = subprocess.run(["node", os.path.join(ROOT, "bench", "scrollback.js"), page]
                          + [str(depth) for depth in depths],
                          check=True, stdout=subprocess.PIPE, text=True)
    for line in done.stdout.splitlines():
        depth, seconds, before, after, sideways, back = line.split()
        print("  %8s %6.2f s %7.1f MB %7.1f MB %6s ms %4s ms"
              % (depth, float(seconds), int(after) / 1e6, int(before) / 1e6, sideways, back))
    print("  memory: the JS heap and the array buffers after a garbage collection; a turn:")
    print("  xterm.js's resize, which rewraps every row kept; the page keeps 20,000")


def file_to_file(command, numbers, out):
    with open(numbers, "rb") as stdin, open(out, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=stdout, check=True)
        return time.perf_counter() - start


def node_against_native(count, rounds):
    numbers = os.path.join(NATIVE, "numbers-%d.txt" % count)
    if not os.path.exists(numbers):
        with open(numbers, "w") as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "bench", "generate.py"),
                            str(count)], stdout=out, check=True)
    commands = {
        "native": [os.path.join(NATIVE, "float-inspector")],
        "node": ["node", os.path.join(WEB, "float-inspector.js")],
    }
    outputs = {name: os.path.join(NATIVE, "reports-%s.txt" % name) for name in commands}
    walls = {name: [] for name in commands}
    for round_ in range(rounds):
        for name in (list(commands) if round_ % 2 == 0 else list(commands)[::-1]):
            walls[name].append(file_to_file(commands[name], numbers, outputs[name]))
    with open(outputs["native"], "rb") as a, open(outputs["node"], "rb") as b:
        same = a.read() == b.read()
    print()
    print("%d numbers, file -> file, %d rounds: ... < NUMBERS > file" % (count, rounds))
    for name in commands:
        print("%-8s %8.3f s median wall" % (name, statistics.median(walls[name])))
    print("node / native: %.2f; the same output: %s"
          % (statistics.median(walls["node"]) / statistics.median(walls["native"]),
             "yes" if same else "NO"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=1000000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--paste-timeout", type=int, default=60)
    parts = {
        "sizes": lambda page: sizes(page),
        "first-prompt": lambda page: first_prompt(page, args.rounds),
        "blocking": lambda page: blocking(page, args.rounds),
        "paste": lambda page: paste(page, args.paste_timeout),
        "panel": lambda page: paired_paste(page, args.rounds, args.paste_timeout),
        "session": lambda page: session_cost(page, args.rounds, args.paste_timeout),
        "served": lambda page: served(page, args.rounds),
        "scrollback": lambda page: scrollback(page, (1000, 20000, 50000)),
        "node": lambda page: node_against_native(args.count, args.rounds),
    }
    parser.add_argument("--parts", default=",".join(parts),
                        help="which figures, of " + ",".join(parts) + " (all of them)")
    args = parser.parse_args()
    build()
    page = [os.path.join(WEB, name) for name in os.listdir(WEB) if name.endswith(".html")][0]
    for part in args.parts.split(","):
        if part not in parts:
            raise SystemExit("bench/web.py: no such part: " + part)
        parts[part](page)


main()
