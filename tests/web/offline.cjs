// The page's offline copy, in the machine's Chromium (headless, software WebGL 2), with
// the page served from sub-folders of one site:
// - the first visit leaves its service worker active; a second build in another folder
//   of the same site makes its own copy and leaves the first's alone, so with the
//   browser offline and the server gone, a reload of the first starts the game and
//   shows the title;
// - a file changes on the server (and the build's list with it): the first reload
//   online still shows the old version whole while the new one is fetched, the second
//   shows the new one, which plays;
// - two tabs open while a newer version is made: one started making it, the other
//   opened while it was being made; both say they have their files, and the newer
//   version takes over with both still open;
// - one tab says so, the browser stops the worker, a tab that was still loading says so:
//   the worker, started again, still knows of the first, and the newer version takes
//   over;
// - a build whose copy cannot be made (a file on the server is not the one its list
//   names) says so on the page, and plays on.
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
const PREFIX = '/games/';
const FIRST = 'brindlewick';
const SECOND = 'brindlewick-beta';
const BROKEN = 'brindlewick-broken';

const session = new Session(workDir);
const waitFor = (...args) => session.waitFor(...args);

// The version sw.js in folder lists.
function version(folder) {
    const found = /const VERSION = '([^']+)'/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'));
    if (!found) {
        throw new Error(`${folder}/sw.js names no version`);
    }
    return found[1];
}

// The list in sw.js made again, as the build makes it.
function listAgain(folder) {
    childProcess.execFileSync('cmake', [
        `-DDIR=${folder}`, `-DTEMPLATE=${path.join(SOURCE, 'web', 'sw.js.in')}`,
        '-P', path.join(SOURCE, 'cmake', 'WebOfflineList.cmake'),
    ], {stdio: 'inherit'});
}

// A changed page.js, named (as the page shows it) for the version it makes.
function changeAFile(folder, name) {
    fs.appendFileSync(path.join(folder, 'page.js'), `\ndocument.documentElement.dataset.version = '${name}';\n`);
    listAgain(folder);
}

function pageVersion(page) {
    return page.evaluate(() => document.documentElement.dataset.version || 'first');
}

async function startToTitle(page, what) {
    await page.click('#start');
    await session.expect(page, what, titleShown, `the title (${what})`);
}

// In the page: the copies kept for its own folder, by version.
async function copiesHere() {
    const scope = (await navigator.serviceWorker.getRegistration()).scope;
    return (await caches.keys()).filter((name) => name.includes(scope) && !name.endsWith(' pages'))
        .map((name) => name.split(' ').pop());
}

// Only the copy of this version, active.
function waitForOnly(page, versionName, what) {
    return waitFor(page, what, async (wanted) => {
        const registration = await navigator.serviceWorker.getRegistration();
        if (!registration || !registration.active || registration.active.state !== 'activated') {
            return false;
        }
        const scope = registration.scope;
        const names = (await caches.keys()).filter((name) => name.includes(scope) && !name.endsWith(' pages'));
        return names.length === 1 && names[0].endsWith(' ' + wanted);
    }, versionName);
}

async function open(browser, url, folderUrl) {
    const page = await browser.newPage();
    session.watch(page, folderUrl || url);
    await page.goto(url, {waitUntil: 'load'});
    return page;
}

// A request for one file held until released: lets a test open a page while a newer
// version is still being copied.
class Gate {
    constructor(name) {
        this.name = name;
        this.armed = false;
        this.held = false;
        this.opened = new Promise((resolve) => {
            this.release = resolve;
        });
    }

    hold(name) {
        if (!this.armed || name !== this.name) {
            return null;
        }
        this.held = true;
        return this.opened;
    }
}

async function firstVisits(browser, site, server) {
    const base = `http://127.0.0.1:${server.address().port}${PREFIX}`;
    const first = path.join(site, FIRST);
    const page = await open(browser, `${base}${FIRST}/`);
    await waitForOnly(page, version(first), 'the service worker active with its copy');
    // Another build of the game, in another folder: its copy stands beside the first's.
    const other = await open(browser, `${base}${SECOND}/`);
    await waitForOnly(other, version(path.join(site, SECOND)), 'the second folder\'s copy');
    await other.close();
    const kept = await page.evaluate(copiesHere);
    if (!kept.includes(version(first))) {
        throw new Error(`the second folder's copy took the first's away: the first's folder keeps ${kept}`);
    }
    session.log('seen: two folders of one site keep a copy each');
    return page;
}

