// Loads a benchmark program built for the web (CrowdedFrames.cpp, or another) in
// the machine's Chromium, headless with software WebGL 2 as the browser test runs it,
// and prints the figures it reports ("<name> <value>" lines) as they come, then each
// name's min/median/max. The program's "<something>_done" line ends the run.
//
// Usage: node program.cjs BENCH_DIR MODULES_DIR WORK_DIR [PROGRAM]
//   PROGRAM  the program's name, brindlewick_crowded by default
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const browsers = require('../../tests/web/browsers.cjs');

const [benchDir, modulesDir, workDir, program = 'brindlewick_crowded'] = process.argv.slice(2);
if (!benchDir || !modulesDir || !workDir) {
    console.error('usage: node program.cjs BENCH_DIR MODULES_DIR WORK_DIR [PROGRAM]');
    process.exit(2);
}
const TIMEOUT_MS = 300000;

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(path.join(workDir, 'profile'), {recursive: true});
    const server = await browsers.serve(path.resolve(benchDir));
    let browser = null;
    try {
        browser = await browsers.launch(modulesDir, path.join(workDir, 'profile'), {protocolTimeout: TIMEOUT_MS});
        const page = await browser.newPage();
        await page.setViewport({width: 1024, height: 768, deviceScaleFactor: 1});
        const figures = new Map();
        let done;
        const finished = new Promise((resolve) => (done = resolve));
        page.on('console', (message) => {
            const text = message.text();
            const figure = /^(\w+) (-?[\d.]+)$/.exec(text);
            if (figure) {
                figures.set(figure[1], [...(figures.get(figure[1]) || []), Number(figure[2])]);
            }
            if (/^\w+_done$/.test(text)) {
                done();
            } else {
                console.log(text);
            }
        });
        page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
        await page.goto(`http://127.0.0.1:${server.address().port}/?program=${program}`, {waitUntil: 'load'});
        let timer;
        const late = new Promise((_, reject) => {
            timer = setTimeout(() => reject(new Error('the program did not finish')), TIMEOUT_MS);
        });
        await Promise.race([finished, late]).finally(() => clearTimeout(timer));
        for (const [name, values] of figures) {
            const sorted = [...values].sort((a, b) => a - b);
            console.log(`${name}: min ${sorted[0]} median ${sorted[(sorted.length - 1) >> 1]} ` +
                        `max ${sorted[sorted.length - 1]} (${sorted.length} values)`);
        }
    } finally {
        if (browser) {
            await browsers.close(browser);
        }
        await browsers.stopServing(server);
    }
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    process.exitCode = 1;
});
