#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Plays the web page in one engine (chromium, firefox or webkit) as a player would, with the keyboard, the
# buttons and pasted lines, and checks that its text is, byte for byte, what the native program writes
# for the same lines with the seed that the page drew, the lines typed shown where a console's echo
# shows them, and that a screen reader is told why a run ended. Then: a new run draws a new seed from the
# browser's generator, a game of a million shuffles ends with the page still answering and is ended by
# Ctrl+C and by the interrupt button while it runs, the page wraps its lines to a phone's screen and
# keeps them whole on a desktop's, and a host without the program's file gets a page that says so. Saves
# a screenshot of the page in the middle of a game.
# Usage: tests/web/web_page.py ENGINE PAGE_FOLDER NATIVE_PROGRAM FIXED_SEED_LIBRARY SCREENSHOT
# (Debian's /usr/bin/python3, for Debian's python3-selenium; webkit under xvfb-run.)

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_browser import browser, served  # noqa: E402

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


def state(engine):
    return engine.script("return document.querySelector('main').dataset.state")


def settle(engine, seconds=30):
    """Waits until the program waits for input or has ended, and gives which."""
    deadline = time.monotonic() + seconds
    while (now := state(engine)) not in ("waiting", "ended"):
        if time.monotonic() > deadline:
            fail(f"the page is still {now} after {seconds} seconds")
        time.sleep(0.02)
    return now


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
    if "<head>\n" not in html:
        fail("index.html has no <head> line to put the seed recorder after")
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as recording:
        recording.write(html.replace("<head>\n", '<head>\n<script src="seed_recorder.js"></script>\n', 1))
    with open(os.path.join(folder, "seed_recorder.js"), "w", encoding="utf-8") as recorder:
        recorder.write(seed_recorder)


# Whether the output's last visible character stands inside the output's box, as the prompt must, once
# the frame that shows it has been drawn.
last_line_shown = """
return new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(() => resolve(shown()))));
function shown() {
const output = document.getElementById('output');
const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
let last = null;
for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    if (node.data.trim() !== '')
        last = node;
}
if (last === null)
    return true;
const at = last.data.trimEnd().length - 1;
const range = document.createRange();
range.setStart(last, at);
range.setEnd(last, at + 1);
const shown = range.getBoundingClientRect(), box = output.getBoundingClientRect();
return shown.top >= box.top - 1 && shown.bottom <= box.bottom + 1;
}
"""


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
        if not self.engine.script(last_line_shown):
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
        """A new run, by the button that has the focus once a run has ended: Enter presses it."""
        if focused(self.engine) != "again":
            fail(f"the ended run leaves the focus on {focused(self.engine)!r}, not on its button")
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
        sideways: output.scrollWidth > output.clientWidth, font: parseFloat(getComputedStyle(output).fontSize),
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


def main():
    with tempfile.TemporaryDirectory() as folder, browser(engine) as driven:
        recording_copy(folder)
        with served(folder) as address:
            play(driven, address)
            check_a_page_without_its_program(driven)
    print(f"web_page: {engine}: eight runs played as the native program plays them; {screenshot} shows a game")


def play(engine, address):
    page = Page(engine, address)
    if engine.script("return document.documentElement.lang") != "ru":
        fail('the page is not marked lang="ru"')
    if focused(engine) != "input":
        fail("the input line does not have the focus at start")

    # The start-up screen, told to a screen reader as the program waits.
    page.check("the start")
    if engine.script("return document.getElementById('announcer').getAttribute('aria-live')") != "polite":
        fail("the announcements are not a polite live region")
    announced = engine.script("return document.getElementById('announcer').textContent")
    if announced.encode() != page.transcript:
        fail(f"the start-up screen is not announced: {announced!r}")

    # A game of three shuffles, a guess, and the end of the input at the next game's start.
    for line in ["1", "", "3"]:
        page.line(line)
    check_layout(page)
    engine.screenshot(screenshot)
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
    page.line("один")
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


main()
