#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Plays the web page in headless Chromium as a player would, with the keyboard and the buttons, and
# checks that its text is, byte for byte, what the native program writes for the same lines with the
# seed that the page drew, the lines typed shown where a console's echo shows them. Then: a new run
# draws a new seed from the browser's generator, a game of a million shuffles ends with the page still
# answering, the page fits a phone's screen, and a host without the program's file gets a page that says
# so. axe-core finds nothing at each stage of a game. As an app, in a browser of its own: the manifest and
# its icons; a reload with no network and no server plays; a new build is taken whole, never half; the
# Content-Security-Policy refuses what it forbids; a page whose script cannot load says why. Saves a
# screenshot of the page in the middle of a game.
# Usage: tests/web/web_page.py PAGE_FOLDER NATIVE_PROGRAM FIXED_SEED_LIBRARY SCREENSHOT
# (Debian's /usr/bin/python3, for Debian's python3-selenium.)

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_browser import chromium, served  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

page_folder, native_program, fixed_seed_library, screenshot = sys.argv[1:5]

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


def state(driver):
    return driver.find_element(By.TAG_NAME, "main").get_attribute("data-state")


def settle(driver, seconds=30):
    """Waits until the program waits for input or has ended, and gives which."""
    deadline = time.monotonic() + seconds
    while (now := state(driver)) not in ("waiting", "ended"):
        if time.monotonic() > deadline:
            fail(f"the page is still {now} after {seconds} seconds")
        time.sleep(0.02)
    return now


class Page:
    """The page, and the runs of the program on it as the player sees them."""

    def __init__(self, driver, address):
        self.driver = driver
        # Every seed that the page draws, recorded as it leaves the browser's own generator.
        driver.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument",
            {
                "source": """
                    window.seeds_drawn = [];
                    const draw = crypto.getRandomValues.bind(crypto);
                    crypto.getRandomValues = array => {
                        draw(array);
                        const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
                        seeds_drawn.push(Array.from(bytes));
                        return array;
                    };"""
            },
        )
        driver.get(address + "index.html")
        self.input = driver.find_element(By.ID, "input")
        self.seeds_before = 0
        self.start_run()

    def start_run(self):
        self.fed = b""
        self.transcript = b""
        self.shown = b""  # the native program's output for what was fed
        self.status = None
        self.seeds_before = len(self.driver.execute_script("return seeds_drawn"))

    def text(self):
        return self.driver.find_element(By.ID, "output").get_attribute("textContent").encode()

    def seed(self):
        """The seed of this run, once it has been drawn."""
        seeds = self.driver.execute_script("return seeds_drawn")[self.seeds_before :]
        if len(seeds) > 1 or any(len(seed) != 8 for seed in seeds):
            fail(f"a run drew more than one 64-bit seed: {seeds}")
        return bytes(seeds[0]) if seeds else None

    def check(self, what, input_ended=False, seconds=30):
        """The page shows what the native program showed, with the same seed, for the same input."""
        state = settle(self.driver, seconds)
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
        if self.status is not None:
            shown_status = self.driver.find_element(By.ID, "status").text
            if shown_status != ended_text(self.status):
                fail(f"after {what}, the page says {shown_status!r}, not {ended_text(self.status)!r}")

    def line(self, line, seconds=30):
        """Types a line and Enter."""
        self.input.send_keys(line, Keys.ENTER)
        self.fed += line.encode() + b"\n"
        self.transcript += line.encode() + b"\n"
        self.check(f"the line {line!r}", seconds=seconds)

    def ctrl(self, key):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(Keys.CONTROL).perform()

    def end_input(self, by_button=False):
        """Ctrl+D or its button, on an empty input line: the end of the input."""
        if by_button:
            self.driver.find_element(By.ID, "end-input").click()
        else:
            self.ctrl("d")
        self.check("the end of the input", input_ended=True)

    def part(self, text):
        """Ctrl+D on a line typed so far: it goes to the program without a line end, as a terminal
        sends it."""
        self.input.send_keys(text)
        self.ctrl("d")
        self.fed += text.encode()
        self.transcript += text.encode()
        self.check(f"{text!r} and Ctrl+D")

    def interrupt(self, by_button=False):
        """Ctrl+C or its button: the run ends at once, as the console's interrupt ends it."""
        if by_button:
            self.driver.find_element(By.ID, "interrupt").click()
        else:
            self.ctrl("c")
        self.transcript += b"^C\n"
        self.status = 130
        self.check("the interrupt")

    def again(self):
        """A new run, by the button that has the focus once a run has ended: Enter presses it."""
        focused = self.driver.switch_to.active_element
        if focused.get_attribute("id") != "again":
            fail(f"the ended run leaves the focus on {focused.get_attribute('outerHTML')}, not on its button")
        focused.send_keys(Keys.ENTER)
        self.start_run()
        self.check("the start of a new run")
        if self.driver.switch_to.active_element.get_attribute("id") != "input":
            fail("a new run does not give the focus to the input line")


