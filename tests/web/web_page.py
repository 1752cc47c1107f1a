#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Plays the web page in one engine (chromium, firefox or webkit) as a player would, with the keyboard, the
# buttons and pasted lines, and checks that its text is, byte for byte, what the native program writes
# for the same lines with the seed that the page drew, the lines typed shown where a console's echo
# shows them, and that a screen reader is told why a run ended. Then: a new run draws a new seed from the
# browser's generator, a game of a million shuffles ends with the page still answering and is ended by
# Ctrl+C and by the interrupt button while it runs, lines pasted after text typed begin with that text,
# the page wraps its lines to a phone's screen, 60 letters without a blank too, and keeps them whole on a
# desktop's, and a host without the program's file gets a page that says so. Over a slow first visit the
# page says that the game is loading, never that it failed, until the game starts, and without the
# program's script it says at once that the game did not start; a host without the service worker's file
# plays, and the page says only, in Russian, that it will not play offline.
# axe-core finds nothing at each stage of a game, and the manifest and its icons are what they claim. In
# Chromium, as an app, in a browser of its own: a reload with no network and no server plays; a new build
# is taken whole, never half; a file changed on the host with no new worker is not taken, the cache named
# by the build's version; the Content-Security-Policy refuses what it forbids; a page whose script cannot
# load says why, and one whose script comes a moment late shows no such word. A build with any file
# changed has a version of its own. Saves a screenshot of the page in the middle of a game.
# On a phone's screen, the drawings stand whole and the last line stays in sight as the keyboard opens and
# the phone turns; where the engine can be made a touch screen, a game is played with the touch keys alone,
# and a screenshot of it saved beside the other.
# Usage: tests/web/web_page.py ENGINE PAGE_FOLDER NATIVE_PROGRAM FIXED_SEED_LIBRARY SCREENSHOT
# (Debian's /usr/bin/python3, for Debian's python3-selenium; webkit under xvfb-run.)

import contextlib
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_browser import QuietHandler, SeleniumBrowser, browser, chromium, served, settle, state  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402

engine, page_folder, native_program, fixed_seed_library, screenshot = sys.argv[1:6]

# The page keeps this many lines, the oldest dropped first.
line_limit = 5000
end_of_input_report = "shell_game: ввод закончился\n".encode()


def fail(message):
    print(f"web_page: {message}", file=sys.stderr)
    sys.exit(1)


def native(fed, seed):
    """The native program's output, report and status for the input fed, then the end of the input."""
    environment = dict(os.environ, LC_ALL="C.UTF-8")
    if seed is not None:
        environment.update(LD_PRELOAD=os.path.abspath(fixed_seed_library), SHELL_GAME_TEST_SEED=seed.hex())
    done = subprocess.run([native_program], input=fed, capture_output=True, env=environment, timeout=60)
    return done.stdout, done.stderr, done.returncode


