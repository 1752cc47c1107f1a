# SPDX-License-Identifier: MIT
# A folder served over HTTP on this machine and headless Chromium driven by chromium-driver: what the
# browser test and the benchmark of the web page share.

import contextlib
import functools
import http.server
import os
import shutil
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


@contextlib.contextmanager
def served(folder):
    """The address of folder, served as any static web host would."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder)
    )
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_port}/"
    finally:
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def chromium():
    """Headless Chromium from PATH, with a profile of its own, that talks to nothing but the pages it is
    given."""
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
            yield driver
        finally:
            driver.quit()