def check_page_fits_a_phone(driver):
    metrics = {"width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True}
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
    fits = driver.execute_script(
        """const output = document.getElementById('output');
           return [window.innerWidth, document.documentElement.scrollWidth <= window.innerWidth,
                   output.scrollWidth > output.clientWidth];"""
    )
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    if fits != [360, True, True]:
        fail(f"on a phone, the page fits and its output scrolls sideways: {fits}, not [360, True, True]")


def check_a_page_without_its_program(driver):
    """A host that lacks shell_game.wasm: the page says why there is no game, and once the file is
    there, a new run fetches it again and plays."""
    with tempfile.TemporaryDirectory() as folder:
        for name in os.listdir(page_folder):
            if name != "shell_game.wasm":
                shutil.copy(os.path.join(page_folder, name), folder)
        with served(folder) as address:
            driver.get(address + "index.html")
            if settle(driver) != "ended":
                fail("a page without its program does not end its run")
            shown = driver.find_element(By.ID, "status").text
            if not shown.startswith("Игра остановлена ошибкой страницы: Error: shell_game.wasm: 404"):
                fail(f"a page without its program says {shown!r}")
            shutil.copy(os.path.join(page_folder, "shell_game.wasm"), folder)
            driver.switch_to.active_element.send_keys(Keys.ENTER)
            if settle(driver) != "waiting":
                fail("a new run does not fetch the program again once it is there")


axe_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "node_modules", "axe-core",
                          "axe.min.js")


def check_accessible(driver, stage):
    """axe-core, as package-lock.json pins it, finds no violation of any of its rules on the page."""
    # axe draws random numbers of its own, which are no seed of the program's: their record is dropped.
    seeds = driver.execute_script("return seeds_drawn.length")
    try:
        with open(axe_script) as script:
            driver.execute_script(script.read())
    except OSError as error:
        fail(f"no axe-core ({error}): run npm ci")
    violations = driver.execute_async_script(
        """const seeds = arguments[0];
           axe.run(document, {resultTypes: ['violations']})
               .then(results => {
                   seeds_drawn.length = seeds;
                   arguments[1](results.violations.map(
                       violation => `${violation.id}: ${violation.nodes.map(node => node.target).join(', ')}`));
               });""",
        seeds,
    )
    if violations:
        fail(f"axe-core finds, {stage}: {'; '.join(violations)}")