def native_shows(fed, seed, transcript, shown, stretch):
    """Whether the native program, fed this and then nothing more, shows the stretch after what it had
    shown before; its output, which may be gigabytes, is searched as it comes."""
    environment = dict(os.environ, LC_ALL="C.UTF-8", LD_PRELOAD=os.path.abspath(fixed_seed_library),
                       SHELL_GAME_TEST_SEED=seed.hex())
    with subprocess.Popen([native_program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, env=environment) as program:
        try:
            program.stdin.write(fed)
            program.stdin.close()
            seen = transcript
            skipped = len(shown)
            while chunk := program.stdout.read1(1 << 20):
                if skipped >= len(chunk):
                    skipped -= len(chunk)
                    continue
                seen += chunk[skipped:]
                skipped = 0
                if stretch in seen:
                    return True
                seen = seen[-len(stretch) :]
            return False
        finally:
            program.kill()


def ended_text(status):
    if status == 130:
        return "Игра прервана (Ctrl+C), код завершения 130."
    return f"Игра окончена, код завершения {status}."


def last_lines(text):
    """What the page keeps of text: its last line_limit lines."""
    excess = text.count(b"\n") - line_limit
    at = -1
    for _ in range(max(excess, 0)):
        at = text.index(b"\n", at + 1)
    return text[at + 1 :]


def focused(engine):
    return engine.script("return document.activeElement.id")


# Every seed that the page draws, recorded as it leaves the browser's own generator, by a script that the
# copy of the page under test runs before its own.
seed_recorder = """// SPDX-License-Identifier: MIT
window.seeds_drawn = [];
const draw = crypto.getRandomValues.bind(crypto);
crypto.getRandomValues = array => {
    draw(array);
    const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
    seeds_drawn.push(Array.from(bytes));
    return array;
};
"""


def recording_copy(folder, without=()):
    """The page's files in folder, but those named in without, its page recording the seeds drawn."""
    for name in os.listdir(page_folder):
        if name not in without:
            shutil.copy(os.path.join(page_folder, name), folder)
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as original:
        html = original.read()
    # After the policy, which must come before anything that it governs.
    policy = html.find("<meta http-equiv=\"Content-Security-Policy\"")
    if policy < 0:
        fail("index.html has no Content-Security-Policy to put the seed recorder after")
    after = html.index("\n", policy) + 1
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as recording:
        recording.write(html[:after] + '<script src="seed_recorder.js"></script>\n' + html[after:])
    with open(os.path.join(folder, "seed_recorder.js"), "w", encoding="utf-8") as recorder:
        recorder.write(seed_recorder)


def last_line_shown(engine):
    """Whether the output's last visible character stands inside the output's box, as the prompt must, once
    the frame that shows it has been drawn."""
    place = engine.script(last_line_place)
    return place is None or (place["top"] >= place["box_top"] - 1 and place["bottom"] <= place["box_bottom"] + 1)


class Page:
    """The page, and the runs of the program on it as the player sees them."""

    def __init__(self, engine, address):
        self.engine = engine
        engine.open(address + "index.html")
        self.seeds_before = 0
        self.start_run()

    def start_run(self):
        self.fed = b""
        self.transcript = b""
        self.shown = b""  # the native program's output for what was fed
        self.report = b""
        self.in_input = b""  # what the input line holds, not yet sent
        self.status = None
        self.seeds_before = len(self.engine.script("return seeds_drawn"))

    def text(self):
        return self.engine.script("return document.getElementById('output').textContent").encode()

    def seed(self):
        """The seed of this run, once it has been drawn."""
        seeds = self.engine.script("return seeds_drawn")[self.seeds_before :]
        if len(seeds) > 1 or any(len(seed) != 8 for seed in seeds):
            fail(f"a run drew more than one 64-bit seed: {seeds}")
        return bytes(seeds[0]) if seeds else None

    def check(self, what, input_ended=False, seconds=30):
        """The page shows what the native program showed, with the same seed, for the same input."""
        state = settle(self.engine, seconds)
        # A line not yet ended is still being read, so the program has shown nothing more.
        if self.status is None and (input_ended or self.fed[-1:] in (b"", b"\n")):
            stdout, stderr, status = native(self.fed, self.seed())
            if not stdout.startswith(self.shown):
                fail(f"after {what}, the native program's output does not go on from what it showed before")
            self.transcript += stdout[len(self.shown) :]
            self.shown = stdout
            # Unless the input has ended, a run that the end of the input ends was waiting for more.
            if input_ended or stderr != end_of_input_report:
                self.transcript += stderr
                self.report = stderr
                self.status = status
        expected = "waiting" if self.status is None else "ended"
        if state != expected:
            fail(f"after {what}, the page is {state}, not {expected}")
        text, expected_text = self.text(), last_lines(self.transcript)
        if text != expected_text:
            at = next((k for k, pair in enumerate(zip(text, expected_text)) if pair[0] != pair[1]), len(text))

            def around(shown):
                return repr(shown[max(at - 300, 0) : at + 300].decode(errors="replace"))

            fail(f"after {what}, the page shows\n{around(text)}\nwhere the native program shows\n"
                 f"{around(expected_text)}")
        if not last_line_shown(self.engine):
            fail(f"after {what}, the output's last line is scrolled out of sight")
        if self.status is not None:
            self.check_ending(what)

    def check_ending(self, what):
        """The run's end, on the page and told to a screen reader with the report that says why."""
        shown_status = self.engine.script("return document.getElementById('status').textContent")
        if shown_status != ended_text(self.status):
            fail(f"after {what}, the page says {shown_status!r}, not {ended_text(self.status)!r}")
        told = self.engine.script("return document.getElementById('announcer').textContent")
        for part in [self.report.decode().rstrip("\n"), ended_text(self.status)]:
            if part not in told:
                fail(f"after {what}, a screen reader is told {told!r}, without {part!r}")

    def typed(self, text):
        """Keys typed, ended by Enter: what the input line held goes before them."""
        self.engine.type(text)
        self.fed += self.in_input + text.encode()
        self.transcript += self.in_input + text.encode()
        self.in_input = b""

    def line(self, line, seconds=30):
        """Types a line and Enter."""
        self.typed(line + "\n")
        self.check(f"the line {line!r}", seconds=seconds)

    def paste(self, text):
        """Lines pasted at once: the same as typing them one after another."""
        how = self.engine.paste(text)
        lines, rest = text.rsplit("\n", 1)
        self.fed += lines.encode() + b"\n"
        self.transcript += lines.encode() + b"\n"
        self.in_input = rest.encode()
        self.check(f"{text!r} pasted by {how}")
        kept = self.engine.script("return document.getElementById('input').value")
        if kept != rest:
            fail(f"after {text!r} pasted by {how}, the input line holds {kept!r}, not {rest!r}")
        return how

    def end_input(self, by_button=False):
        """Ctrl+D or its button, on an empty input line: the end of the input."""
        if by_button:
            self.engine.click("end-input")
        else:
            self.engine.ctrl("d")
        self.check("the end of the input", input_ended=True)

    def part(self, text):
        """Ctrl+D on a line typed so far: it goes to the program without a line end, as a terminal
        sends it."""
        self.engine.type(text)
        self.engine.ctrl("d")
        self.fed += text.encode()
        self.transcript += text.encode()
        self.check(f"{text!r} and Ctrl+D")

    def interrupt(self, by_button=False):
        """Ctrl+C or its button: the run ends at once, as the console's interrupt ends it."""
        if by_button:
            self.engine.click("interrupt")
        else:
            self.engine.ctrl("c")
        self.transcript += b"^C\n"
        self.status = 130
        self.check("the interrupt")

    def interrupt_running(self, by_button):
        """A game of more shuffles than it could end in minutes, ended by Ctrl+C or its button while its
        orders go by: the page shows a stretch of what the native program shows, then the ^C."""
        self.typed("100000000\n")
        deadline = time.monotonic() + 30
        while self.text().count(b"\t [") < 10:
            if time.monotonic() > deadline or state(self.engine) != "running":
                fail("a game of 100000000 shuffles does not show its orders while it runs")
            time.sleep(0.01)
        if by_button:
            self.engine.click("interrupt")
        else:
            self.engine.ctrl("c")
        what = f"{'the interrupt button' if by_button else 'Ctrl+C'} during a game of 100000000 shuffles"
        if settle(self.engine) != "ended":
            fail(f"after {what}, the run goes on")
        text = self.text()
        stretch = text[: -len(b"^C\n")]
        if not text.endswith(b"\n^C\n") or not native_shows(self.fed, self.seed(), self.transcript, self.shown,
                                                           stretch):
            fail(f"after {what}, the page shows {text[-300:]!r}, not a stretch of the native program's "
                 f"output and ^C")
        self.status = 130
        self.check_ending(what)

    def again(self):
        """A new run, by the button that has the focus once a run has ended, after a screen reader has
        had a few seconds for the announcement: Enter presses it."""
        deadline = time.monotonic() + 10
        while focused(self.engine) != "again":
            if time.monotonic() > deadline:
                fail(f"the ended run leaves the focus on {focused(self.engine)!r}, not on its button")
            time.sleep(0.05)
        # Firefox's WebDriver BiDi delivers Enter to a focused button without pressing it.
        if self.engine.name == "firefox":
            self.engine.click("again")
        else:
            self.engine.type("\n")
        self.start_run()
        self.check("the start of a new run")
        if focused(self.engine) != "input":
            fail("a new run does not give the focus to the input line")


# Where each character of the output stands on the screen, line by line: the lines, each with its text,
# how many rows it takes, and the right edge of its rightmost character; with the width of the window and
# of the page, whether the output scrolls sideways, and its font's size.
layout_script = """
const output = document.getElementById('output');
const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
const lines = [];
let line = {text: '', rows: 0, right: 0, top: null};
const range = document.createRange();
for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    for (let at = 0; at < node.data.length; ++at) {
        if (node.data[at] === '\\n') {
            lines.push(line);
            line = {text: '', rows: 0, right: 0, top: null};
            continue;
        }
        line.text += node.data[at];
        // The rows of a line, told by its visible characters: engines place a tab's box differently.
        if (/\\s/.test(node.data[at]))
            continue;
        range.setStart(node, at);
        range.setEnd(node, at + 1);
        const box = range.getBoundingClientRect();
        if (box.width === 0)
            continue;
        if (line.top === null || box.top > line.top + 1) {
            line.top = box.top;
            ++line.rows;
        }
        line.right = Math.max(line.right, box.right);
    }
}
const controls = [...document.querySelectorAll('#input, button:not([hidden])')]
    .map(element => element.getBoundingClientRect().right);
return {lines, window: innerWidth, page: document.documentElement.scrollWidth,
        sideways: output.scrollWidth > output.clientWidth,
        font: parseFloat(getComputedStyle(output.querySelector('.block') ?? output).fontSize),
        controls: Math.max(...controls)};
"""


def check_layout(page):
    """At a phone's width, every line of the game on the screen, the long ones wrapped, in a legible font,
    with the input line and the buttons; at a desktop's, every line on one row."""
    engine = page.engine
    if engine.phone_width is not None:
        engine.viewport(engine.phone_width, 740)
        layout = engine.script(layout_script)
        hiding = next((line for line in layout["lines"] if "была спрятана монетка" in line["text"]), None)
        orders = [line for line in layout["lines"] if line["text"].startswith("\t [")]
        wrapped = [line for line in layout["lines"] if line["rows"] > 1]
        outside = [line["text"] for line in layout["lines"] if line["right"] > layout["window"]]
        if layout["window"] != engine.phone_width or layout["page"] > layout["window"] or layout["sideways"]:
            fail(f"at {engine.phone_width} px the page is {layout['page']} px wide in a window of "
                 f"{layout['window']} px, or its output scrolls sideways ({layout['sideways']})")
        if hiding is None or not orders or not wrapped or outside:
            fail(f"at {engine.phone_width} px, lines stand outside the window: {outside}, or the hiding line, "
                 f"the orders or a wrapped line are missing")
        if layout["font"] < 12 or layout["controls"] > layout["window"]:
            fail(f"at {engine.phone_width} px the output's font is {layout['font']} px or the controls reach "
                 f"{layout['controls']} px")
        print(f"web_page: {engine.name} at {engine.phone_width} px: the hiding line on {hiding['rows']} rows, "
              f"its last character at x = {hiding['right']:.0f} px; {len(wrapped)} lines wrapped; "
              f"the rightmost order line ends at {max(line['right'] for line in orders):.0f} px")
    engine.viewport(1280, 800)
    layout = engine.script(layout_script)
    broken = [line["text"] for line in layout["lines"] if line["rows"] > 1]
    if layout["window"] != 1280 or broken or layout["sideways"]:
        fail(f"at 1280 px ({layout['window']}), lines take more than a row: {broken}")
    engine.viewport(1000, 800)


two_frames = "return new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve)));"


def check_drawings(page):
    """At a phone's width, every row of the game's drawings (41 columns) and every order line stands on one
    row of the page, in text of at least 12 px; at a desktop's the text is as large as ever."""
    engine = page.engine
    if engine.phone_width is None:
        print(f"web_page: {engine.name}: its window is never a phone's width: the drawings are not tried there")
        return
    engine.viewport(engine.phone_width, 740)
    # The text is fitted to the width as the frame is drawn.
    engine.script(two_frames)
    layout = engine.script(layout_script)
    drawing = [line for line in layout["lines"] if line["text"].startswith(" " * 16 + "\t")]
    orders = [line for line in layout["lines"] if line["text"].startswith("\t [")]
    broken = [line["text"] for line in drawing + orders if line["rows"] != 1]
    if len(drawing) < 6 or not orders or broken or layout["font"] < 12:
        fail(f"at {engine.phone_width} px, in {layout['font']} px text, of {len(drawing)} rows of drawings and "
             f"{len(orders)} order lines these take more than a row: {broken}")
    print(f"web_page: {engine.name} at {engine.phone_width} px: {len(drawing)} rows of drawings and "
          f"{len(orders)} order lines each on one row, in {layout['font']:.2f} px text, the widest ending at "
          f"x = {max(line['right'] for line in drawing + orders):.0f} px")
    engine.viewport(1280, 800)
    engine.script(two_frames)
    font = engine.script(layout_script)["font"]
    engine.viewport(1000, 800)
    if font != 14.4:
        fail(f"at 1280 px the text is {font} px, not 0.9rem")


# Where the output's last visible character stands, and the output's box, once the frame that shows them
# has been drawn.
last_line_place = """
return new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(() => resolve(place()))));
function place() {
const output = document.getElementById('output');
const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
let last = null;
for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    if (node.data.trim() !== '')
        last = node;
}
if (last === null)
    return null;
const at = last.data.trimEnd().length - 1;
const range = document.createRange();
range.setStart(last, at);
range.setEnd(last, at + 1);
const shown = range.getBoundingClientRect(), box = output.getBoundingClientRect();
return {top: shown.top, bottom: shown.bottom, box_top: box.top, box_bottom: box.bottom, width: innerWidth,
        height: innerHeight, scrolled: output.scrollTop};
}
"""

# A phone's screen as a game goes: upright, with its keyboard open, upright again, turned, upright.
phone_sizes = [(360, 740), (360, 400), (360, 740), (740, 360), (360, 740)]


def check_resized(page, what, tell=False):
    """Through each size that a phone's screen takes, the output's last line stays whole in its box; then
    the test's own window again. WebKit's window goes no narrower than about 447 px."""
    engine = page.engine
    for width, height in phone_sizes:
        engine.viewport(width, height)
        place = engine.script(last_line_place)
        shown = place["top"] >= place["box_top"] - 1 and place["bottom"] <= place["box_bottom"] + 1
        if not shown or tell:
            print(f"web_page: {engine.name}, {what}, at {place['width']}×{place['height']}: the last line at "
                  f"y = {place['top']:.0f}–{place['bottom']:.0f} px in an output from {place['box_top']:.0f} "
                  f"to {place['box_bottom']:.0f} px")
        if not shown:
            fail(f"{what}, at {place['width']}×{place['height']}, the output's last line is out of its box")
    engine.viewport(1000, 800)
    if not last_line_shown(engine):
        fail(f"{what}, back at 1000×800, the output's last line is out of sight")


def check_scrolled_up(page):
    """An output that the player scrolled up stays where it was left as the keyboard opens and closes, and
    the next line typed scrolls it to its end."""
    engine = page.engine
    engine.viewport(360, 740)
    # A scroll as the player's, seen by the page before the window changes.
    top = engine.script("""const output = document.getElementById('output');
        output.scrollTop = output.scrollHeight / 2;
        return new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(
            () => resolve(output.scrollTop))));""")
    for width, height in [(360, 400), (360, 740)]:
        engine.viewport(width, height)
        place = engine.script(last_line_place)
        if abs(place["scrolled"] - top) > 1:
            fail(f"an output scrolled up to {top} px is at {place['scrolled']} px once the window is "
                 f"{place['width']}×{place['height']}")
    engine.viewport(1000, 800)


# The touch keys under the input line: each key's text, box and whether it is shown; the buttons' text as
# the player sees it, and their shortcuts as a screen reader is told them.
keys_script = """
const keys = [...document.querySelectorAll('#keys button')].map(key => {
    const box = key.getBoundingClientRect();
    return {text: key.textContent, name: key.getAttribute('aria-label') ?? key.textContent, top: box.top,
            width: box.width, height: box.height};
});
const input = document.getElementById('input').getBoundingClientRect();
return {keys, shown: getComputedStyle(document.getElementById('keys')).display !== 'none',
        under: keys.every(key => key.top >= input.bottom),
        buttons: ['end-input', 'interrupt'].map(id => document.getElementById(id))
            .map(button => [button.innerText, button.getAttribute('aria-keyshortcuts')])};
"""


def check_touch_keys_hidden(engine):
    """Where the pointer is a mouse, the page is as it was: no touch keys, and the buttons say their
    shortcuts."""
    found = engine.script(keys_script)
    buttons = [["Конец ввода (Ctrl+D)", "Control+D"], ["Прервать (Ctrl+C)", "Control+C"]]
    if found["shown"] or found["buttons"] != buttons:
        fail(f"with a mouse, the touch keys are shown ({found['shown']}), or the buttons say {found['buttons']}")


def check_touch_keys(engine):
    """On a touch screen: the keys under the input line, each at least 44×44 px, named for a screen reader,
    in two rows upright and one turned; the buttons named without a keyboard's shortcut, which a screen
    reader is still told."""
    for width, height, rows in [(360, 740, 2), (740, 360, 1)]:
        engine.viewport(width, height)
        found = engine.script(keys_script)
        names = [key["name"] for key in found["keys"]]
        small = [key["text"] for key in found["keys"] if key["width"] < 44 or key["height"] < 44]
        tops = sorted({round(key["top"]) for key in found["keys"]})
        if not found["shown"] or not found["under"] or small or len(tops) != rows:
            fail(f"at {width}×{height}, the touch keys are shown ({found['shown']}), under the input "
                 f"({found['under']}), in the rows {tops}, not {rows}, and smaller than 44×44 px: {small}")
        if names != [*"1234567890", "Стереть", "Enter"]:
            fail(f"the touch keys are named {names}")
        if found["buttons"] != [["Конец ввода", "Control+D"], ["Прервать", "Control+C"]]:
            fail(f"on a touch screen the buttons say, and have as shortcuts, {found['buttons']}")
        print(f"web_page: {engine.name} at {width}×{height}: {len(found['keys'])} touch keys in {rows} "
              f"row{'s' if rows > 1 else ''}, the smallest {min(key['width'] for key in found['keys']):.0f}×"
              f"{min(key['height'] for key in found['keys']):.0f} px")


# Clicks counted once the key's own handler has run, which a tap's test waits for.
count_clicks = "window.clicks_seen = 0; document.addEventListener('click', () => ++clicks_seen);"


def tap(page, selector, keeps_focus=True):
    """A tap on the touch screen, once the page has taken it, which moves no focus."""
    engine = page.engine
    seen = """const focus = document.activeElement;
              return [clicks_seen, focus === document.body ? 'the page' : focus.id || focus.textContent];"""
    before = engine.script(seen)
    engine.tap(selector)
    deadline = time.monotonic() + 10
    while (after := engine.script(seen))[0] == before[0]:
        if time.monotonic() > deadline:
            fail(f"a tap on {selector} is not taken")
        time.sleep(0.02)
    if keeps_focus and after[1] != before[1]:
        fail(f"a tap on {selector} moves the focus from {before[1]!r} to {after[1]!r}")


def key_of(character):
    return "#key-enter" if character == "\n" else f"#keys button:nth-child({'1234567890'.index(character) + 1})"


def tapped(page, text):
    """Keys tapped, as typed keys would be: Enter sends what the input line holds."""
    for character in text:
        tap(page, key_of(character))
        page.in_input += character.encode()
        if character == "\n":
            page.fed += page.in_input
            page.transcript += page.in_input
            page.in_input = b""


def play_by_touch(address):
    """A game played on a touch screen (DevTools' touch emulation in Chromium, a finger's pointer in
    Firefox) with the touch keys alone, as the native program plays it, the phone's keyboard never
    opened; the keys pressed by a screen reader or keyboard as any button is."""
    if engine == "webkit":
        print("web_page: webkit: WebKitGTK cannot be made a touch screen: the touch keys are not tried")
        return
    with browser(engine, touch=True) as touched:
        touched.viewport(360, 740)
        page = Page(touched, address)
        touched.script(count_clicks)
        page.check("the start, on a touch screen")
        check_touch_keys(touched)
        touched.viewport(360, 740)
        check_accessible(touched, "with the touch keys")
        # A player who never tapped the input line, whose keyboard is closed.
        touched.script("document.getElementById('input').blur()")
        tapped(page, "1\n")
        page.check("1 and Enter tapped")
        tapped(page, "\n")
        page.check("Enter tapped")
        # A count of two digits, one of them mistyped and erased, then the keyboard opened by the player:
        # the keys leave the focus in the input line, where the keyboard stays.
        tap(page, key_of("1"))
        tap(page, key_of("5"))
        tap(page, "#key-erase")
        touched.script("document.getElementById('input').focus()")
        tap(page, key_of("2"))
        if (held := touched.script("return document.getElementById('input').value")) != "12":
            fail(f"after 1, 5, the erase key and 2 tapped the input line holds {held!r}")
        page.in_input = b"12"
        tapped(page, "\n")
        page.check("12 and Enter tapped")
        check_resized(page, "with the touch keys at a game's question", tell=True)
        # A key pressed as a screen reader or a keyboard presses a button, with Space; Firefox's WebDriver
        # BiDi delivers a key to a focused button without pressing it, so there it is tapped.
        if touched.name == "firefox":
            tap(page, key_of("2"))
        else:
            touched.script("document.querySelector('#keys button:nth-child(2)').focus()")
            touched.type(" ")
        if (held := touched.script("return document.getElementById('input').value")) != "2":
            fail(f"the key 2 pressed leaves the input line holding {held!r}")
        # Sent without its line end by the end-of-input button, which a tap leaves without the focus too.
        tap(page, "#end-input")
        page.fed += b"2"
        page.transcript += b"2"
        page.check("2 sent by the end-of-input button tapped")
        tapped(page, "\n")
        page.check("the guess 2 ended by Enter")
        check_resized(page, "with the touch keys after a verdict", tell=True)
        # The run's end gives the focus to «Играть снова».
        tap(page, "#interrupt", keeps_focus=False)
        page.transcript += b"^C\n"
        page.status = 130
        page.check("the interrupt button tapped")
        # Disabled once a screen reader has had its moment, as the control with the focus is.
        deadline = time.monotonic() + 10
        while touched.script("return document.querySelector('#keys').disabled") is not True:
            if time.monotonic() > deadline:
                fail("the touch keys still type once the run has ended")
            time.sleep(0.05)
        touched.screenshot(os.path.splitext(screenshot)[0] + "-touch.png")
    print(f"web_page: {engine}: a game played with the touch keys alone, as the native program plays it")


def play_on_a_phone(page):
    """A game on a phone's screen, turned and with the keyboard opened and closed at each step: the
    output's last line stays in sight; then a game of a million shuffles, after which the prompt is
    whole in view, and an output scrolled up that stays where it was."""
    page.again()
    check_resized(page, "at the start")
    for line in ["1", "", "3"]:
        page.line(line)
        check_resized(page, f"after the line {line!r}", tell=line == "3")
    page.line("2")
    check_resized(page, "after a verdict", tell=True)
    page.line("")
    page.line("")
    page.engine.viewport(360, 740)
    page.line("1000000", seconds=120)
    place = page.engine.script(last_line_place)
    print(f"web_page: {page.engine.name}, after a million shuffles at {place['width']}×{place['height']}: the "
          f"prompt at y = {place['top']:.0f}–{place['bottom']:.0f} px in an output from {place['box_top']:.0f} "
          f"to {place['box_bottom']:.0f} px")
    check_resized(page, "after a million shuffles")
    check_scrolled_up(page)
    page.line("3")
    check_resized(page, "after the verdict of a million shuffles")
    page.end_input()
    check_resized(page, "after the end of the run", tell=True)


def check_scrollbar(engine):
    """The output's scrollbar in the console's colours, where the engine can colour it."""
    colours = engine.script("""return CSS.supports('scrollbar-color', 'red blue') ?
        getComputedStyle(document.getElementById('output')).scrollbarColor : null;""")
    if colours is None:
        print(f"web_page: {engine.name} cannot colour a scrollbar: its own follows the page's dark scheme")
    elif colours != "rgb(102, 102, 102) rgb(0, 0, 0)":
        fail(f"the output's scrollbar is coloured {colours!r}")


class SlowHandler(QuietHandler):
    """A first visit over a slow network: every answer comes two seconds after its request, and all of
    them share 50 KB a second, as under DevTools' throttling; the browser may keep nothing. The page's
    start watcher, which stands for no file of the page, comes at once."""

    latency = 2
    bytes_per_second = 50000
    lock = threading.Lock()
    line_free_at = 0.0

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_GET(self):
        if not self.path.endswith("/start_watch.js"):
            time.sleep(self.latency)
        # A request still on its way when the check is over finds the browser, or the folder, gone.
        with contextlib.suppress(OSError):
            super().do_GET()

    def copyfile(self, source, destination):
        while chunk := source.read(5000):
            with SlowHandler.lock:
                SlowHandler.line_free_at = max(SlowHandler.line_free_at, time.monotonic()) + \
                    len(chunk) / self.bytes_per_second
                sent_at = SlowHandler.line_free_at
            time.sleep(max(sent_at - time.monotonic(), 0))
            destination.write(chunk)


# What the page shows as it starts, kept at each frame that changes it, from its first: whether the
# loading line and the failure message are visible, and whether the output holds anything. A frame before
# the page's style has come is never drawn.
start_watch = """// SPDX-License-Identifier: MIT
window.start_seen = [];
function shown(id) {
    const element = document.getElementById(id);
    if (element === null)
        return false;
    const style = getComputedStyle(element);
    return style.visibility === 'visible' && style.display !== 'none';
}
function look() {
    const styled = getComputedStyle(document.documentElement).colorScheme === 'dark';
    const now = [shown('loading'), shown('not-started'), (document.getElementById('output')?.textContent ?? '') !== ''];
    const last = start_seen[start_seen.length - 1];
    if (styled && (last === undefined || last.slice(1).join() !== now.join()))
        start_seen.push([performance.now(), ...now]);
    requestAnimationFrame(look);
}
requestAnimationFrame(look);
"""


def watched_copy(folder, leave_out=()):
    """The page's files in folder, but those named in leave_out, its page watching its start."""
    page_copy(folder, leave_out)
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as original:
        html = original.read()
    policy = html.index("<meta http-equiv=\"Content-Security-Policy\"")
    after = html.index("\n", policy) + 1
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as watched:
        watched.write(html[:after] + '<script src="start_watch.js"></script>\n' + html[after:])
    with open(os.path.join(folder, "start_watch.js"), "w", encoding="utf-8") as watch:
        watch.write(start_watch)


def start_seen(engine, until, what, seconds):
    """What the page showed as it started, as far as until(loading, failed, output) of a frame holds,
    and as a line to print."""
    deadline = time.monotonic() + seconds
    while not any(until(*frame[1:]) for frame in engine.script("return start_seen")):
        seen = engine.script("return start_seen")
        if time.monotonic() > deadline:
            fail(f"{what}: the page shows {seen} (ms, loading line, failure, output) after {seconds} seconds")
        time.sleep(0.1)
    seen = engine.script("return start_seen")

    def words(loading, failed, output):
        return " and ".join(name for name, on in [("loading line", loading), ("failure message", failed),
                                                 ("output", output)] if on) or "nothing"

    told = ", ".join(f"{at / 1000:.1f} s {words(*shown)}" for at, *shown in seen)
    return seen, told


def check_an_honest_start(engine):
    """Over a slow first visit, the page says that the game is loading until the program writes, and
    never that it failed; on the same host without the program's script, it says at once that the game
    did not start, where no timer would yet."""
    with tempfile.TemporaryDirectory() as folder:
        watched_copy(folder)
        with served(folder, SlowHandler) as address:
            engine.open(address + "index.html")
            settle(engine, 90)
            seen, told = start_seen(engine, lambda loading, failed, output: output, "a slow first visit", 30)
        loading_until_output = [loading for _, loading, failed, output in seen if not output]
        if any(failed for _, loading, failed, output in seen) or not loading_until_output or \
                not all(loading_until_output) or seen[-1][1]:
            fail(f"a slow first visit shows, from the start: {told}")
        print(f"web_page: {engine.name}: a first visit at 2 s a request and 50 KB/s shows {told}")
    with tempfile.TemporaryDirectory() as folder:
        watched_copy(folder, leave_out=("shell_game.js",))
        with served(folder, SlowHandler) as address:
            engine.open(address + "index.html")
            seen, told = start_seen(engine, lambda loading, failed, output: failed,
                                    "a slow host without shell_game.js", 20)
        if seen[-1][1:] != [False, True, False]:
            fail(f"a slow host without shell_game.js shows {told}")
        print(f"web_page: {engine.name}: the same host without shell_game.js shows {told}")


def check_a_host_without_its_worker(engine):
    """A host that lacks the service worker's file: the page plays as it does without one, and says in
    its own words, within the phone's width, only that it will not play offline."""
    with tempfile.TemporaryDirectory() as folder:
        recording_copy(folder, without=["service_worker.js"])
        with served(folder) as address:
            page = Page(engine, address)
            if not engine.script("return 'serviceWorker' in navigator"):
                print(f"web_page: {engine.name} has no service workers: a host without one's file is not tried")
                return
            page.check("the start, on a host without the service worker")
            for line in ["1", "", "3", "2"]:
                page.line(line)
            wanted = "Без сети эта игра не откроется."
            deadline = time.monotonic() + 30
            while (said := engine.script("return document.getElementById('offline').textContent")) != wanted:
                if time.monotonic() > deadline:
                    fail(f"a host without the service worker's file says {said!r}, not {wanted!r}")
                time.sleep(0.05)
            if engine.phone_width is not None:
                engine.viewport(engine.phone_width, 740)
                right, width = engine.script(
                    "return [document.getElementById('offline').getBoundingClientRect().right, innerWidth]")
                engine.viewport(1000, 800)
                if right > width:
                    fail(f"at {width} px the page's word on the service worker reaches {right} px")
            page.line("")
            page.end_input()


def check_with_scripts_off():
    """With scripts off, in a Chromium of its own, whose DevTools can turn them off: the page says at
    once that the game did not start, and not that it is loading."""
    with chromium() as driver, served(page_folder) as address:
        driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        driver.get(address + "index.html")
        root = driver.execute_cdp_cmd("DOM.getDocument", {})["root"]["nodeId"]
        driver.execute_cdp_cmd("CSS.enable", {})
        shown = {}
        for name in ["loading", "not-started"]:
            node = driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": root, "selector": f"#{name}"})["nodeId"]
            style = {entry["name"]: entry["value"] for entry in
                     driver.execute_cdp_cmd("CSS.getComputedStyleForNode", {"nodeId": node})["computedStyle"]}
            shown[name] = style["display"] != "none" and style["visibility"] == "visible"
        if shown != {"loading": False, "not-started": True}:
            fail(f"with scripts off, the page shows the loading line and the failure message: {shown}")


def check_a_page_without_its_program(engine):
    """A host that lacks shell_game.wasm: the page says why there is no game, and once the file is
    there, a new run fetches it again and plays."""
    with tempfile.TemporaryDirectory() as folder:
        recording_copy(folder, without=["shell_game.wasm"])
        with served(folder) as address:
            engine.open(address + "index.html")
            if settle(engine) != "ended":
                fail("a page without its program does not end its run")
            shown = engine.script("return document.getElementById('status').textContent")
            if not shown.startswith("Игра остановлена ошибкой страницы: ") or "shell_game.wasm: 404" not in shown:
                fail(f"a page without its program says {shown!r}")
            shutil.copy(os.path.join(page_folder, "shell_game.wasm"), folder)
            engine.click("again")
            if settle(engine) != "waiting":
                fail("a new run does not fetch the program again once it is there")


axe_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "node_modules", "axe-core",
                          "axe.min.js")


