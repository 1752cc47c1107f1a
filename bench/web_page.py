#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Measures the web page in each engine (Chromium, Firefox and WebKit) against what bounds it: the files
# served, gzipped, against 150 KB; the load to the menu, as a first visit makes it and from the service
# worker's cache, against the load of an empty page from the same server; a game of a million shuffles
# with its output discarded against the native program's to /dev/null; a game too long to end, shown on
# the page, with how long keys typed into it and then Ctrl+C wait for the page; Enter to the next prompt
# on a page that holds its 5000 lines against a fresh page, in Chromium also under a fourfold slowdown of
# its processor; and, each page in a fresh browser, the page's memory during a game of a million shuffles
# against the engine's empty page and a page of the same lines with no program, and after a hundred runs
# in one tab against after the first, beside a page with no program that is played alike, and after 25
# loads in one tab against after the first, beside the empty page loaded alike.
# `bench/web_page.py --short` does the same with fewer runs, to keep it working; it checks no figure. A
# full run also writes what it prints to bench/web_figures.txt, the figures of record that HACKING.md
# points to, rewritten whole once the run is over.
# Usage: bench/web_page.py [--short] PAGE_FOLDER NATIVE_PROGRAM
# (Debian's /usr/bin/python3, for Debian's python3-selenium; under xvfb-run, for WebKit's window.)

import gzip
import html
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from page_browser import UncachedHandler, browser, served, state  # noqa: E402

arguments = sys.argv[1:]
short = arguments[:1] == ["--short"]
page_folder, native_program = arguments[1:3] if short else arguments[:2]
runs = 3 if short else 25
worker_template = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shell_game", "web", "service_worker.js")
worker_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "web_service_worker.cmake")
figures_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web_figures.txt")
reported = []


def report(line):
    """Prints a line of the report and keeps it for the figures file."""
    print(line, flush=True)
    reported.append(line)
shuffles = 1000000
# A game long enough to type keys into while it runs, one after another, then to interrupt: one of 10^8
# shuffles shown is over in half a second, time for a few keys, and one of 10^9 in some four, which a
# loaded machine's keys can outlast.
long_shuffles = 10000000000
keys_typed = 30
# The runs one after another in one tab whose memory is compared with the first's, and the loads of a
# page in one tab.
runs_in_a_tab = 10 if short else 100
loads_in_a_tab = 5 if short else 25
# Long enough for each engine to collect what a page left once it is idle: Chromium's does after some
# 10 s, Firefox's sooner.
idle_seconds = 2 if short else 20

# The page of the benchmark: the program on its own, its output discarded.
discarding_page = """<!DOCTYPE html>
<script type="module">
import {start_run} from './run.js';
// Seconds from the shuffle count's line to the program's next read.
window.time_game = shuffles => new Promise(resolve => {
    const encoder = new TextEncoder();
    let reads = 0, start = 0;
    const run = start_run({
        output() {},
        report() {},
        waiting() {
            ++reads;
            if (reads === 1) {
                run.type(encoder.encode('1\\n\\n'));
            } else if (reads === 2) {
                start = performance.now();
                run.type(encoder.encode(shuffles + '\\n'));
            } else {
                const seconds = (performance.now() - start) / 1000;
                run.interrupt();
                resolve(seconds);
            }
        },
        ended() {},
    });
});
</script>
"""