def check_well_formed(driver):
    """The policy heads the page, before anything that it governs; the page has a heading and a
    description, and its message for a script that never ran is gone."""
    head = driver.execute_script(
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


def check_installable(driver, address):
    """The manifest that the page links parses, its colours are the page's, and each icon is the size
    that it claims, a maskable one among them, as is the Apple touch icon."""
    found = driver.execute_async_script(
        """const done = arguments[0];
           const size = href => new Promise(resolve => {
               const image = new Image();
               image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
               image.onerror = () => resolve(`${href} does not load`);
               image.src = href;
           });
           (async () => {
               const link = document.querySelector('link[rel=manifest]');
               const manifest = await (await fetch(link.href)).json();
               const icons = [];
               for (const icon of manifest.icons)
                   icons.push([icon.sizes, await size(new URL(icon.src, link.href)), icon.purpose ?? 'any']);
               const touch = await size(document.querySelector('link[rel=apple-touch-icon]').href);
               const theme = document.querySelector('meta[name=theme-color]').content;
               done({manifest, icons, touch, theme});
           })().catch(error => done({error: String(error)}));"""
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
    errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
    errors += driver.execute_cdp_cmd("Page.getAppManifest", {})["errors"]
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


def check_offline(driver, folder):
    """After one load and a reload the service worker controls the page; with the network off and the
    server gone, a reload shows the start-up screen and plays a game."""
    with served(folder) as address:
        page = Page(driver, address)
        page.check("the start, on the first load")
        reload_under_worker(driver, "the page")
    network = {"latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", dict(network, offline=True))
    driver.refresh()
    if not driver.execute_script("return document.getElementById('input') !== null"):
        fail("a reload with no network does not get the page")
    page.input = driver.find_element(By.ID, "input")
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


def check_update(driver, folder):
    """A second build with a changed script: a host with its new service worker and the old script, as
    one halfway through copying it, leaves the page with the first build whole; once the script is
    there too, the page says that a new version is ready, and a reload gets the second build whole."""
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
            if settle(driver) != "waiting" or files_in_page(driver) != first:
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
            driver.find_element(By.ID, "interrupt").click()
            driver.find_element(By.ID, "again").click()
            deadline = time.monotonic() + 30
            while driver.execute_script("return window.of_the_first_build ?? false"):
                if time.monotonic() > deadline:
                    fail("the next run of a page of the first build does not load the page again")
                time.sleep(0.05)
            if settle(driver) != "waiting" or files_in_page(driver) != files_of(second):
                fail("after a reload, the page does not get the second build whole")


def check_policy(driver, folder):
    """The page's policy is in force: a copy of the page with an inline script, an eval and an inline
    style runs none of them, yet plays."""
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
        if settle(driver) != "waiting":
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


def check_as_an_app():
    """The page installed and played with no network, updated whole, under its policy, and with a
    word where it cannot start: each in an origin of its own, in a browser of its own."""
    with chromium() as driver:
        check_a_page_that_cannot_start(driver)
        for check in [check_offline, check_update, check_policy]:
            with tempfile.TemporaryDirectory() as folder:
                page_copy(folder)
                check(driver, folder)


def main():
    with served(page_folder) as address, chromium() as driver:
        page = Page(driver, address)
        if driver.find_element(By.TAG_NAME, "html").get_attribute("lang") != "ru":
            fail('the page is not marked lang="ru"')
        if driver.switch_to.active_element.get_attribute("id") != "input":
            fail("the input line does not have the focus at start")

        # The start-up screen, told to a screen reader as the program waits.
        page.check("the start")
        check_well_formed(driver)
        check_accessible(driver, "at the start")
        check_installable(driver, address)
        announcer = driver.find_element(By.ID, "announcer")
        if announcer.get_attribute("aria-live") != "polite":
            fail("the announcements are not a polite live region")
        if announcer.get_attribute("textContent").encode() != page.transcript:
            fail(f"the start-up screen is not announced: {announcer.get_attribute('textContent')!r}")
        check_page_fits_a_phone(driver)

        # A game of three shuffles, a guess, and the end of the input at the next game's start.
        for line in ["1", "", "3"]:
            page.line(line)
        driver.save_screenshot(screenshot)
        check_accessible(driver, "at a game's question")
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
        check_accessible(driver, "after a million shuffles")
        page.line("один")
        check_accessible(driver, "after the end of a run")
        second_seed = page.seed()
        if first_seed is None or second_seed is None or first_seed == second_seed:
            fail(f"two runs drew the seeds {first_seed} and {second_seed}")
        check_a_page_without_its_program(driver)
    check_as_an_app()
    print(f"web_page: six runs played as the native program plays them; {screenshot} shows a game")


main()
