# SPDX-License-Identifier: MIT
# A folder served over HTTP on this machine, and the three engines that play it: headless Chromium driven
# by chromium-driver, headless Firefox by puppeteer-core, WebKitGTK by its WebKitWebDriver; what the
# browser test, the screen reader check and the benchmark of the web page share; and the page's state.

import contextlib
import functools
import glob
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class UncachedHandler(QuietHandler):
    """Files that the browser must fetch again at every load, as on a first visit."""

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


@contextlib.contextmanager
def served(folder, handler=QuietHandler):
    """The address of folder, served as any static web host would."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(handler, directory=folder))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_port}/"
    finally:
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def chromium(touch=False):
    """Headless Chromium from PATH, with a profile of its own, that talks to nothing but the pages it is
    given; with touch, a touch screen's, whose pointer is a finger (DevTools' touch emulation)."""
    path = shutil.which("chromium")
    driver_path = shutil.which("chromedriver")
    if path is None or driver_path is None:
        raise SystemExit("page_browser: chromium and chromedriver must be on PATH")
    with tempfile.TemporaryDirectory() as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = path
        for argument in [
            "--headless",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            f"--user-data-dir={profile}",
            "--window-size=1000,800",
        ]:
            options.add_argument(argument)
        # Chromium's sandbox refuses to run as root; a user's never needs this.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        driver = webdriver.Chrome(service=Service(driver_path), options=options)
        try:
            if touch:
                driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                       {"enabled": True, "maxTouchPoints": 5})
            yield driver
        finally:
            driver.quit()


# Text dropped on the input line, where an engine's driver cannot paste it.
drop_script = """const data = new DataTransfer();
data.setData('text/plain', arguments[0]);
document.getElementById('input').dispatchEvent(
    new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));"""


def state(engine):
    """What the page's run is doing: running, waiting for input, or ended."""
    return engine.script("return document.querySelector('main').dataset.state")


def settle(engine, seconds=30):
    """Waits until the program waits for input or has ended, and gives which."""
    deadline = time.monotonic() + seconds
    while (now := state(engine)) not in ("waiting", "ended"):
        if time.monotonic() > deadline:
            raise SystemExit(f"page_browser: the page is still {now} after {seconds} seconds")
        time.sleep(0.02)
    return now


# What each engine's adapter below is given to run in the page: the body of a function, called with the
# arguments given, which may return a promise; its value comes back as JSON.
class SeleniumBrowser:
    """Chromium or WebKit driven by their WebDriver, with the page's input line where the keys go."""

    def __init__(self, name, driver, phone_width):
        self.name = name
        self.driver = driver
        # The narrowest screen that the engine can be given, or None when it cannot be made a phone's.
        self.phone_width = phone_width

    def version(self):
        return self.driver.capabilities["browserVersion"]

    def root_process(self):
        return self.driver.service.process.pid

    def open(self, address):
        self.driver.get(address)

    def script(self, body, *arguments):
        return self.driver.execute_script(body, *arguments)

    def type(self, text):
        from selenium.webdriver.common.keys import Keys

        self.driver.switch_to.active_element.send_keys(text.replace("\n", Keys.ENTER))

    def ctrl(self, key):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys

        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(Keys.CONTROL).perform()

    def click(self, element_id):
        from selenium.webdriver.common.by import By

        self.driver.find_element(By.ID, element_id).click()

    def tap(self, selector):
        """A finger's tap in the middle of the element, on a touch screen's page (chromium(touch=True))."""
        x, y = self.script("""const box = document.querySelector(arguments[0]).getBoundingClientRect();
                              return [box.left + box.width / 2, box.top + box.height / 2];""", selector)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def viewport(self, width, height):
        if self.name == "chromium":
            metrics = {"width": width, "height": height, "deviceScaleFactor": 3 if width < 500 else 1,
                       "mobile": width < 500}
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
        else:
            # The window's outer size, so that its inner width is the one asked for.
            inner, outer = self.script("return [innerWidth, outerWidth]")
            self.driver.set_window_size(width + outer - inner, height)

    def collect_garbage(self):
        """Has the engine collect all that the page no longer holds, if its driver can: says whether.
        WebKitGTK's cannot."""
        if self.name != "chromium":
            return False
        self.driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
        return True

    def screenshot(self, path):
        if not self.driver.save_screenshot(path):
            raise SystemExit(f"page_browser: no screenshot written to {path}")

    def paste(self, text):
        """Ctrl+V of text, through the clipboard where the engine's driver grants it, else a drop of it
        on the input line; says which."""
        if self.name == "chromium":
            self.driver.execute_cdp_cmd(
                "Browser.grantPermissions",
                {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]},
            )
            self.script("return navigator.clipboard.writeText(arguments[0])", text)
            self.ctrl("v")
            return "Ctrl+V"
        self.script(drop_script, text)
        return "a drop"