def check_accessible(engine, stage):
    """axe-core, as package-lock.json pins it, finds no violation of any of its rules on the page."""
    # axe draws random numbers of its own, which are no seed of the program's: their record is dropped.
    seeds = engine.script("return seeds_drawn.length")
    try:
        with open(axe_script) as script:
            engine.script(script.read())
    except OSError as error:
        fail(f"no axe-core ({error}): run npm ci")
    violations = engine.script(
        """const seeds = arguments[0];
           return axe.run(document, {resultTypes: ['violations']})
               .then(results => {
                   seeds_drawn.length = seeds;
                   return results.violations.map(
                       violation => `${violation.id}: ${violation.nodes.map(node => node.target).join(', ')}`);
               });""",
        seeds,
    )
    if violations:
        fail(f"axe-core finds, {stage}: {'; '.join(violations)}")


def check_well_formed(engine):
    """The policy heads the page, before anything that it governs; the page has a heading and a
    description, and its message for a script that never ran is gone."""
    head = engine.script(
        """const first = [...document.head.children].find(child => child.matches('link, script, style'));
           const policy = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
           return [policy !== null && policy.compareDocumentPosition(first) === Node.DOCUMENT_POSITION_FOLLOWING,
                   document.querySelector('h1')?.textContent,
                   document.querySelector('meta[name=description]') !== null,
                   document.getElementById('not-started') === null];"""
    )
    if head != [True, "Напёрстки", True, True]:
        fail(f"the page's policy first, its heading, description and no message of a script not run: {head}")