# Kept by the page from its start: when the menu was first on the screen, when the program waited, and
# how long each key waited for the page to take it.
page_watch = """
window.waits = [];
window.key_delays = [];  // [when the key came, how long it waited]
window.key_times = [];
// The empty page is on the screen at the frame after its load, as the page's menu is at the frame after
// the program first waits.
addEventListener('load', () => requestAnimationFrame(() => window.loaded = performance.now()));
new MutationObserver(() => {
    if (document.querySelector('main').dataset.state !== 'waiting')
        return;
    const waited = performance.now();
    waits.push(waited);
    window.menu_shown ?? requestAnimationFrame(() => window.menu_shown ??= performance.now());
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-state']});
// When each prompt was on the screen: the frame after the program waited, once it has been drawn.
window.prompt_times = [];
// From Ctrl+C to the run's end.
window.interrupt_wait = null;
let interrupt_time = null;
new MutationObserver(() => {
    const state = document.querySelector('main').dataset.state;
    if (state === 'waiting') {
        const key = key_time;
        requestAnimationFrame(() => setTimeout(() => prompt_times.push(performance.now() - key)));
    } else if (state === 'ended' && interrupt_time !== null) {
        interrupt_wait ??= performance.now() - interrupt_time;
    }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-state']});
document.addEventListener('keydown', event => {
    if (event.ctrlKey && event.code === 'KeyC')
        interrupt_time = event.timeStamp;
}, true);
let key_time = 0;
document.addEventListener('keydown', event => key_times.push(key_time = event.timeStamp), true);
for (const taken of ['input', 'submit'])
    document.addEventListener(taken, () => key_delays.push([key_time, performance.now() - key_time]));
// From the line that starts a game to the program's next read or the run's end, a chain of tasks, each
// queued as the one before it runs: the longest gap between two of them is the longest that the page
// kept a key waiting.
window.longest_gap = 0;
window.watch_gaps = () => {
    const reads = waits.length;
    const channel = new MessageChannel();
    let last = performance.now();
    channel.port1.onmessage = () => {
        const now = performance.now();
        longest_gap = Math.max(longest_gap, now - last);
        last = now;
        if (waits.length === reads && document.querySelector('main').dataset.state !== 'ended')
            channel.port2.postMessage(null);
    };
    channel.port2.postMessage(null);
};
"""


# The lines that the page keeps, and how many it lays out in a block, as shell_game/web/screen.js has them.
line_limit = 5000
block_lines = 100


def kept_lines():
    """The lines that the page keeps after a game of a million shuffles, its last line_limit, and what
    follows the last line end."""
    shown = subprocess.run(
        [native_program], input=f"1\n\n{shuffles}\n".encode(), capture_output=True,
        env=dict(os.environ, LC_ALL="C.UTF-8"), timeout=60,
    ).stdout.decode()
    return shown.split("\n")[-line_limit - 1 :]


def lines_page(kept):
    """A page of the page's style that holds what the page holds after a game of a million shuffles, its
    last line_limit lines in the page's blocks, with no program: what the engine takes for the lines alone."""
    blocks = "".join(
        f'<span class="block">{html.escape("".join(line + chr(10) for line in kept[at : at + block_lines]))}</span>'
        for at in range(0, line_limit, block_lines)
    )
    return ('<!DOCTYPE html>\n<title></title>\n<script src="page_watch.js"></script>\n'
            '<link rel="stylesheet" href="shell_game.css">\n'
            f'<main><pre id="output" tabindex="0">{blocks}</pre></main>\n')


# What the benchmark does to the page in a run, taken by a page with no program: the same keys and
# button, and at each third line, where the page shows a game of a million shuffles, the lines that the
# page keeps of it laid out afresh in the page's blocks, in another order at each run.
replaying_page = """<!DOCTYPE html>
<title></title>
<script src="page_watch.js"></script>
<link rel="stylesheet" href="shell_game.css">
<main data-state="waiting"><pre id="output" tabindex="0"></pre>
<input id="input" autocomplete="off"><button id="again" type="button" hidden>Играть снова</button></main>
<script>
const kept = KEPT;
const page = document.querySelector('main');
const output = document.getElementById('output');
const input = document.getElementById('input');
const again = document.getElementById('again');
let lines_entered = 0;
function lay_out() {
    const turn = (lines_entered * 997) % kept.length;
    const lines = kept.slice(turn).concat(kept.slice(0, turn));
    const blocks = [];
    for (let at = 0; at < lines.length; at += BLOCK_LINES) {
        const block = document.createElement('span');
        block.className = 'block';
        block.append(lines.slice(at, at + BLOCK_LINES).map(line => line + '\\n').join(''));
        blocks.push(block);
    }
    output.replaceChildren(...blocks);
    output.scrollTop = output.scrollHeight;
}
input.addEventListener('keydown', event => {
    if (event.key === 'Enter') {
        ++lines_entered;
        input.value = '';
        page.dataset.state = 'running';
        requestAnimationFrame(() => {
            if (lines_entered % 3 === 0)
                lay_out();
            page.dataset.state = 'waiting';
        });
    } else if (event.ctrlKey && event.key === 'c') {
        page.dataset.state = 'ended';
        again.hidden = false;
    }
});
again.addEventListener('click', () => {
    output.replaceChildren();
    again.hidden = true;
    page.dataset.state = 'waiting';
    input.focus();
});
input.focus();
</script>
"""


