// Loads the crowded-frame program (CrowdedFrames.cpp, built for the web) in the
// machine's Chromium, headless with software WebGL 2 as the browser test runs it, and
// prints each round's milliseconds per frame as the program reports them, with their
// min/median/max.
//
// Usage: node crowded.cjs BENCH_DIR MODULES_DIR WORK_DIR
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const chromium = require('../../tests/web/chromium.cjs');

const [benchDir, modulesDir, workDir] = process.argv.slice(2);
if (!benchDir || !modulesDir || !workDir) {
    console.error('usage: node crowded.cjs BENCH_DIR MODULES_DIR WORK_DIR');
    process.exit(2);
}
const TIMEOUT_MS = 300000;

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(path.join(workDir, 'profile'), {recursive: true});
    const server = await chromium.serve(path.resolve(benchDir));
    let browser = null;
    try {
        browser = await chromium.launch(modulesDir, path.join(workDir, 'profile'), {protocolTimeout: TIMEOUT_MS});
        const page = await browser.newPage();
        await page.setViewport({width: 1024, height: 768, deviceScaleFactor: 1});
        const rounds = [];
        let done;
        const finished = new Promise((resolve) => (done = resolve));
        page.on('console', (message) => {
            const text = message.text();
            const figure = /^crowded_frame_ms (\S+)$/.exec(text);
            if (figure) {
                rounds.push(Number(figure[1]));
                console.log(text);
            } else if (text === 'crowded_done') {
                done();
            }
        });
        page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
        await page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: 'load'});
        let timer;
        const late = new Promise((_, reject) => {
            timer = setTimeout(() => reject(new Error('the program did not finish')), TIMEOUT_MS);
        });
        await Promise.race([finished, late]).finally(() => clearTimeout(timer));
        const sorted = [...rounds].sort((a, b) => a - b);
        console.log(`browser crowded frame ms: min ${sorted[0]} median ${sorted[(sorted.length - 1) >> 1]} ` +
                    `max ${sorted[sorted.length - 1]} (${sorted.length} rounds)`);
    } finally {
        if (browser) {
            await chromium.close(browser);
        }
        await chromium.stopServing(server);
    }
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    process.exitCode = 1;
});
