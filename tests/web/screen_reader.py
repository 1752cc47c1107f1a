#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The web page heard as a blind player hears it: Firefox with a window on a display of Xvfb's, Orca reading
# it through at-spi, its speech going through speech-dispatcher to espeak-ng with no sound device. What
# Orca spoke, from its own debug log, must be, in order: the menu's question, the hiding line with the
# coin's box, each order line of a game and its question and verdict; at a run that fails, its report and
# how the run ended before anything of the focus that moves; after Ctrl+C in a long game, that the run
# was interrupted. Orca's voice is set to Russian, under a runner's locale that is not, and
# speech-dispatcher must have been asked for Russian for every text; the announced text must carry the
# page's language in the accessibility tree. Every process that it starts it stops, by its id.
# Usage: tests/web/screen_reader.py PAGE_FOLDER
# (Debian's /usr/bin/python3, for Debian's python3-gi and at-spi bindings.)

import contextlib
import html
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_browser import firefox, served, settle, state  # noqa: E402

page_folder = sys.argv[1]

# How the page says that a run ended.
input_ended = "Игра окончена, код завершения 1."
interrupted = "Игра прервана (Ctrl+C), код завершения 130."


def fail(message):
    print(f"screen_reader: {message}", file=sys.stderr)
    sys.exit(1)


def spoken(text):
    """Text as a screen reader speaks it: its runs of spaces, tabs and line ends are single spaces."""
    return " ".join(text.split())


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while not (found := condition()):
        if time.monotonic() > deadline:
            fail(f"{what} within {seconds} seconds")
        time.sleep(0.1)
    return found


class Processes:
    """The processes started, each in a process group of its own, so that what it starts in turn (the
    session bus starts the accessibility bus and its registry) goes with it; stopped last first."""

    def __init__(self, folder):
        self.folder = folder
        self.started = []

    def start(self, name, arguments, **options):
        log = open(os.path.join(self.folder, f"{name}.out"), "wb")
        process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                   start_new_session=True, **options)
        log.close()
        self.started.append(process)
        return process

    def stop(self):
        for process in reversed(self.started):
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGTERM)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            # What the group leader left behind, such as a module of speech-dispatcher's.
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGKILL)


def read_from(descriptor):
    """A line written on a pipe by a process that is starting, such as its display or address."""
    with os.fdopen(descriptor, "rb") as pipe:
        return pipe.readline().decode().strip()


def start_display(processes):
    """Xvfb on a display that it picks, which it tells once it takes clients."""
    readable, writable = os.pipe()
    processes.start("xvfb", ["Xvfb", "-displayfd", str(writable), "-screen", "0", "1280x1024x24", "-nolisten",
                             "tcp"], pass_fds=[writable])
    os.close(writable)
    display = read_from(readable)
    if not display:
        fail("Xvfb gave no display")
    return f":{display}"


def start_session_bus(processes, folder):
    readable, writable = os.pipe()
    processes.start("dbus", ["dbus-daemon", "--session", "--nofork", f"--address=unix:path={folder}/bus",
                             f"--print-address={writable}"], pass_fds=[writable])
    os.close(writable)
    address = read_from(readable)
    if not address:
        fail("the session bus gave no address")
    return address


def speech_dispatcher_settings(folder):
    """Debian's settings of speech-dispatcher, its modules' included, with a log of every command and no
    sound device: libao, through its null driver."""
    settings = os.path.join(folder, "speech-dispatcher")
    shutil.copytree("/etc/speech-dispatcher", settings)
    log = os.path.join(folder, "speech-dispatcher-log")
    os.mkdir(log)
    with open(os.path.join(settings, "speechd.conf"), "a", encoding="utf-8") as conf:
        conf.write(f'\nLogLevel 5\nLogDir "{log}"\nAudioOutputMethod "libao"\n')
    with open(os.path.join(os.environ["HOME"], ".libao"), "w", encoding="utf-8") as libao:
        libao.write("default_driver=null\n")
    return settings, os.path.join(log, "speech-dispatcher.log")


def orca_settings(folder):
    """Orca's settings, its voice Russian, as a player sets it in Orca's preferences."""
    prefs = os.path.join(folder, "orca")
    os.mkdir(prefs)
    voices = {"default": {"established": True, "family": {"lang": "ru", "dialect": ""}}}
    with open(os.path.join(prefs, "user-settings.conf"), "w", encoding="utf-8") as conf:
        json.dump({"general": {"voices": voices},
                   "profiles": {"default": {"profile": ["Default", "default"], "voices": voices}},
                   "pronunciations": {}, "keybindings": {}}, conf)
    return prefs


