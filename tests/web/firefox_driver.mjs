// SPDX-License-Identifier: MIT
// Firefox over WebDriver BiDi, for the web page's test, benchmark and screen reader check, which are in
// Python: each line on standard input is a command in JSON, {"op": ..., ...}, and each line on standard
// output its answer, {"value": ...} or {"error": "..."}. Headless; or for a screen reader, with a window
// on the display that opens on the address given, as a player's command line opens it, so that the page
// has the focus where a page opened later would leave it in the address bar.
// Usage: node tests/web/firefox_driver.mjs FIREFOX [--window ADDRESS]
import {createInterface} from 'node:readline';
import {mkdtemp, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

const [firefox, mode, address] = process.argv.slice(2);
const profile = await mkdtemp(join(tmpdir(), 'firefox-profile-'));
const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefox,
    headless: mode !== '--window',
    args: mode === '--window' ? [address] : [],
    userDataDir: profile,
    defaultViewport: {width: 1000, height: 800},
    // Nothing but the pages that it is given: no updates, reports or studies from the network.
    extraPrefsFirefox: {
        'app.update.enabled': false,
        'datareporting.policy.dataSubmissionEnabled': false,
        'network.captive-portal-service.enabled': false,
        'network.connectivity-service.enabled': false,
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
    viewport: ({width, height}) => page.setViewport({width, height}),
    screenshot: ({path}) => page.screenshot({path}).then(() => null),
    version: () => browser.version(),
};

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