def median_spread(values):
    return f"{statistics.median(values):.6f} ({min(values):.6f}-{max(values):.6f})"


def files_served():
    sizes = {}
    for name in sorted(os.listdir(page_folder)):
        with open(os.path.join(page_folder, name), "rb") as served_file:
            sizes[name] = len(gzip.compress(served_file.read(), 9))
    total = sum(sizes.values())
    listed = ", ".join(f"{name} {size}" for name, size in sizes.items())
    report(f"files served, gzipped: {total} bytes ({listed}); against 150 KB, ratio {total / 150000:.2f}")


def native_seconds(count):
    """The processor time of a run of the native program to the guess, with count shuffles: the
    machine's other work does not count, as the game in the page has the processor to itself."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(
        [native_program], input=f"1\n\n{count}\n".encode(), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, env=dict(os.environ, LC_ALL="C.UTF-8"), timeout=60,
    )
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime


def game_seconds(engine, address):
    """The game in the page, its output discarded, and the native program's shuffles alone (a run with
    a million of them less one with a single one), interleaved so that both see the same machine."""
    engine.open(address + "discarding.html")
    page, big, small = [], [], []
    for _ in range(runs):
        page.append(engine.script("return time_game(arguments[0])", shuffles))
        for _ in range(5):
            big.append(native_seconds(shuffles))
            small.append(native_seconds(1))
    return page, statistics.median(big) - statistics.median(small), big, small


# How each engine's process that holds the page is told from its others, by its command line.
page_process = {"chromium": b"--type=renderer", "firefox": b"-isForBrowser", "webkit": b"WebKitWebProcess"}


def page_processes(engine):
    """The processes of this browser that may hold a page."""
    children = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            children.setdefault(parent, []).append(int(pid))
        except (OSError, IndexError, ValueError):
            continue
    found = []
    waiting = [engine.root_process()]
    while waiting:
        pid = waiting.pop()
        waiting += children.get(pid, [])
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                if page_process[engine.name] in cmdline.read():
                    found.append(pid)
        except OSError:
            continue
    return found


def processor_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return 0


def process_of_the_page(engine):
    """The process that holds the page now open: the one that runs its script, told by the processor
    time that a moment of script takes. The largest is not it: Chromium keeps a renderer of 40-50 MB
    for its first, blank page, and a site of its own in another."""
    time.sleep(0.5)  # past the work that the browser's other processes do as a page opens
    candidates = page_processes(engine)
    before = {pid: processor_ticks(pid) for pid in candidates}
    engine.script("const end = performance.now() + 500; while (performance.now() < end);")
    return max(candidates, key=lambda pid: processor_ticks(pid) - before[pid])


def held_bytes(pid):
    """The memory that the process holds: its private pages, less those that its allocator has freed
    and the kernel not yet taken back (LazyFree), which the kernel takes whenever it needs them."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            name, _, rest = line.partition(":")
            if name in ("Private_Clean", "Private_Dirty", "LazyFree"):
                fields[name] = int(rest.split()[0]) * 1024
    return fields["Private_Clean"] + fields["Private_Dirty"] - fields.get("LazyFree", 0)