class Speech:
    """What Orca spoke, as its debug log says, and what speech-dispatcher was asked to say and in which
    language, as its log says."""

    # Each on a line of its own, followed by the voice that speaks it.
    utterance = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)'(?: voice=\w+)?(?:None|\{.*\})$",
                           re.MULTILINE)

    def __init__(self, orca_log, dispatcher_log):
        self.orca_log = orca_log
        self.dispatcher_log = dispatcher_log

    def dispatched(self):
        """The texts that speech-dispatcher was given to speak, in turn, as spoken text."""
        with open(self.dispatcher_log, encoding="utf-8", errors="replace") as log:
            said = re.findall(r"DATA:\|<speak>(.*?)</speak>", log.read())
        return [spoken(html.unescape(re.sub(r"<[^>]*>", "", text))) for text in said]

    def languages(self):
        """The language of each text that speech-dispatcher handed its output module."""
        with open(self.dispatcher_log, encoding="utf-8", errors="replace") as log:
            return re.findall(r"^language=(.*)$", log.read(), re.MULTILINE)

    def orca(self):
        """What Orca spoke, utterance by utterance; its log is whole once Orca has ended."""
        with open(self.orca_log, encoding="utf-8", errors="replace") as log:
            return [spoken(text) for text in self.utterance.findall(log.read())]

    def heard(self, text, since, after):
        """Waits until speech-dispatcher has been given text after its first since texts, which came
        before what is said after."""
        wait_for(f"after {after}, {text!r} is not spoken", lambda: text in " ".join(self.dispatched()[since:]),
                 30)

    def count(self):
        return len(self.dispatched())


class Expected:
    """What Orca must have said, in order: texts heard in turn, each after the one before, and where a
    run ends, its announcement as the very next thing said."""

    def __init__(self):
        self.items = []

    def heard(self, what, text):
        self.items.append(("heard", what, spoken(text)))

    def first(self, what, text):
        self.items.append(("first", what, spoken(text)))

    def check(self, utterances):
        said = " ".join(utterances)
        at = 0  # how far all that was said was expected
        for kind, what, text in self.items:
            if kind == "first":
                rest = said[at:].lstrip()
                if not rest.startswith(text):
                    fail(f"{what}: Orca says {rest[: len(text) + 200]!r}, not first {text!r}")
                at = len(said) - len(rest) + len(text)
            else:
                found = said.find(text, at)
                if found < 0:
                    fail(f"{what}: Orca does not say {text!r} after {said[max(at - 200, 0) : at]!r}")
                at = found + len(text)


def announced(engine):
    return engine.script("return document.getElementById('announcer').textContent")


def announcer_language():
    """The language of the announced text, as at-spi gives it to a screen reader: its text attribute."""
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    def find(accessible):
        if accessible.get_attributes().get("id") == "announcer":
            return accessible
        for index in range(accessible.get_child_count()):
            if (found := find(accessible.get_child_at_index(index))) is not None:
                return found
        return None

    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_name() == "Firefox":
            announcer = find(application)
            if announcer is not None:
                # Its first run of text, the page's defaults, such as its language, included.
                attributes, _, _ = Atspi.Text.get_attribute_run(announcer, 0, True)
                return attributes.get("language")
    fail("at-spi shows no announcer in Firefox")


class Player:
    """The page played as a blind player plays it, each step waited for until its speech has been given
    to speech-dispatcher, and what Orca must have said of it written down."""

    def __init__(self, engine, speech, expected):
        self.engine = engine
        self.speech = speech
        self.expected = expected

    def step(self, action, what):
        """Does action, and gives what the page announced for it once it has been spoken."""
        since = self.speech.count()
        action()
        settle(self.engine)
        announcement = announced(self.engine)
        self.speech.heard(spoken(announcement), since, what)
        return announcement

    def line(self, line):
        return self.step(lambda: self.engine.type(line + "\n"), f"the line {line!r}")

    def ending(self, action, what, report, ending):
        """A run's end: its announcement, which must say the report and then how the run ended, is the
        first thing said; then the focus moves to the button that begins a new run, which is said."""
        since = self.speech.count()
        announcement = self.step(action, what)
        if state(self.engine) != "ended":
            fail(f"{what} does not end the run")
        told = spoken(announcement)
        if not told.endswith(spoken(ending)) or spoken(report) not in told:
            fail(f"{what}: the page announces {told!r}, not the report {report!r} then {ending!r}")
        self.expected.first(f"the end of the run by {what}", told)
        button = self.engine.script("return document.getElementById('again').textContent")
        self.speech.heard(spoken(button), since, f"{what}, the button that takes the focus")
        self.expected.heard(f"the focus on the button after {what}", button)
        wait_for(f"the focus is not on «{button}» after {what}",
                 lambda: self.engine.script("return document.activeElement.id") == "again", 30)

    def again(self):
        """A new run, by Enter on the button that has the focus."""
        self.step(lambda: self.engine.type("\n"), "Enter on the button")
        self.expected.heard("the menu's question of a new run", "Выберите цифру:")

    def game_opening(self):
        """The menu's choice and the rules, up to the shuffle prompt."""
        self.line("1")
        self.expected.heard("the start prompt", "Нажмите Enter, чтобы начать.")
        text = self.line("")
        hiding = re.search(r"Перед вами 3 ящика\. В ящик под номер [123] была спрятана монетка\.", text)
        if hiding is None:
            fail(f"a game's start announces {text!r}, without the hiding line")
        self.expected.heard("the hiding line with the coin's box", hiding.group())
        self.expected.heard("the shuffle prompt", "Напишите сколько раз вы хотите перемешать ящики:")


