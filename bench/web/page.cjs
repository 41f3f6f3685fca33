// Figures of the page as a player meets it, in rounds; each round loads the page afresh
// (a new profile) in three browsers one after the other: Chromium, Firefox, and Chromium
// with its CPU slowed four times (a phone-class CPU). In each: the time from the start of
// loading to the title (the start overlay is clicked at once, so the time is the page's
// own), then the frames per second in play and the longest frame (the gap between
// animation frames) over PLAY_FRAMES frames of steering and firing, and how long the
// game's own side of a frame took (median and longest), which a slow CPU shows first. Chromium's rounds
// also count the bytes the server sent on the first visit (until the offline copy is
// made) and on a later one, raw and as gzip would send them.
//
// Speed comes as min/median/max over the rounds and as ratios within each round
// (Firefox and the slowed Chromium against Chromium), since the machine is shared.
//
// With NETWORK=1, a phone's first visit instead: Chromium with its CPU slowed four times
// on Chromium's own network presets, Fast 4G (9 Mbps, 60 ms) and Slow 4G (1.6 Mbps,
// 150 ms), a fresh profile each round, the start overlay pressed at once (one press and
// release where it shows, as a finger gives it). Each gives the
// bytes received before the game is running (its first frame: the splash shows and takes
// keys), the first contentful paint (the page's own loading picture), the game running,
// the title, an eager player's Space on it to the instructions (Space again the moment
// they show) and the level, and, once per round, the largest file the server sent, the whole first visit
// (until the offline copy is made) and a later visit.
//
// Usage: node page.cjs WEB_DIR MODULES_DIR WORK_DIR [ROUNDS]; Firefox needs $DISPLAY
// (page.sh gives it an Xvfb).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const browsers = require('../../tests/web/browsers.cjs');
const {titleShown, instructionsShown, levelWithFullHealth} = require('../../tests/web/screens.cjs');
const {Session, frames} = require('../../tests/web/session.cjs');
const {NETWORKS, openPhonePage, pressStart, startPressedOnIt} = require('./phone.cjs');

const [webDir, modulesDir, workDir, roundsText = '3'] = process.argv.slice(2);
if (!webDir || !modulesDir || !workDir) {
    console.error('usage: node page.cjs WEB_DIR MODULES_DIR WORK_DIR [ROUNDS]');
    process.exit(2);
}
const ROUNDS = Number(roundsText);
const PLAY_FRAMES = Number(process.env.PLAY_FRAMES || 600);
const session = new Session(workDir);
// The space bar, by the name both browsers' drivers know it by.
const SPACE = ' ';

const ENGINES = [
    {name: 'chromium', launch: browsers.launch, slowdown: 1},
    {name: 'firefox', launch: browsers.launchFirefox, slowdown: 1},
    {name: 'chromium-cpu4x', launch: browsers.launch, slowdown: 4},
];

// Bytes of the bodies the server sent (a "not modified" sends none), raw and gzipped.
function transfer(sent, root) {
    let raw = 0;
    let gzip = 0;
    for (const answer of sent) {
        if (answer.status === 200) {
            raw += answer.bytes;
            gzip += zlib.gzipSync(fs.readFileSync(path.join(root, answer.name))).length;
        }
    }
    return {raw, gzip};
}

// The gaps between animation frames while the page plays, from the page's clock, and
// how long the game's side of each frame took (its pass and its loading slice).
function recordFrames() {
    window.frameGaps = [];
    window.framePasses = [];
    let last = null;
    const tick = (now) => {
        if (last !== null) {
            window.frameGaps.push(now - last);
        }
        last = now;
        requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    document.addEventListener('DOMContentLoaded', () => {
        window.Module.onFramePass = (start, pass, spare) => window.framePasses.push(pass + spare);
    });
}

async function loadToTitle(page, url) {
    await page.goto(url, {waitUntil: 'load'});
    await page.click('#start');
    await session.expect(page, 'title', titleShown, 'the title');
    return page.evaluate(() => performance.now());
}

// Into a level, then PLAY_FRAMES frames of steering both ways and firing.
async function playFigures(page) {
    await page.keyboard.press(SPACE);
    await session.expect(page, 'instructions', instructionsShown, 'the instructions');
    await page.keyboard.press(SPACE);
    await session.expect(page, 'level', levelWithFullHealth, 'the level');
    const from = await page.evaluate(() => [window.frameGaps.length, window.framePasses.length]);
    await page.keyboard.down('z');
    for (let done = 0; done < PLAY_FRAMES; done += 60) {
        const key = (done / 60) % 2 === 0 ? 'ArrowLeft' : 'ArrowRight';
        await page.keyboard.down(key);
        await frames(page, 60);
        await page.keyboard.up(key);
    }
    await page.keyboard.up('z');
    const [gaps, passes] = await page.evaluate(([gapsFrom, passesFrom]) =>
        [window.frameGaps.slice(gapsFrom), window.framePasses.slice(passesFrom)], from);
    const total = gaps.reduce((sum, gap) => sum + gap, 0);
    passes.sort((a, b) => a - b);
    return {fps: 1000 * gaps.length / total, longest: Math.max(...gaps),
            gamePassMedian: passes[passes.length >> 1], gamePassLongest: passes[passes.length - 1]};
}

async function measure(engine, round, root) {
    const profile = path.join(workDir, `profile-${engine.name}-${round}`);
    fs.mkdirSync(profile, {recursive: true});
    const server = await browsers.serve(root);
    const url = `http://127.0.0.1:${server.address().port}/`;
    let browser = null;
    try {
        browser = await engine.launch(modulesDir, profile, {protocolTimeout: 300000});
        const page = await browser.newPage();
        await page.setViewport({width: 1024, height: 900, deviceScaleFactor: 1});
        if (engine.slowdown !== 1) {
            const client = await page.createCDPSession();
            await client.send('Emulation.setCPUThrottlingRate', {rate: engine.slowdown});
        }
        await page.evaluateOnNewDocument(recordFrames);
        const figures = {titleMs: await loadToTitle(page, url)};
        Object.assign(figures, await playFigures(page));
        if (engine.name === 'chromium') {
            await session.waitFor(page, 'the offline copy', async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                return registration && registration.active && registration.active.state === 'activated';
            });
            figures.first = transfer(server.sent.splice(0), root);
            await loadToTitle(page, url);
            figures.later = transfer(server.sent.splice(0), root);
        }
        return figures;
    } finally {
        if (browser) {
            await browsers.close(browser);
        }
        await browsers.stopServing(server);
    }
}

