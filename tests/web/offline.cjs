// The page's offline copy, in the machine's Chromium (headless, software WebGL 2), with
// the page served from a sub-path of the host: the first visit leaves its service worker
// active; with the browser offline and the server gone, a reload starts the game and
// shows the title. Then a file changes on the server (and the build's list with it): the
// first reload online still shows the old version whole while the new one is fetched,
// the second shows the new one, which plays.
//
// Usage: node offline.cjs WEB_DIR MODULES_DIR WORK_DIR
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const browsers = require('./browsers.cjs');
const {titleShown} = require('./screens.cjs');
const {Session} = require('./session.cjs');

const [webDir, modulesDir, workDir] = process.argv.slice(2);
if (!webDir || !modulesDir || !workDir) {
    console.error('usage: node offline.cjs WEB_DIR MODULES_DIR WORK_DIR');
    process.exit(2);
}
const SOURCE = path.resolve(__dirname, '..', '..');
const PREFIX = '/games/brindlewick/';

const session = new Session(workDir);
const waitFor = (...args) => session.waitFor(...args);

// What the service worker in site/sw.js names its copy.
function cacheName(site) {
    const version = /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'));
    if (!version) {
        throw new Error('sw.js names no cache');
    }
    return version[1];
}

// A changed page.js, and the list in sw.js made again as the build makes it.
function changeAFile(site) {
    fs.appendFileSync(path.join(site, 'page.js'), '\ndocument.documentElement.dataset.version = \'second\';\n');
    childProcess.execFileSync('cmake', [
        `-DDIR=${site}`, `-DTEMPLATE=${path.join(SOURCE, 'web', 'sw.js.in')}`,
        '-P', path.join(SOURCE, 'cmake', 'WebOfflineList.cmake'),
    ], {stdio: 'inherit'});
}

function pageVersion(page) {
    return page.evaluate(() => document.documentElement.dataset.version || 'first');
}

async function startToTitle(page, what) {
    await page.click('#start');
    await session.expect(page, what, titleShown, `the title (${what})`);
}

async function run(browser, site) {
    let server = await browsers.serve(site, {prefix: PREFIX});
    const port = server.address().port;
    const url = `http://127.0.0.1:${port}${PREFIX}`;
    session.log(`serving ${site} at ${url}`);
    try {
        const page = await browser.newPage();
        session.watch(page, url);
        await page.goto(url, {waitUntil: 'load'});
        const first = cacheName(site);
        await waitFor(page, 'the service worker active with its copy', async (name) => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration && registration.active && registration.active.state === 'activated' &&
                (await caches.keys()).includes(name);
        }, first);

        await page.setOfflineMode(true);
        await browsers.stopServing(server);
        server = null;
        await page.reload({waitUntil: 'load'});
        await startToTitle(page, 'offline');

        changeAFile(site);
        const second = cacheName(site);
        if (second === first) {
            throw new Error('a changed file left the offline copy\'s name as it was');
        }
        server = await browsers.serve(site, {prefix: PREFIX, port});
        await page.setOfflineMode(false);
        await page.reload({waitUntil: 'load'});
        const during = await pageVersion(page);
        if (during !== 'first') {
            throw new Error(`the first reload after the change showed the ${during} version, expected the first`);
        }
        await waitFor(page, 'the new copy in place of the old', async (name) => {
            const names = (await caches.keys()).filter((key) => key.startsWith('brindlewick-'));
            return names.length === 1 && names[0] === name;
        }, second);
        await page.reload({waitUntil: 'load'});
        const after = await pageVersion(page);
        if (after !== 'second') {
            throw new Error(`the second reload after the change showed the ${after} version, expected the second`);
        }
        await startToTitle(page, 'new-version');
        session.check();
    } finally {
        if (server) {
            await browsers.stopServing(server);
        }
    }
}

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(path.join(workDir, 'profile'), {recursive: true});
    const site = path.join(path.resolve(workDir), 'site');
    fs.cpSync(path.resolve(webDir), site, {recursive: true});
    let browser = null;
    try {
        browser = await browsers.launch(modulesDir, path.join(workDir, 'profile'));
        await run(browser, site);
    } finally {
        if (browser) {
            await browsers.close(browser);
        }
    }
    console.log('PASS: served from a sub-path, the page plays offline from its copy; a changed file is ' +
                'taken on the second reload, never mixed with the old files');
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    console.error(`Screenshots are in ${workDir}`);
    process.exitCode = 1;
});