def play(engine, address, speech, expected):
    player = Player(engine, speech, expected)
    # Orca takes a window's events only once it has seen it become active, which at the browser's start
    # may come after the page has loaded and announced the menu; so the game begins with a load of the
    # page once Orca has said where the focus is in it.
    label = engine.script("return document.querySelector('label[for=input]').textContent")
    speech.heard(spoken(label), 0, "the browser's start, the input line that has the focus")
    player.step(lambda: engine.open(address), "the page loaded again")
    expected.heard("the menu's question", "Выберите цифру:")

    # A game of four shuffles and a guess: each order line, the question and the verdict.
    player.game_opening()
    text = player.line("4")
    orders = re.findall(r"\[.*\]", text)
    if len(orders) != 4:
        fail(f"four shuffles announce {text!r}")
    for order in orders:
        expected.heard("an order line", order)
    expected.heard("the question", "Угадайте в каком ящике лежит манета")
    text = player.line("1")
    verdict = re.search(r"Поздравляю вы угадали:\)|К сожелению вы не угадали:\(", text)
    if verdict is None:
        fail(f"a guess announces {text!r}, without a verdict")
    expected.heard("the verdict", verdict.group())

    # A run that fails: a line that is not a number at the shuffle prompt.
    player.game_opening()
    player.ending(lambda: engine.type("x\n"), "a line that is not a number",
                  "shell_game: ожидалось целое число, а введено «x»", input_ended)

    # Ctrl+C during a game too long to finish, while its orders go by.
    player.again()
    player.game_opening()
    engine.type("1000000000000000\n")
    wait_for("a game of 10^15 shuffles shows no orders while it runs",
             lambda: state(engine) == "running" and engine.script(
                 "return document.getElementById('output').textContent").count("\t [") > 50, 30)
    player.ending(lambda: engine.ctrl("c"), "Ctrl+C during a long game", "", interrupted)

    # Ctrl+D at the menu.
    player.again()
    player.ending(lambda: engine.ctrl("d"), "Ctrl+D at the menu", "shell_game: ввод закончился", input_ended)

    language = announcer_language()
    if language != "ru":
        fail(f"at-spi gives the announced text the language {language!r}, not the page's ru")


def start_speech(processes, folder):
    """speech-dispatcher, then Orca, once it has said that it is on: what they speak."""
    settings, dispatcher_log = speech_dispatcher_settings(folder)
    socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speechd.sock")
    processes.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
                                          settings, "--communication-method", "unix_socket", "--socket-path",
                                          socket])
    wait_for("speech-dispatcher does not take clients", lambda: os.path.exists(socket), 30)
    os.environ["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
    orca_log = os.path.join(folder, "orca.log")
    orca = processes.start("orca", ["orca", "--user-prefs", orca_settings(folder), "--debug-file", orca_log])
    speech = Speech(orca_log, dispatcher_log)
    # Orca refuses to start beside another Orca of the same user, and says so.
    wait_for("Orca does not say that it is on", lambda: orca.poll() is not None or "Screen reader on." in
             speech.dispatched(), 30)
    if orca.poll() is not None:
        with open(os.path.join(folder, "orca.out"), encoding="utf-8", errors="replace") as out:
            fail(f"Orca ended as it started, with status {orca.returncode}: {out.read().strip()}")
    return speech


def main():
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "run")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        for name in ["LANGUAGE", "NO_AT_BRIDGE", "DBUS_SESSION_BUS_ADDRESS", "SPEECHD_ADDRESS"]:
            os.environ.pop(name, None)
        # A runner whose locale is not Russian, so that only Orca's settings make its voice Russian; GTK's
        # accessibility on for Firefox, and no settings daemon to start.
        os.environ.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                          XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                          XDG_CACHE_HOME=os.path.join(home, ".cache"), LANG="C.UTF-8", LC_ALL="C.UTF-8",
                          GNOME_ACCESSIBILITY="1", GSETTINGS_BACKEND="memory")
        processes = Processes(folder)
        speech = None
        expected = Expected()
        try:
            os.environ["DISPLAY"] = start_display(processes)
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(processes, folder)
            speech = start_speech(processes, folder)
            # As on a phone, where the touch keys stand under the input and the buttons have the labels
            # for a finger: the order of what is heard must hold with them too.
            with served(page_folder) as address, \
                    firefox(touch=True, window_on=address + "index.html") as engine:
                play(engine, address + "index.html", speech, expected)
        finally:
            processes.stop()
            # All that Orca said, whole once it has ended, to be read beside a failure too.
            if speech is not None:
                print("screen_reader: what Orca said:")
                for utterance in speech.orca():
                    print(f"  {utterance}")
        expected.check(speech.orca())
        languages = set(speech.languages())
        if languages != {"ru"}:
            fail(f"speech-dispatcher was asked for the languages {sorted(languages)}, not ru alone")
        with open(speech.orca_log, encoding="utf-8", errors="replace") as log:
            if "'language:ru'" not in log.read():
                fail("Orca's log shows no text of the page in the language ru")
    print("screen_reader: Orca said each game's text, each run's end first, in Russian")


main()