def load_times(engine, address):
    """The loads of an empty page and of the page to its menu, interleaved, in seconds, as a first visit
    makes them: the server tells the browser to keep nothing, and Chromium goes past the service worker,
    which the other engines find none of at the address that they are given."""
    if engine.name == "chromium":
        engine.driver.execute_cdp_cmd("Network.enable", {})
        engine.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    empty, menu = [], []
    for _ in range(runs):
        for name, times, shown in [("empty.html", empty, "loaded"), ("index.html", menu, "menu_shown")]:
            engine.open(address + name)
            while (at := engine.script(f"return window.{shown} ?? null")) is None:
                time.sleep(0.005)
            times.append(at / 1000)
    if engine.name == "chromium":
        engine.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": False})
    return empty, menu


def cached_load_times(engine, address):
    """The loads of the page to its menu from its service worker's cache, in seconds."""
    engine.open(address + "index.html")
    engine.script("return navigator.serviceWorker.ready.then(() => null)")
    menu = []
    for _ in range(runs):
        engine.open(address + "index.html")
        while (at := engine.script("return window.menu_shown ?? null")) is None:
            time.sleep(0.005)
        if not engine.script("return navigator.serviceWorker.controller !== null"):
            raise SystemExit("web_page: the service worker does not control the page")
        menu.append(at / 1000)
    return menu


def wait_for_the_program(engine):
    while state(engine) != "waiting":
        time.sleep(0.005)


def start_a_game(engine, address, count):
    """A fresh page, its first game begun with count shuffles: the number of times that the program had
    waited before."""
    engine.open(address + "index.html")
    for line in ["1", ""]:
        wait_for_the_program(engine)
        engine.type(line + "\n")
    wait_for_the_program(engine)
    waits_before = len(engine.script("return waits"))
    engine.script("watch_gaps()")
    engine.type(f"{count}\n")
    return waits_before


def type_a_digit(engine):
    """The key 1 typed. Chromium's is sent through DevTools, as a key from the system comes: chromedriver
    looks for the focused element and checks it through the page before every key, which while a game
    runs takes some 400 ms a key, and a key that DevTools sends waits only for the page to take it."""
    if engine.name != "chromium":
        engine.type("1")
        return
    key = {"key": "1", "code": "Digit1", "windowsVirtualKeyCode": 49}
    engine.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(key, type="keyDown", text="1"))
    engine.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(key, type="keyUp"))


def keys_during_a_long_game(engine, address):
    """A game of long_shuffles shown on the page, keys_typed keys typed while it runs, then Ctrl+C: the
    longest that one of the keys waited, the longest that the page left its tasks waiting, and the
    milliseconds from Ctrl+C to the run's end. Each key is sent once the page has taken the one before:
    given all at once, chromedriver and WebKitWebDriver send the keys faster than the engine takes them
    even on an empty page, and each would wait for those before."""
    waits_before = start_a_game(engine, address, long_shuffles)
    delays_before = len(engine.script("return key_delays"))
    for _ in range(keys_typed):
        taken = len(engine.script("return key_delays"))
        type_a_digit(engine)
        while len(engine.script("return key_delays")) == taken:
            time.sleep(0.001)
    engine.ctrl("c")
    while (wait := engine.script("return window.interrupt_wait ?? null")) is None:
        time.sleep(0.005)
    waits, delays = engine.script("return [waits.length, key_delays.slice(arguments[0])]", delays_before)
    if waits != waits_before or len(delays) != keys_typed:
        raise SystemExit(f"web_page: {engine.name}: a game of {long_shuffles} shuffles ended before Ctrl+C, or "
                         f"not every key typed meanwhile was taken ({len(delays)} of {keys_typed})")
    return max(delay for _, delay in delays), engine.script("return longest_gap"), wait