async function twoTabs(browser, base, first, gate) {
    const url = `${base}${FIRST}/`;
    const one = await open(browser, url);
    await waitFor(one, 'the first tab started', () => !document.getElementById('prompt').hidden);
    // A newer version, held while it is being copied: the first tab starts it, the
    // second opens meanwhile.
    changeAFile(first, 'third');
    gate.armed = true;
    await one.reload({waitUntil: 'load'});
    const end = Date.now() + 60000;
    while (!gate.held) {
        if (Date.now() > end) {
            throw new Error('the newer version was never asked for');
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const two = await open(browser, url);
    await waitFor(two, 'the second tab started while the newer version is being copied', async () =>
        !document.getElementById('prompt').hidden &&
        (await navigator.serviceWorker.getRegistration()).installing !== null);
    gate.release();
    await waitForOnly(one, version(first), 'the newer version taking over, both tabs open');

    await two.close();

    // Another: a third tab, still loading, says nothing yet; the first tab says so; the
    // browser stops the worker; then the third says so.
    const late = await browser.newPage();
    session.watch(late, url);
    await late.evaluateOnNewDocument(holdRegister);
    await late.goto(url, {waitUntil: 'load'});
    await waitFor(late, 'a third tab, its word held back', () => window.testRegisterHeld === true);
    changeAFile(first, 'fourth');
    await one.reload({waitUntil: 'load'});
    await waitFor(one, 'the fourth version made, and the first tab\'s word kept', async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const pages = (await caches.keys())
            .filter((name) => name.includes(registration.scope) && name.endsWith(' pages'));
        return registration.waiting !== null && pages.length === 1 &&
            (await (await caches.open(pages[0])).keys()).length >= 1;
    });
    const client = await one.createCDPSession();
    await client.send('ServiceWorker.enable');
    await client.send('ServiceWorker.stopAllWorkers');
    await client.detach();
    session.log('the workers stopped');
    await late.evaluate(() => window.testRegisterGo());
    await waitForOnly(one, version(first), 'the fourth version taking over after the worker was stopped');
    if (await pageVersion(one) !== 'third' || await pageVersion(late) !== 'third') {
        throw new Error('a tab changed version while it was open');
    }
    await one.close();
    await late.close();
}

// In a page, before its scripts: its service worker's registration waits for the test.
function holdRegister() {
    const register = ServiceWorkerContainer.prototype.register;
    let go = null;
    const held = new Promise((resolve) => {
        go = resolve;
    });
    window.testRegisterGo = go;
    ServiceWorkerContainer.prototype.register = function (...args) {
        window.testRegisterHeld = true;
        return held.then(() => register.apply(this, args));
    };
}

async function brokenCopy(browser, base) {
    const page = await open(browser, `${base}${BROKEN}/`);
    await waitFor(page, 'the page saying it will not play offline', () => {
        const note = document.getElementById('offline-note');
        return note !== null && getComputedStyle(note).visibility === 'visible' &&
            note.getBoundingClientRect().width > 0 && /will not play offline/.test(note.textContent);
    });
    // It hides none of the keys listed under the game.
    const covered = await page.evaluate(() => {
        const note = document.getElementById('offline-note').getBoundingClientRect();
        return [...document.querySelectorAll('#controls li:not(#offline-note)')].filter((key) => {
            const box = key.getBoundingClientRect();
            return box.left < note.right && note.left < box.right && box.top < note.bottom && note.top < box.bottom;
        }).map((key) => key.textContent);
    });
    if (covered.length > 0) {
        throw new Error(`the note that the game will not play offline covers the keys ${covered.join(', ')}`);
    }
    await startToTitle(page, 'broken-copy');
    await page.screenshot({path: path.join(workDir, 'no-offline-copy.png')});
    await page.close();
}

async function run(browser, site) {
    const gate = new Gate(path.join(FIRST, 'page.js'));
    // A file of the broken folder's list that is not what the server sends.
    const alter = (name, bytes) =>
        (name === path.join(BROKEN, 'icon-192.png') ? Buffer.concat([bytes, Buffer.from([0])]) : bytes);
    const options = {prefix: PREFIX, alter, hold: (name) => gate.hold(name)};
    let server = await browsers.serve(site, options);
    const port = server.address().port;
    const base = `http://127.0.0.1:${port}${PREFIX}`;
    const first = path.join(site, FIRST);
    session.log(`serving ${site} at ${base}`);
    try {
        const page = await firstVisits(browser, site, server);
        await page.setOfflineMode(true);
        await browsers.stopServing(server);
        server = null;
        await page.reload({waitUntil: 'load'});
        await startToTitle(page, 'offline');

        const before = version(first);
        changeAFile(first, 'second');
        if (version(first) === before) {
            throw new Error('a changed file left the offline copy\'s version as it was');
        }
        server = await browsers.serve(site, {...options, port});
        await page.setOfflineMode(false);
        await page.reload({waitUntil: 'load'});
        const during = await pageVersion(page);
        if (during !== 'first') {
            throw new Error(`the first reload after the change showed the ${during} version, expected the first`);
        }
        await waitForOnly(page, version(first), 'the new copy in place of the old');
        await page.reload({waitUntil: 'load'});
        const after = await pageVersion(page);
        if (after !== 'second') {
            throw new Error(`the second reload after the change showed the ${after} version, expected the second`);
        }
        await startToTitle(page, 'new-version');
        await page.close();

        await twoTabs(browser, base, first, gate);
        await brokenCopy(browser, base);
        session.check();
    } finally {
        gate.release();
        if (server) {
            await browsers.stopServing(server);
        }
    }
}

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(path.join(workDir, 'profile'), {recursive: true});
    const site = path.join(path.resolve(workDir), 'site');
    for (const folder of [FIRST, SECOND, BROKEN]) {
        fs.cpSync(path.resolve(webDir), path.join(site, folder), {recursive: true});
    }
    changeAFile(path.join(site, SECOND), 'beta');
    let browser = null;
    try {
        browser = await browsers.launch(modulesDir, path.join(workDir, 'profile'));
        await run(browser, site);
    } finally {
        if (browser) {
            await browsers.close(browser);
        }
    }
    console.log('PASS: served from sub-folders, two builds of one site keep their copies apart; the page plays ' +
                'offline from its copy; a changed file is taken on the second reload, never mixed with the old ' +
                'files; a tab opened while a newer version is copied, and a worker stopped between two tabs\' ' +
                'word, still let the newer version take over; a copy that cannot be made is told on the page');
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    console.error(`Screenshots are in ${workDir}`);
    process.exitCode = 1;
});
