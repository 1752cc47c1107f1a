// SPDX-License-Identifier: MIT
// Firefox over WebDriver BiDi, for the web page's test, benchmark and screen reader check, which are in
// Python: each line on standard input is a command in JSON, {"op": ..., ...}, and each line on standard
// output its answer, {"value": ...} or {"error": "..."}. Headless; or for a screen reader, with a window
// on the display that opens on the address given, as a player's command line opens it, so that the page
// has the focus where a page opened later would leave it in the address bar.
// Usage: node tests/web/firefox_driver.mjs FIREFOX [touch] [--window ADDRESS]
// With touch, the page is told that its pointer is a finger, as on a phone.
import {createInterface} from 'node:readline';
import {mkdtemp, readdir, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

const [firefox, ...options] = process.argv.slice(2);
const window_at = options.indexOf('--window');
const address = window_at >= 0 ? options[window_at + 1] : null;
// A coarse pointer that cannot hover.
const touch = options.includes('touch') ?
    {'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1} :
    {};
const profile = await mkdtemp(join(tmpdir(), 'firefox-profile-'));
// Where Firefox writes the memory reports that tell when it has minimized its memory.
const reports = await mkdtemp(join(tmpdir(), 'firefox-reports-'));
const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefox,
    headless: address === null,
    args: address === null ? [] : [address],
    userDataDir: profile,
    env: {...process.env, TMPDIR: reports},
    defaultViewport: {width: 1000, height: 800},
    // Nothing but the pages that it is given: no updates, reports or studies from the network.
    extraPrefsFirefox: {
        'app.update.enabled': false,
        'datareporting.policy.dataSubmissionEnabled': false,
        'network.captive-portal-service.enabled': false,
        'network.connectivity-service.enabled': false,
        ...touch,
    },
});
const page = (await browser.pages())[0] ?? await browser.newPage();

const operations = {
    open: ({address}) => page.goto(address).then(() => null),
    script: ({expression}) => page.evaluate(expression),
    type: ({text}) => page.keyboard.type(text),
    press: ({key}) => page.keyboard.press(key),
    async ctrl({key})
    {
        await page.keyboard.down('Control');
        await page.keyboard.press(key);
        await page.keyboard.up('Control');
    },
    click: ({id}) => page.click(`#${id}`),
    tap: ({selector}) => page.tap(selector),
    viewport: ({width, height}) => page.setViewport({width, height}),
    screenshot: ({path}) => page.screenshot({path}).then(() => null),
    version: () => browser.version(),
    minimize,
};

// Firefox minimizes its memory in every process on the signal SIGRTMIN + 1, as about:memory's button
// does, which no driver may open, and then writes a memory report, whose name tells that it is done.
const minimize_signal = 35;
async function minimize()
{
    const before = new Set(await readdir(reports));
    process.kill(browser.process().pid, minimize_signal);
    for (let waited = 0; waited < 60000; waited += 100) {
        await new Promise(resolve => setTimeout(resolve, 100));
        const written = (await readdir(reports)).filter(name => !before.has(name) && /^unified-memory-report-.*\.json\.gz$/.test(name));
        if (written.length > 0) {
            await Promise.all(written.map(name => rm(join(reports, name))));
            return null;
        }
    }
    throw new Error('Firefox wrote no memory report within 60 s of the signal to minimize its memory');
}

let answering = Promise.resolve();
for await (const line of createInterface({input: process.stdin})) {
    const command = JSON.parse(line);
    answering = answering.then(async () => {
        let answer = null;
        try {
            answer = {value: (await operations[command.op](command)) ?? null};
        } catch (error) {
            answer = {error: String(error)};
        }
        process.stdout.write(JSON.stringify(answer) + '\n');
    });
}
await answering;
await browser.close();
await rm(profile, {recursive: true, force: true});
await rm(reports, {recursive: true, force: true});