class FirefoxBrowser:
    """Firefox, driven through tests/web/firefox_driver.mjs."""

    name = "firefox"
    phone_width = 360

    def __init__(self, process):
        self.process = process

    def command(self, op, **fields):
        self.process.stdin.write(json.dumps(dict(fields, op=op)) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise SystemExit(f"page_browser: the Firefox driver ended at {op}")
        answer = json.loads(line)
        if "error" in answer:
            raise SystemExit(f"page_browser: Firefox, at {op}: {answer['error']}")
        return answer["value"]

    def version(self):
        return self.command("version")

    def root_process(self):
        return self.process.pid

    def open(self, address):
        self.command("open", address=address)

    def script(self, body, *arguments):
        return self.command("script", expression=f"(function () {{ {body} }}).apply(null, {json.dumps(arguments)})")

    def type(self, text):
        for piece in text.splitlines(keepends=True):
            line = piece.rstrip("\n")
            if line:
                self.command("type", text=line)
            if piece.endswith("\n"):
                self.command("press", key="Enter")

    def ctrl(self, key):
        self.command("ctrl", key=key)

    def click(self, element_id):
        self.command("click", id=element_id)

    def tap(self, selector):
        """A finger's tap on the element, on a touch screen's page (firefox(touch=True))."""
        self.command("tap", selector=selector)

    def viewport(self, width, height):
        self.command("viewport", width=width, height=height)

    def collect_garbage(self):
        """Has Firefox collect all that its pages no longer hold and give back what it can, as
        about:memory's «Minimize memory usage» does: says so."""
        self.command("minimize")
        return True

    def screenshot(self, path):
        self.command("screenshot", path=path)

    def paste(self, text):
        """A drop of text on the input line: a synthetic paste event's data is not read in Firefox."""
        self.script(drop_script, text)
        return "a drop"


@contextlib.contextmanager
def browser(name, touch=False):
    """The engine named: chromium, firefox or webkit, ready for a page; with touch, a touch screen's (not
    WebKitGTK, which has no such emulation)."""
    if name == "chromium":
        with chromium(touch) as driver:
            yield SeleniumBrowser(name, driver, 360)
    elif name == "firefox":
        with firefox(touch) as engine:
            yield engine
    elif name == "webkit" and touch:
        raise SystemExit("page_browser: WebKitGTK cannot be made a touch screen")
    elif name == "webkit":
        with webkit() as driver:
            yield SeleniumBrowser(name, driver, None)
    else:
        raise SystemExit(f"page_browser: no engine named {name} (chromium, firefox or webkit)")


@contextlib.contextmanager
def firefox(touch=False, window_on=None):
    """Firefox ESR from PATH, driven by puppeteer-core from the project's node_modules: headless, or with
    a window on the display opened on the address window_on; with touch, told that its pointer is a
    finger."""
    path = shutil.which("firefox-esr") or shutil.which("firefox")
    node = shutil.which("node")
    if path is None or node is None:
        raise SystemExit("page_browser: firefox-esr and node must be on PATH")
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox_driver.mjs")
    options = (["touch"] if touch else []) + (["--window", window_on] if window_on else [])
    process = subprocess.Popen([node, script, path] + options, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               text=True)
    try:
        yield FirefoxBrowser(process)
    finally:
        process.stdin.close()
        if process.wait(timeout=60) != 0:
            raise SystemExit(f"page_browser: the Firefox driver ended with status {process.returncode}")


@contextlib.contextmanager
def webkit():
    """WebKitGTK's MiniBrowser, driven by WebKitWebDriver; it has no headless mode, so it needs a display,
    such as xvfb-run's."""
    from selenium.webdriver import WebKitGTK
    from selenium.webdriver.webkitgtk.options import Options

    driver_path = shutil.which("WebKitWebDriver")
    browsers = [
        os.path.join(folder, "MiniBrowser")
        for folder in sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*"), reverse=True)
    ]
    path = next((candidate for candidate in browsers if os.access(candidate, os.X_OK)), None)
    if driver_path is None or path is None:
        raise SystemExit("page_browser: WebKitWebDriver must be on PATH and WebKitGTK's MiniBrowser installed")
    if not os.environ.get("DISPLAY"):
        raise SystemExit("page_browser: WebKit needs a display: run under xvfb-run")
    options = Options()
    options.binary_location = path
    options.add_argument("--automation")
    driver = WebKitGTK(executable_path=driver_path, options=options)
    try:
        driver.set_window_size(1000, 800)
        yield driver
    finally:
        driver.quit()