// The moment of the game's first frame, on the page's clock, told to the bench at once;
// and how long the game waited for files after it (a page that brings them in as it plays).
function recordFirstFrame() {
    window.waitedMs = 0;
    document.addEventListener('DOMContentLoaded', () => {
        const arrives = window.Module.fileArrives;
        window.Module.fileArrives = (file) => {
            const since = performance.now();
            return arrives(file).then(() => {
                window.waitedMs += performance.now() - since;
            });
        };
        window.Module.onFramePass = () => {
            if (window.firstFrameMs === undefined) {
                window.firstFrameMs = performance.now();
                window.brindlewickRunning();
            }
        };
    });
}

async function measureNetwork(network, round, root) {
    const profile = path.join(workDir, `profile-${network.name}-${round}`);
    fs.mkdirSync(profile, {recursive: true});
    const server = await browsers.serve(root);
    const url = `http://127.0.0.1:${server.address().port}/`;
    let browser = null;
    try {
        browser = await browsers.launch(modulesDir, profile, {protocolTimeout: 300000});
        const {page, client} = await openPhonePage(browser, network);
        // Bytes off the network by request (a read from the browser's cache counts none):
        // what has come of each so far, and each finished one's whole.
        const coming = new Map();
        const finished = new Map();
        client.on('Network.dataReceived', (event) => {
            coming.set(event.requestId, (coming.get(event.requestId) || 0) + event.encodedDataLength);
        });
        client.on('Network.loadingFinished', (event) => {
            finished.set(event.requestId, Math.max(event.encodedDataLength, coming.get(event.requestId) || 0));
        });
        const received = () => {
            let sum = 0;
            for (const [id, bytes] of coming) {
                sum += finished.has(id) ? 0 : bytes;
            }
            for (const bytes of finished.values()) {
                sum += bytes;
            }
            return sum;
        };
        let beforeRunning = null;
        await page.exposeFunction('brindlewickRunning', () => {
            beforeRunning = received();
        });
        await page.evaluateOnNewDocument(recordFirstFrame);
        await page.goto(url, {waitUntil: 'domcontentloaded'});
        await pressStart(page);
        await session.waitFor(page, 'the game running', () => window.firstFrameMs !== undefined);
        await startPressedOnIt(page);
        await session.expect(page, `title-${network.name}`, titleShown, 'the title');
        const [titleMs, waitedBeforeTitle] = await page.evaluate(() => [performance.now(), window.waitedMs]);
        // An eager player: Space as soon as the title shows, and again on the instructions.
        await page.keyboard.press(' ');
        await session.expect(page, `instructions-${network.name}`, instructionsShown, 'the instructions');
        const instructionsMs = await page.evaluate(() => performance.now());
        await page.keyboard.press(' ');
        await session.expect(page, `level-${network.name}`, levelWithFullHealth, 'the level');
        const levelMs = await page.evaluate(() => performance.now());
        const figures = await page.evaluate(() => ({
            fcpMs: performance.getEntriesByName('first-contentful-paint')[0].startTime,
            runningMs: window.firstFrameMs,
            // Where the page marks them: the program ready, start-up's files in, the game started.
            marks: Object.fromEntries(performance.getEntriesByType('mark')
                .filter((mark) => mark.name.startsWith('brindlewick-'))
                .map((mark) => [mark.name.slice('brindlewick-'.length), Math.round(mark.startTime)])),
        }));
        figures.titleMs = titleMs;
        figures.waitedMs = Math.round(waitedBeforeTitle);
        figures.instructionsMs = instructionsMs;
        figures.levelMs = levelMs;
        figures.bytesBeforeRunning = beforeRunning;
        await session.waitFor(page, 'the offline copy', async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration && registration.active && registration.active.state === 'activated';
        });
        const first = server.sent.splice(0).filter((answer) => answer.status === 200);
        figures.largestFile = Math.max(...first.map((answer) => answer.bytes));
        figures.firstVisit = first.reduce((sum, answer) => sum + answer.bytes, 0);
        await page.goto(url, {waitUntil: 'load'});
        await pressStart(page);
        await session.waitFor(page, 'the game running again', () => window.firstFrameMs !== undefined);
        figures.laterVisit = transfer(server.sent.splice(0), root).raw;
        return figures;
    } finally {
        if (browser) {
            await browsers.close(browser);
        }
        await browsers.stopServing(server);
    }
}