def settled_memory(pid):
    """The page's memory once it has been left alone for a moment, the median of a few looks."""
    looks = []
    for _ in range(5):
        time.sleep(0.2)
        looks.append(held_bytes(pid))
    return statistics.median(looks)


def open_page(engine, address, name):
    """The page named opened, to its menu or, with no program, to its load."""
    engine.open(address + name)
    if name == "index.html":
        wait_for_the_program(engine)
        return
    while engine.script("return window.loaded ?? null") is None:
        time.sleep(0.005)


def empty_page_memory(engine, address, name):
    open_page(engine, address, name)
    return settled_memory(process_of_the_page(engine))


def looks_at_memory(engine, pid):
    """The memory of the page now, once it has then been left alone for idle_seconds, and once the engine
    has then collected all that the page no longer holds, where its driver can have it do so (else None)."""
    now = settled_memory(pid)
    time.sleep(idle_seconds)
    idle = settled_memory(pid)
    return now, idle, settled_memory(pid) if engine.collect_garbage() else None


def play_a_game(engine, pid, waits_before):
    """The game begun, to its guess's prompt: the page's memory at most meanwhile."""
    memory = held_bytes(pid)
    while len(engine.script("return waits")) == waits_before:
        memory = max(memory, held_bytes(pid))
    return max(memory, held_bytes(pid))


def memory_over_runs(engine, address, name):
    """A game of a million shuffles shown on the page named, then its run interrupted and another started
    by «Играть снова», and so on, runs_in_a_tab of them in one tab: the page's memory at most during the
    first game; and looks at its memory after the first run and after the last."""
    open_page(engine, address, name)
    pid = process_of_the_page(engine)
    during = 0
    looks = []
    for run in range(runs_in_a_tab):
        if run > 0:
            engine.click("again")
        for line in ["1", "", str(shuffles)]:
            wait_for_the_program(engine)
            waits_before = len(engine.script("return waits"))
            engine.type(line + "\n")
        if run == 0:
            during = play_a_game(engine, pid, waits_before)
        while len(engine.script("return waits")) == waits_before:
            time.sleep(0.005)
        engine.ctrl("c")
        while state(engine) != "ended":
            time.sleep(0.005)
        if run in (0, runs_in_a_tab - 1):
            looks.append(looks_at_memory(engine, pid))
    return during, looks[0], looks[-1]


def memory_over_loads(engine, address, name):
    """The page named loaded loads_in_a_tab times in one tab: looks at its memory after the first load and
    after the last, in the process that then holds it."""
    open_page(engine, address, name)
    first = looks_at_memory(engine, process_of_the_page(engine))
    for _ in range(loads_in_a_tab - 1):
        open_page(engine, address, name)
    return first, looks_at_memory(engine, process_of_the_page(engine))


# The lines of two games of three shuffles: each Enter is followed by a prompt.
short_games = ["", "3", "1", ""] * 2


def enter_to_prompt(engine, address):
    """Milliseconds from Enter to the next prompt on the screen, on a fresh page and on one that holds
    its 5000 lines, interleaved."""
    fresh, full = [], []
    for _ in range(runs):
        engine.open(address + "index.html")
        wait_for_the_program(engine)
        engine.type("1\n")
        for times in [fresh, full]:
            if times is full:
                for line in ["", "6000", "1", ""]:
                    wait_for_the_program(engine)
                    engine.type(line + "\n")
            for line in short_games:
                wait_for_the_program(engine)
                before = len(engine.script("return prompt_times"))
                engine.type(line + "\n")
                while (taken := engine.script("return prompt_times[arguments[0]] ?? null", before)) is None:
                    time.sleep(0.002)
                times.append(taken)
    return fresh, full


def report_enter_to_prompt(engine, address, slowdown):
    fresh, full = enter_to_prompt(engine, address)
    lines = engine.script("return document.getElementById('output').textContent.split('\\n').length - 1")
    report(f"  Enter to the next prompt{slowdown}, {len(fresh)} of each, median (min-max) ms: fresh page "
           f"{median_spread(fresh)}  page of {lines} lines {median_spread(full)}  "
           f"ratio {statistics.median(full) / statistics.median(fresh):.2f}, against 1.5")