def page_copy(folder, leave_out=()):
    for name in os.listdir(page_folder):
        if name not in leave_out:
            shutil.copy(os.path.join(page_folder, name), folder)


def check_installable(engine):
    """The manifest that the page links parses, its colours are the page's, and each icon is the size
    that it claims, a maskable one among them, as is the Apple touch icon; Chromium would install it."""
    found = engine.script(
        """const size = href => new Promise(resolve => {
               const image = new Image();
               image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
               image.onerror = () => resolve(`${href} does not load`);
               image.src = href;
           });
           return (async () => {
               const link = document.querySelector('link[rel=manifest]');
               const manifest = await (await fetch(link.href)).json();
               const icons = [];
               for (const icon of manifest.icons)
                   icons.push([icon.sizes, await size(new URL(icon.src, link.href)), icon.purpose ?? 'any']);
               const touch = await size(document.querySelector('link[rel=apple-touch-icon]').href);
               const theme = document.querySelector('meta[name=theme-color]').content;
               return {manifest, icons, touch, theme};
           })().catch(error => ({error: String(error)}));"""
    )
    if "error" in found:
        fail(f"the manifest does not load: {found['error']}")
    manifest = found["manifest"]
    wanted = {"name": "Напёрстки", "start_url": "./", "scope": "./", "display": "standalone",
              "theme_color": found["theme"], "background_color": found["theme"]}
    got = {key: manifest.get(key) for key in wanted}
    if got != wanted or not manifest.get("short_name"):
        fail(f"the manifest gives {got} and short_name {manifest.get('short_name')!r}, not {wanted}")
    wrong = [icon for icon in found["icons"] if icon[0] != icon[1]]
    sizes = {(icon[0], icon[2]) for icon in found["icons"]}
    if wrong or not {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= sizes:
        fail(f"the manifest's icons, claimed, found and for what: {found['icons']}")
    if found["touch"] != "180x180":
        fail(f"the Apple touch icon is {found['touch']}, not 180x180")
    if engine.name != "chromium":
        return
    errors = engine.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
    errors += engine.driver.execute_cdp_cmd("Page.getAppManifest", {})["errors"]
    if errors:
        fail(f"Chromium would not install the page: {errors}")


def in_page(driver, script, *arguments):
    """The value of an async function's body run in the page, or the end of the test with its error."""
    result = driver.execute_async_script(
        f"""const done = arguments[arguments.length - 1];
            (async (...given) => {{ {script} }})(...Array.from(arguments).slice(0, -1))
                .then(value => done({{value}}), error => done({{error: String(error)}}));""",
        *arguments,
    )
    if "error" in result:
        fail(f"in the page: {result['error']}")
    return result.get("value")


def reload_under_worker(driver, what):
    """Reloads the page once its service worker is active, which then controls it."""
    in_page(driver, "await navigator.serviceWorker.ready;")
    driver.refresh()
    if not in_page(driver, "return navigator.serviceWorker.controller !== null;"):
        fail(f"after a load and a reload, the service worker does not control {what}")


def files_in_page(driver):
    """The SHA-256 of each file of the page but its service worker, as the page gets it."""
    return in_page(driver, """const digests = {};
        for (const name of given[0]) {
            const bytes = await (await fetch(name)).arrayBuffer();
            digests[name] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                                       byte => byte.toString(16).padStart(2, '0')).join('');
        }
        return digests;""", sorted(name for name in os.listdir(page_folder) if name != "service_worker.js"))


def files_of(folder):
    digests = {}
    for name in os.listdir(page_folder):
        if name != "service_worker.js":
            with open(os.path.join(folder, name), "rb") as served_file:
                digests[name] = hashlib.sha256(served_file.read()).hexdigest()
    return digests


def watch_updates(driver):
    """Keeps the states of every new service worker that the page's registration finds from now on."""
    in_page(driver, """const registration = await navigator.serviceWorker.getRegistration();
        window.workers_found = [];
        registration.addEventListener('updatefound', () => {
            const worker = registration.installing;
            const seen = {state: worker.state};
            workers_found.push(seen);
            worker.addEventListener('statechange', () => seen.state = worker.state);
        });""")


def update_to(driver, wanted, seconds=30):
    """Asks the host for the service worker again and waits until a new one found is in the state
    wanted, activated or redundant."""
    in_page(driver, "await (await navigator.serviceWorker.getRegistration()).update();")
    deadline = time.monotonic() + seconds
    while wanted not in (states := [seen["state"] for seen in driver.execute_script("return workers_found")]):
        if time.monotonic() > deadline:
            fail(f"no new service worker is {wanted} after {seconds} seconds: {states}")
        time.sleep(0.05)
    return states


def wait_for(driver, script, wanted, what, seconds=30):
    deadline = time.monotonic() + seconds
    while (found := in_page(driver, script)) != wanted:
        if time.monotonic() > deadline:
            fail(f"{what}: {found!r}, not {wanted!r}, after {seconds} seconds")
        time.sleep(0.05)


def check_offline(engine, folder):
    """After one load and a reload the service worker controls the page; with the network off and the
    server gone, a reload shows the start-up screen and plays a game."""
    driver = engine.driver
    with served(folder) as address:
        page = Page(engine, address)
        page.check("the start, on the first load")
        reload_under_worker(driver, "the page")
    network = {"latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", dict(network, offline=True))
    driver.refresh()
    if not driver.execute_script("return document.getElementById('input') !== null"):
        fail("a reload with no network does not get the page")
    page.start_run()
    page.check("a reload with no network")
    for line in ["1", "", "3", "2", ""]:
        page.line(line)
    page.end_input()
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", dict(network, offline=False))


def deploy(name, source, folder):
    """Copies a file of a new build onto the host. A static server tells a file's time in whole seconds,
    and a browser that asks whether the file changed since is told no within the same second: the file
    is dated a minute on, as a later upload would be."""
    target = os.path.join(folder, name)
    shutil.copy(os.path.join(source, name), target)
    later = time.time() + 60
    os.utime(target, (later, later))


def check_update(engine, folder):
    """A second build with a changed script: a host with its new service worker and the old script, as
    one halfway through copying it, leaves the page with the first build whole; once the script is
    there too, the page says that a new version is ready, and a reload gets the second build whole."""
    driver = engine.driver
    first = files_of(folder)
    with tempfile.TemporaryDirectory() as second:
        page_copy(second)
        with open(os.path.join(second, "shell_game.js"), "a") as script:
            script.write("\n// The second build.\n")
        repository = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        subprocess.run(["cmake", f"-DPAGE_FOLDER={second}",
                        f"-DTEMPLATE={os.path.join(repository, 'shell_game', 'web', 'service_worker.js')}",
                        "-P", os.path.join(repository, "packaging", "web_service_worker.cmake")],
                       check=True, timeout=60)
        with served(folder) as address:
            driver.get(address + "index.html")
            reload_under_worker(driver, "the first build")
            if files_in_page(driver) != first:
                fail("the first build is not what the page gets from its service worker")
            watch_updates(driver)
            deploy("service_worker.js", second, folder)
            if "activated" in (states := update_to(driver, "redundant")):
                fail(f"a service worker whose script is not yet on the host took over: {states}")
            driver.refresh()
            if settle(engine) != "waiting" or files_in_page(driver) != first:
                fail("a host halfway through a new build does not leave the page with the first build whole")
            watch_updates(driver)
            deploy("shell_game.js", second, folder)
            update_to(driver, "activated")
            wait_for(driver, "return document.getElementById('offline').textContent;",
                     "Готова новая версия игры: её откроют «Играть снова» или перезагрузка страницы.",
                     "a page of the first build, once the second takes over, says")
            wait_for(driver, "return (await caches.keys()).length;", 1,
                     "the caches once the second build's is complete")
            # The next run of the first build's page loads the page again, not the second build's program.
            driver.execute_script("window.of_the_first_build = true")
            engine.click("interrupt")
            engine.click("again")
            deadline = time.monotonic() + 30
            while driver.execute_script("return window.of_the_first_build ?? false"):
                if time.monotonic() > deadline:
                    fail("the next run of a page of the first build does not load the page again")
                time.sleep(0.05)
            if settle(engine) != "waiting" or files_in_page(driver) != files_of(second):
                fail("after a reload, the page does not get the second build whole")


def check_policy(engine, folder):
    """The page's policy is in force: a copy of the page with an inline script, an eval and an inline
    style runs none of them, yet plays."""
    driver = engine.driver
    with open(os.path.join(folder, "policy_probe.js"), "w") as probe:
        probe.write("""window.violations = [];
document.addEventListener('securitypolicyviolation', event => violations.push(event.effectiveDirective));
try {
    eval('window.evaluated = true');
} catch (error) {
    window.eval_refused = error.name;
}
""")
    with open(os.path.join(page_folder, "index.html")) as page_file:
        probed = page_file.read().replace(
            "</head>", '<script src="policy_probe.js"></script>\n<script>window.inline_ran = true;</script>\n'
            '<style>body { display: none; }</style>\n</head>')
    with open(os.path.join(folder, "probed.html"), "w") as page_file:
        page_file.write(probed)
    with served(folder) as address:
        driver.get(address + "probed.html")
        found = driver.execute_script(
            "return [window.inline_ran ?? null, window.evaluated ?? null, window.eval_refused ?? null,"
            " getComputedStyle(document.body).display, [...new Set(violations)].sort()]")
        if found != [None, None, "EvalError", "block", ["script-src", "script-src-elem", "style-src-elem"]]:
            fail(f"the policy lets through: inline script, eval, its error, the inline style's display, "
                 f"the directives that refused them: {found}")
        if settle(engine) != "waiting":
            fail("the page does not play under its policy")


def check_a_page_that_cannot_start(driver):
    """Where the program's script does not load, from a host without it or from a file opened from disk,
    the page says why in words that the player sees."""
    with tempfile.TemporaryDirectory() as folder:
        page_copy(folder, leave_out=("shell_game.js",))
        with served(folder) as address:
            from_disk = "file://" + os.path.abspath(os.path.join(page_folder, "index.html"))
            for place in [address + "index.html", from_disk]:
                driver.get(place)
                message = driver.find_element(By.ID, "not-started")
                deadline = time.monotonic() + 10
                while not message.is_displayed():
                    if time.monotonic() > deadline:
                        fail(f"{place} without its script shows no message")
                    time.sleep(0.1)
                if "открыта как файл с диска" not in message.text:
                    fail(f"{place} without its script says {message.text!r}")


def worker_version(folder):
    """The version that the build wrote into the service worker of the page in folder."""
    with open(os.path.join(folder, "service_worker.js"), encoding="utf-8") as worker:
        found = re.search(r"^const version = '([0-9a-f]+)';$", worker.read(), re.MULTILINE)
    if found is None:
        fail(f"no version in {folder}/service_worker.js")
    return found.group(1)


def write_worker(folder):
    """The service worker of the page in folder written again, as the build writes it."""
    repository = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    subprocess.run(["cmake", f"-DPAGE_FOLDER={folder}",
                    f"-DTEMPLATE={os.path.join(repository, 'shell_game', 'web', 'service_worker.js')}",
                    "-P", os.path.join(repository, "packaging", "web_service_worker.cmake")],
                   check=True, timeout=60)
    return worker_version(folder)


def check_versions():
    """The same files give the same version, and a build with any one file changed a new one, each its
    own."""
    versions = {}
    with tempfile.TemporaryDirectory() as folder:
        page_copy(folder)
        if write_worker(folder) != worker_version(page_folder):
            fail("the page's own files give another version than its build's")
        names = sorted(name for name in os.listdir(page_folder) if name != "service_worker.js")
        for name in names:
            with open(os.path.join(folder, name), "ab") as changed:
                changed.write(b"\n")
            versions[name] = write_worker(folder)
            shutil.copy(os.path.join(page_folder, name), folder)
    if worker_version(page_folder) in versions.values() or len(set(versions.values())) != len(names):
        fail(f"a build with one file changed keeps a version of another: {versions}")


def check_cache_first(engine, folder):
    """A page that its service worker controls gets its build's files from the cache of that build's
    version, even once the host holds a changed file with no new worker beside it."""
    driver = engine.driver
    first = files_of(folder)
    with served(folder) as address:
        driver.get(address + "index.html")
        reload_under_worker(driver, "the page")
        with open(os.path.join(folder, "shell_game.css"), "a", encoding="utf-8") as style:
            style.write("\n/* Changed on the host alone. */\n")
        later = time.time() + 60
        os.utime(os.path.join(folder, "shell_game.css"), (later, later))
        driver.refresh()
        if settle(engine) != "waiting" or files_in_page(driver) != first:
            fail("a page under its service worker gets a file that the host changed, not its build's")
        caches = in_page(driver, "return await caches.keys();")
        if caches != [f"shell_game-{worker_version(folder)}"]:
            fail(f"the page's files are cached as {caches}, not under its build's version")


# Whether the message that the game did not start was seen in any frame of the load, until the page's
# script took it away; run by the driver before the page's own scripts.
not_started_watch = """window.not_started_shown = null;
const watch = () => {
    const message = document.getElementById('not-started');
    if (message !== null)
        window.not_started_shown ||= getComputedStyle(message).visibility === 'visible';
    if (message !== null || window.not_started_shown === null)
        requestAnimationFrame(watch);
};
requestAnimationFrame(watch);
"""


class SlowScriptHandler(QuietHandler):
    """A host that sends the page's script half a second late, as a slow network would."""

    def do_GET(self):
        if self.path.endswith("/page.js"):
            time.sleep(0.5)
        super().do_GET()


def check_not_started_hidden(driver, folder):
    """A load whose script comes a moment late never shows the message that the game did not start, in
    any of the frames drawn before the script takes it away."""
    watch = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": not_started_watch})
    with served(folder, SlowScriptHandler) as address:
        driver.get(address + "index.html")
        wait_for(driver, "return document.getElementById('not-started') === null;", True,
                 "the message that the game did not start is gone")
        if (shown := driver.execute_script("return window.not_started_shown")) is not False:
            fail("a normal load shows the message that the game did not start, or no frame was drawn while "
                 f"the page held it: {shown}")
    driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", watch)


def check_as_an_app():
    """The page installed and played with no network, updated whole, under its policy, and with a
    word where it cannot start: each in an origin of its own, in a Chromium of its own, whose driver can
    switch the network off. The page's files are the build's, which its service worker checks: the
    seeds are recorded by a script that the driver runs before the page's own."""
    with chromium() as driver:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": seed_recorder})
        engine = SeleniumBrowser("chromium", driver, 360)
        check_a_page_that_cannot_start(driver)
        with tempfile.TemporaryDirectory() as folder:
            page_copy(folder)
            check_not_started_hidden(driver, folder)
        for check in [check_offline, check_update, check_policy, check_cache_first]:
            with tempfile.TemporaryDirectory() as folder:
                page_copy(folder)
                check(engine, folder)


def main():
    with tempfile.TemporaryDirectory() as folder, browser(engine) as driven:
        recording_copy(folder)
        with served(folder) as address:
            play(driven, address)
            check_a_page_without_its_program(driven)
            play_by_touch(address)
        check_an_honest_start(driven)
        check_a_host_without_its_worker(driven)
    if engine == "chromium":
        check_versions()
        check_as_an_app()
        check_with_scripts_off()
    print(f"web_page: {engine}: ten runs played as the native program plays them; {screenshot} shows a game")


def play(engine, address):
    page = Page(engine, address)
    if engine.script("return document.documentElement.lang") != "ru":
        fail('the page is not marked lang="ru"')
    if focused(engine) != "input":
        fail("the input line does not have the focus at start")

    # The start-up screen, told to a screen reader as the program waits.
    page.check("the start")
    check_well_formed(engine)
    check_accessible(engine, "at the start")
    check_installable(engine)
    if engine.script("return document.getElementById('announcer').getAttribute('aria-live')") != "polite":
        fail("the announcements are not a polite live region")
    announced = engine.script("return document.getElementById('announcer').textContent")
    if announced.encode() != page.transcript:
        fail(f"the start-up screen is not announced: {announced!r}")

    # A game of three shuffles, a guess, and the end of the input at the next game's start.
    for line in ["1", "", "3"]:
        page.line(line)
    check_layout(page)
    check_drawings(page)
    check_touch_keys_hidden(engine)
    check_scrollbar(engine)
    engine.screenshot(screenshot)
    check_accessible(engine, "at a game's question")
    page.line("2")
    page.line("")
    page.end_input()
    first_seed = page.seed()

    # A choice that the menu lacks, then a line that is not a number.
    page.again()
    page.line("7")
    page.line("три")

    # Interrupted at a game's start prompt, before any seed is drawn.
    page.again()
    page.line("1")
    page.interrupt()
    if page.seed() is not None:
        fail("a run drew a seed before its first game began")

    # A choice typed in two pieces, the second ended by the end of the input, as a terminal
    # sends them: the last line has no line end.
    page.again()
    page.part("0")
    page.part("2")
    page.end_input(by_button=True)

    # A game whose shuffles push the first lines off the page just as far as the line that asks for
    # them, begun by its prompt and ended by the line typed: 19 lines come before that line, and 6
    # after the shuffles.
    page.again()
    page.line("1")
    page.line("")
    page.line(str(line_limit - 7))
    if not page.text().startswith("\tНапишите сколько раз вы хотите перемешать ящики: ".encode()):
        fail(f"the page's first line is not the shuffle prompt: {page.text()[:100]!r}")
    page.interrupt(by_button=True)

    # A game of a million shuffles: the page keeps its last lines, and still takes a guess, whose
    # failure the program reports as it reports any other after all the turns that it gave the page.
    page.again()
    page.line("1")
    page.line("")
    page.line("1000000", seconds=120)
    check_accessible(engine, "after a million shuffles")
    page.line("один")
    check_accessible(engine, "after the end of a run")
    second_seed = page.seed()
    if first_seed is None or second_seed is None or first_seed == second_seed:
        fail(f"two runs drew the seeds {first_seed} and {second_seed}")

    # Lines pasted at the menu and in the middle of a game, a part of a line left after them; then
    # games too long to finish, ended while they run, by Ctrl+C and by the button.
    page.again()
    how = page.paste("1\n\n3\n")
    page.paste("4\n2")
    page.typed("\n")
    page.check(f"a line begun by {how} and ended by Enter")
    page.end_input()
    page.again()
    page.line("1")
    page.line("")
    page.interrupt_running(by_button=False)
    page.again()
    page.line("1")
    page.line("")
    page.interrupt_running(by_button=True)
    play_on_a_phone(page)

    check_paste_after_typed(page)
    check_unbroken_run_wraps(page)


def check_paste_after_typed(page):
    """Lines pasted into an input line that already holds text: that text begins the first of them, as
    if all were typed."""
    page.again()
    # The 1 is fed with the first pasted line, which ends it.
    page.engine.type("1")
    page.fed += b"1"
    page.transcript += b"1"
    page.paste("\n\n3\n")
    page.end_input()


def check_unbroken_run_wraps(page):
    """At a phone's width, a run of 60 letters with no blank, typed after the menu's prompt, wraps inside
    the window."""
    engine = page.engine
    if engine.phone_width is None:
        return
    letters = "щ" * 60
    page.again()
    page.line(letters)
    engine.viewport(engine.phone_width, 740)
    layout = engine.script(layout_script)
    typed = [line for line in layout["lines"] if line["text"].endswith(letters)]
    if len(typed) != 1 or typed[0]["rows"] < 2 or typed[0]["right"] > layout["window"] or layout["sideways"]:
        fail(f"at {engine.phone_width} px, 60 letters without a blank take {typed} in a window of "
             f"{layout['window']} px, or the output scrolls sideways ({layout['sideways']})")
    engine.viewport(1000, 800)


main()