// ROUNDS rounds in a fresh work folder, each measuring every kind (a browser or a
// network) once in turn: [{kind's name: its figures}], each printed as it comes.
async function measureRounds(kinds, measureOne) {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(workDir, {recursive: true});
    const root = path.resolve(webDir);
    const rounds = [];
    for (let round = 1; round <= ROUNDS; ++round) {
        const figures = {};
        for (const kind of kinds) {
            figures[kind.name] = await measureOne(kind, round, root);
            console.log(`round ${round} ${kind.name}: ${JSON.stringify(figures[kind.name])}`);
        }
        rounds.push(figures);
    }
    return rounds;
}

async function mainNetwork() {
    const rounds = await measureRounds(NETWORKS, measureNetwork);
    const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
    for (const network of NETWORKS) {
        const mine = rounds.map((round) => round[network.name]);
        const seconds = (key) => spread(mine.map((f) => f[key] / 1000), 2);
        console.log(`${network.name}, CPU 4x: first contentful paint s ${seconds('fcpMs')}; ` +
                    `game running s ${seconds('runningMs')}; title s ${seconds('titleMs')}; ` +
                    `title after running s ${spread(mine.map((f) => (f.titleMs - f.runningMs) / 1000), 2)} ` +
                    `(of which the game waited for files s ${spread(mine.map((f) => f.waitedMs / 1000), 2)}); ` +
                    `an eager player's Space on the title to the instructions s ` +
                    `${spread(mine.map((f) => (f.instructionsMs - f.titleMs) / 1000), 2)}, the level at s ` +
                    `${seconds('levelMs')}; ` +
                    `MB received before running ${spread(mine.map((f) => f.bytesBeforeRunning / 1e6), 2)}`);
    }
    const all = rounds.flatMap((round) => Object.values(round));
    console.log(`largest file ${mb(Math.max(...all.map((f) => f.largestFile)))}; ` +
                `whole first visit ${spread(all.map((f) => f.firstVisit / 1e6), 2)} MB; ` +
                `later visit ${spread(all.map((f) => f.laterVisit), 0)} bytes`);
}

function spread(values, digits = 1) {
    const sorted = [...values].sort((a, b) => a - b);
    const show = (value) => value.toFixed(digits);
    return `min ${show(sorted[0])} median ${show(sorted[(sorted.length - 1) >> 1])} max ${show(sorted[sorted.length - 1])}`;
}

async function main() {
    const rounds = await measureRounds(ENGINES, measure);
    const base = rounds.map((round) => round.chromium);
    const kib = (bytes) => (bytes / 1024).toFixed(1) + ' KiB';
    console.log(`transfer, first visit: ${kib(base[0].first.raw)} raw, ${kib(base[0].first.gzip)} gzipped`);
    console.log(`transfer, later visit: ${kib(base[0].later.raw)} raw, ${kib(base[0].later.gzip)} gzipped`);
    for (const engine of ENGINES) {
        const mine = rounds.map((round) => round[engine.name]);
        console.log(`${engine.name}: load to title ms ${spread(mine.map((f) => f.titleMs), 0)}; ` +
                    `fps in play ${spread(mine.map((f) => f.fps))}; ` +
                    `longest frame ms ${spread(mine.map((f) => f.longest))}; ` +
                    `the game's side of a frame, median ms ${spread(mine.map((f) => f.gamePassMedian))}, ` +
                    `longest ms ${spread(mine.map((f) => f.gamePassLongest))}`);
        if (engine.name !== 'chromium') {
            const ratio = (key) => spread(mine.map((f, i) => f[key] / base[i][key]), 2);
            console.log(`  against chromium in the same round: load to title x ${ratio('titleMs')}; ` +
                        `fps x ${ratio('fps')}; longest frame x ${ratio('longest')}; ` +
                        `longest game side x ${ratio('gamePassLongest')}`);
        }
    }
}

(process.env.NETWORK === '1' ? mainNetwork : main)().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    process.exitCode = 1;
});