def compared_looks(first, last):
    """The memory at the last against the first, as each was over, left alone and collected."""
    looks = [f"as each was over {last[0] / 1e6:.1f} and {first[0] / 1e6:.1f} MB, ratio {last[0] / first[0]:.2f}",
             f"then left alone for {idle_seconds} s {last[1] / 1e6:.1f} and {first[1] / 1e6:.1f} MB, ratio "
             f"{last[1] / first[1]:.2f}"]
    if first[2] is None:
        looks.append("its driver cannot have the engine collect")
    else:
        looks.append(f"then all collected that the page no longer holds {last[2] / 1e6:.1f} and {first[2] / 1e6:.1f} "
                     f"MB, ratio {last[2] / first[2]:.2f}")
    return "; ".join(looks)


def measure_memory(name, address):
    """The page's memory against the engine's empty page and against a page of the same lines with no
    program, each page in a browser of its own, fresh, so that none is measured after pages that the
    others were not, nor beside an earlier page that the browser keeps for going back to it; over runs in
    one tab, beside a page with no program played alike; and over loads in one tab, beside the empty page
    loaded alike."""
    with browser(name) as engine:
        empty_memory = empty_page_memory(engine, address, "empty.html")
    with browser(name) as engine:
        lines_memory = empty_page_memory(engine, address, "lines.html")
    with browser(name) as engine:
        during, first, last = memory_over_runs(engine, address, "index.html")
    with browser(name) as engine:
        _, replayed_first, replayed_last = memory_over_runs(engine, address, "replaying.html")
    with browser(name) as engine:
        loaded_first, loaded_last = memory_over_loads(engine, address, "index.html")
    with browser(name) as engine:
        empty_first, empty_last = memory_over_loads(engine, address, "empty.html")
    report(f"  memory, each page in a fresh browser: the engine's empty page {empty_memory / 1e6:.1f} MB; a page of "
           f"its last {line_limit} lines with no program {lines_memory / 1e6:.1f} MB, ratio "
           f"{lines_memory / empty_memory:.2f}, {(lines_memory - empty_memory) / 1e6:.1f} MB more")
    report(f"    a game of {shuffles} shuffles shown on the page at most {during / 1e6:.1f} MB: against the empty page "
           f"ratio {during / empty_memory:.2f}, {(during - empty_memory) / 1e6:.1f} MB more, against 50 MB more; "
           f"{(during - lines_memory) / 1e6:.1f} MB more than the page of its lines")
    report(f"    after {runs_in_a_tab} such runs one after another in one tab («Играть снова») against after the "
           f"first, against 1.10: {compared_looks(first, last)}")
    report(f"    a page with no program that takes the same keys and lays out its {line_limit} lines afresh at "
           f"each run, alike: {compared_looks(replayed_first, replayed_last)}")
    report(f"    the page loaded {loads_in_a_tab} times in one tab, each time to its menu, against after the first "
           f"load: {compared_looks(loaded_first, loaded_last)}")
    report(f"    the engine's empty page loaded alike: {compared_looks(empty_first, empty_last)}")


def measure(engine, address, first_address):
    report(f"{engine.name} {engine.version()}")
    empty, menu = load_times(engine, address if engine.name == "chromium" else first_address)
    report(f"  load, {runs} interleaved runs: median (min-max) seconds")
    report(f"    empty page {median_spread(empty)}  page to its menu {median_spread(menu)}  "
           f"ratio {statistics.median(menu) / statistics.median(empty):.2f}")
    cached = cached_load_times(engine, address)
    report(f"    page to its menu from its service worker's cache {median_spread(cached)}  "
           f"ratio to the empty page {statistics.median(cached) / statistics.median(empty):.2f}")

    page_seconds, native, big, small = game_seconds(engine, address)
    report(f"  a game of {shuffles} shuffles, output discarded: median (min-max) seconds")
    report(f"    in the page {median_spread(page_seconds)}  native to /dev/null {native:.6f} "
           f"(run to the guess {median_spread(big)} less one of 1 shuffle {median_spread(small)})  "
           f"ratio {statistics.median(page_seconds) / native:.2f}")

    longest, gap, interrupted = keys_during_a_long_game(engine, address)
    report(f"  a game of {long_shuffles} shuffles shown on the page, {keys_typed} keys typed one after another while "
           f"it runs, then Ctrl+C")
    report(f"    the longest that the page left its tasks waiting {gap:.1f} ms, a key {longest:.1f} ms (of "
           f"{keys_typed}), and Ctrl+C {interrupted:.1f} ms; against 100 ms, ratio "
           f"{max(gap, longest, interrupted) / 100:.2f}")
    report_enter_to_prompt(engine, address, "")
    if engine.name == "chromium":
        engine.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        report_enter_to_prompt(engine, address, " under a 4x slowdown")
        engine.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})


def os_name():
    """The system's name, as /etc/os-release gives it."""
    with open("/etc/os-release") as release:
        for line in release:
            if line.startswith("PRETTY_NAME="):
                return line.split("=", 1)[1].strip().strip('"')
    return "unknown system"


def processor():
    """The processor's model, as /proc/cpuinfo gives it."""
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown processor"


def main():
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as first_visit:
        shutil.copytree(page_folder, folder, dirs_exist_ok=True)
        with open(os.path.join(folder, "empty.html"), "w") as empty:
            empty.write('<!DOCTYPE html>\n<title></title>\n<script src="page_watch.js"></script>\n')
        kept = kept_lines()
        with open(os.path.join(folder, "lines.html"), "w", encoding="utf-8") as lines:
            lines.write(lines_page(kept))
        with open(os.path.join(folder, "replaying.html"), "w", encoding="utf-8") as replaying:
            replaying.write(replaying_page.replace("KEPT", json.dumps(kept[:-1]))
                            .replace("BLOCK_LINES", str(block_lines)))
        with open(os.path.join(folder, "discarding.html"), "w") as discarding:
            discarding.write(discarding_page)
        with open(os.path.join(folder, "page_watch.js"), "w") as watch:
            watch.write(page_watch)
        with open(os.path.join(folder, "index.html"), encoding="utf-8") as original:
            html = original.read()
        with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as watched:
            watched.write(html.replace("<head>\n", '<head>\n<script src="page_watch.js"></script>\n', 1))
        # The worker of these files, as the build writes it, so that it installs and serves them all.
        subprocess.run(["cmake", f"-DPAGE_FOLDER={folder}", f"-DTEMPLATE={worker_template}", "-P", worker_script],
                       check=True, timeout=60)
        # The same files at an address of their own with no service worker: a first visit, for the
        # engines that cannot go past one.
        shutil.copytree(folder, first_visit, dirs_exist_ok=True, ignore=shutil.ignore_patterns("service_worker.js"))
        emcc = subprocess.run(["emcc", "--version"], capture_output=True, text=True, check=True).stdout
        emscripten = re.search(r"\d+\.\d+\.\d+", emcc).group()
        report(f"system: {os_name()}, emscripten {emscripten}, {time.strftime('%Y-%m-%d', time.gmtime())}")
        report(f"machine: {os.cpu_count()} cores, {processor()}")
        report("")
        files_served()
        with served(folder, UncachedHandler) as address, served(first_visit, UncachedHandler) as first_address:
            for name in ["chromium", "firefox", "webkit"]:
                report("")
                with browser(name) as engine:
                    measure(engine, address, first_address)
                measure_memory(name, address)

    if not short:
        with open(figures_file, "w") as figures:
            figures.write("\n".join(reported) + "\n")


main()
