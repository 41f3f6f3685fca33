// The first visit's download, in the machine's Chromium (headless, software WebGL 2):
// - every file start-up and the splash load is in the game's file system before the
//   splash's first frame, and the game has started from them (no error, the splash shows);
// - a screen whose file is late waits for it with the page's progress showing: the title's
//   picture is held back by the test, Space on the splash leaves the splash standing under
//   the progress, and once the file is let through the title follows by itself;
// - Space on the title waits for the instructions' own picture, not for the files after
//   it: the instructions show while a level's music is still held back;
// - a connection lost on the first visit (a picture, start-up's pack of small files and
//   the program cut short, one request dropped) says so and offers to try again; nothing
//   of a cut file is used; trying again starts the game, and the offline copy then made
//   holds every file whole (each matches its hash);
// - a file the host answers with 404 is named as missing, with no retry offered or made;
// - on a static host, a damaged answer the browser keeps does not stick: Try again asks
//   the server itself, a second damaged answer is told as such, and the third try plays;
// - scripts a host sends as text (with nosniff) cannot run: the page says so;
// - keys pressed during a wait go where a slow read's go on a desktop: Space then Esc
//   while the title waits for the instructions' picture shows the instructions, and on
//   the splash the title, never the end of the game; a skip during the wait stops the
//   jingle at once;
// - a host that sends .gz names and whole gzipped files as gzip-encoded (the browser
//   unpacks them on the way): the game starts and plays on to the title, and its offline
//   copy is made;
// - a new build published while a first visit loads: copied over the old, the first
//   visit plays on with its own files; in place of the old, the page says a new version
//   is out; the next load is the new build's whole;
// - the licences of what the page carries open from beside the key list, and on a touch
//   screen from the start screen, without starting the game; the offline copy has them.
//
// Usage: node loading.cjs WEB_DIR MODULES_DIR WORK_DIR
'use strict';

const childProcess = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const browsers = require('./browsers.cjs');
const {SPLASH_SCALE, instructionsShown, titleShown, splashShown} = require('./screens.cjs');
const {Session, frames} = require('./session.cjs');

const [webDir, modulesDir, workDir] = process.argv.slice(2);
if (!webDir || !modulesDir || !workDir) {
    console.error('usage: node loading.cjs WEB_DIR MODULES_DIR WORK_DIR');
    process.exit(2);
}
const session = new Session(workDir);
const SPACE = ' ';
const SOURCE = path.resolve(__dirname, '..', '..');

// The listing files.js in root holds.
function listingOf(root) {
    const listed = fs.readFileSync(path.join(root, 'files.js'), 'utf8');
    return JSON.parse(listed.slice(listed.indexOf('{'), listed.lastIndexOf('}') + 1));
}

// The data files of the first stage of root's listing, as the game opens them.
const firstPaths = (root) => listingOf(root).stages[0].files.filter((file) => file.path).map((file) => file.path);

// At the game's first frame: which of the first stage's files (first) are not in its
// file system.
function watchFirstFrame(first) {
    document.addEventListener('DOMContentLoaded', () => {
        window.Module.onFramePass = () => {
            if (window.firstFrame) {
                return;
            }
            window.firstFrame = {
                listed: first.length,
                missing: first.filter((file) => !window.Module.FS.analyzePath('/' + file).exists),
            };
        };
    });
}

// Console errors and uncaught exceptions are problems; a request the test itself drops
// (its address ends with one of dropped) is not.
function watch(page, dropped = []) {
    page.on('console', (message) => {
        const url = (message.location() && message.location().url) || '';
        const droppedHere = message.text().startsWith('Failed to load resource') &&
            dropped.some((name) => url.endsWith('/' + name));
        if (message.type() === 'error' && !droppedHere) {
            session.problems.push(`console error: ${message.text()}`);
        }
    });
    page.on('pageerror', (error) => session.problems.push(`uncaught: ${error.message}`));
}

// Every request goes through decide(request, name), which continues, holds or cuts it.
async function intercept(page, decide) {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        const name = new URL(request.url()).pathname.replace(/^\//, '');
        decide(request, name);
    });
}

function shown(page, id) {
    return page.evaluate((which) => !document.getElementById(which).hidden, id);
}

async function startsWithEveryFirstFile(page) {
    await session.waitFor(page, 'the game\'s first frame', () => Boolean(window.firstFrame));
    const first = await page.evaluate(() => window.firstFrame);
    if (first.listed < 20 || first.missing.length > 0) {
        throw new Error(`at the first frame ${first.missing.length} of ${first.listed} start-up files were not there: ` +
                        first.missing.join(', '));
    }
    await session.expect(page, 'splash', splashShown, 'the splash', SPLASH_SCALE);
}

// Holds back the requests for each kind of file (kind: the start of its address) until
// that kind is let through; the rest go on. Per kind: asked() and letThrough().
async function holdBack(page, kinds) {
    const held = new Map(Object.keys(kinds).map((kind) => [kind, []]));
    const holding = new Set(Object.keys(kinds));
    await intercept(page, (request, name) => {
        const kind = Object.keys(kinds).find((which) => name.startsWith(kinds[which]));
        if (kind && holding.has(kind)) {
            held.get(kind).push(request);
        } else {
            request.continue();
        }
    });
    return Object.fromEntries(Object.keys(kinds).map((kind) => [kind, {
        asked: () => held.get(kind).length > 0,
        holding: () => holding.has(kind),
        letThrough: () => {
            holding.delete(kind);
            for (const request of held.get(kind).splice(0)) {
                request.continue();
            }
        },
    }]));
}

// A first visit with some files held back (holdBack's kinds), played by play(page, held)
// once the game has started from every start-up file; prepare(page), when given, runs
// in the page before its own scripts.
async function heldBackVisit(browser, root, kinds, play, prepare = null) {
    const server = await browsers.serve(root);
    const url = `http://127.0.0.1:${server.address().port}/`;
    try {
        const page = await browser.newPage();
        watch(page);
        await page.evaluateOnNewDocument(watchFirstFrame, firstPaths(root));
        if (prepare) {
            await page.evaluateOnNewDocument(prepare);
        }
        const held = await holdBack(page, kinds);
        await page.goto(url, {waitUntil: 'load'});
        await page.click('#start');
        await startsWithEveryFirstFile(page);
        await play(page, held);
        session.check();
        await page.close();
    } finally {
        await browsers.stopServing(server);
    }
}

function lateFileWaits(browser, root) {
    return heldBackVisit(browser, root, {title: 'data/Data/Images/title.png'}, async (page, held) => {
        await page.keyboard.press(SPACE);
        await session.waitFor(page, 'the progress over the waiting splash',
                              () => !document.getElementById('loading').hidden);
        await frames(page, 30);
        await session.expect(page, 'waiting', (shot) => titleShown(shot) === null
            ? 'the title showed without its picture' : null, 'the splash still standing');
        if (!(await shown(page, 'loading'))) {
            throw new Error('the progress went away while the title\'s picture was still held back');
        }
        if (!held.title.asked()) {
            throw new Error('the title\'s picture was never asked for');
        }
        held.title.letThrough();
        await session.expect(page, 'title', titleShown, 'the title, once its picture arrived');
        if (await shown(page, 'loading')) {
            throw new Error('the progress still shows over the title');
        }
    });
}

// Space on the title waits for the instructions' own picture only: once it is in, the
// instructions show while a level's music, which comes after it, is still held back.
function nextScreensOwnFilesEndTheWait(browser, root) {
    const kinds = {map: 'data/Data/Images/gear.png', later: 'data/Data/Music/game.ogg'};
    return heldBackVisit(browser, root, kinds, async (page, held) => {
        await session.expect(page, 'title-before-space', titleShown, 'the title');
        await page.keyboard.press(SPACE);
        await session.waitFor(page, 'the progress over the waiting title',
                              () => !document.getElementById('loading').hidden);
        await frames(page, 30);
        await session.expect(page, 'title-waiting', (shot) => instructionsShown(shot) === null
            ? 'the instructions showed without their picture' : null, 'the title still standing');
        if (!held.map.asked()) {
            throw new Error('the instructions\' picture was never asked for');
        }
        held.map.letThrough();
        await session.expect(page, 'instructions-before-the-rest', instructionsShown,
                             'the instructions, with a level\'s music still held back');
        if (!held.later.holding() || !held.later.asked()) {
            throw new Error('a level\'s music was not asked for once the instructions\' picture was in');
        }
        if (await shown(page, 'loading')) {
            throw new Error('the progress still shows over the instructions');
        }
        held.later.letThrough();
    });
}

// Keys pressed while a screen waits for its file are taken by the game as a slow read's
// are: by the look the change makes at the keys once the screen is made, never by the
// screen the player left. They never end the game.
async function staysOn(page, name, check, what) {
    await frames(page, 30);
    await session.expect(page, name, check, what);
    if (await shown(page, 'thanks')) {
        throw new Error(`the game ended instead of staying on ${what}`);
    }
}

// Space and then Esc while the instructions' picture is held back: the instructions
// come once it is in, as Space asked, and the game goes on (Esc on the title would
// have ended it).
function keysDuringTheTitlesWait(browser, root) {
    return heldBackVisit(browser, root, {gear: 'data/Data/Images/gear.png'}, async (page, held) => {
        await session.expect(page, 'keys-title', titleShown, 'the title');
        await page.keyboard.press(SPACE);
        await session.waitFor(page, 'the progress over the waiting title',
                              () => !document.getElementById('loading').hidden);
        await page.keyboard.press('Escape');
        await frames(page, 10);
        if (!held.gear.asked()) {
            throw new Error('the instructions\' picture was never asked for');
        }
        if (await shown(page, 'thanks')) {
            throw new Error('Esc during the wait ended the game from the title');
        }
        held.gear.letThrough();
        await staysOn(page, 'keys-instructions', instructionsShown, 'the instructions');
    });
}

// Every sound the page stops, by the length of what it was playing. Runs in the page
// before its own scripts.
function recordStoppedSounds() {
    window.stoppedSounds = [];
    const stop = AudioBufferSourceNode.prototype.stop;
    AudioBufferSourceNode.prototype.stop = function (...rest) {
        window.stoppedSounds.push(this.buffer ? this.buffer.duration : 0);
        return stop.apply(this, rest);
    };
}

// A skip of the splash while the title's picture is held back: the jingle stops at once
// (the skip stops it before the title is made), and Esc pressed during the wait is not
// taken by the splash: the title comes, and the game goes on.
function skipDuringTheSplashsWait(browser, root) {
    return heldBackVisit(browser, root, {title: 'data/Data/Images/title.png'}, async (page, held) => {
        await page.keyboard.press(SPACE);
        await session.waitFor(page, 'the progress over the waiting splash',
                              () => !document.getElementById('loading').hidden);
        // The jingle lasts 2.4 s: stopped, not ended, while the title's picture is held.
        await session.waitFor(page, 'the jingle stopped during the wait',
                              () => window.stoppedSounds.some((seconds) => seconds > 2));
        await page.keyboard.press('Escape');
        await frames(page, 10);
        if (await shown(page, 'thanks')) {
            throw new Error('Esc during the wait ended the game from the splash');
        }
        if (!(await shown(page, 'loading'))) {
            throw new Error('the wait ended while the title\'s picture was still held back');
        }
        held.title.letThrough();
        await staysOn(page, 'skip-title', titleShown, 'the title');
    }, recordStoppedSounds);
}

// A file the host does not have (an incomplete upload): the page names it, once, and
// neither offers to try again nor asks for it again.
async function missingFileIsNamed(browser, root) {
    const server = await browsers.serve(root);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const listed = fs.readFileSync(path.join(root, 'files.js'), 'utf8');
    const stages = JSON.parse(listed.slice(listed.indexOf('{'), listed.lastIndexOf('}') + 1)).stages;
    const gone = stages.at(-1).files.at(-1);
    const part = gone.parts[0];
    try {
        const page = await browser.newPage();
        watch(page, [part]);
        let asked = 0;
        await intercept(page, (request, name) => {
            if (name === part) {
                asked += 1;
                request.respond({status: 404, contentType: 'text/plain', body: 'Not Found'});
            } else {
                request.continue();
            }
        });
        await page.goto(url, {waitUntil: 'load'});
        await page.click('#start');
        await session.waitFor(page, 'the message of a missing file',
                              () => !document.getElementById('message').hidden);
        await frames(page, 30);
        const told = await page.evaluate(() => ({
            text: document.getElementById('message-text').textContent,
            tryAgain: !document.getElementById('connection-lost').hidden,
        }));
        const wanted = `This copy of the game is incomplete: ${gone.path} is missing.`;
        if (told.text !== wanted) {
            throw new Error(`a file answered with 404 showed "${told.text}", not "${wanted}"`);
        }
        if (told.tryAgain) {
            throw new Error('a file missing on the host offered to try again');
        }
        if (asked !== 1) {
            throw new Error(`the missing ${part} was asked for ${asked} times, not once`);
        }
        session.check();
        await page.close();
    } finally {
        await browsers.stopServing(server);
    }
}

// The SHA-256 of every file in the offline copy, by name.
function cachedHashes() {
    return (async () => {
        const out = {};
        for (const name of await caches.keys()) {
            const cache = await caches.open(name);
            for (const request of await cache.keys()) {
                const bytes = await (await cache.match(request)).arrayBuffer();
                const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
                out[new URL(request.url).pathname.replace(/^\//, '')] =
                    Array.from(hash, (byte) => byte.toString(16).padStart(2, '0')).join('');
            }
        }
        return out;
    })();
}

async function lostConnectionRecovers(browser, root) {
    const server = await browsers.serve(root);
    const url = `http://127.0.0.1:${server.address().port}/`;
    // Served as files.js names them (gzipped or not, in parts or not).
    const listed = fs.readFileSync(path.join(root, 'files.js'), 'utf8');
    const entries = JSON.parse(listed.slice(listed.indexOf('{'), listed.lastIndexOf('}') + 1))
        .stages.flatMap((stage) => stage.files);
    const servedAs = (dataPath) => entries.find((file) => file.path === dataPath).parts[0];
    // Cut short: a picture of its own, and the pack of start-up's small files half-way
    // through one of them (those before it arrive whole and may be used; that one not).
    const cutPicture = servedAs('Data/Images/background.png');
    const packed = entries.filter((file) => file.pack);
    if (packed.length === 0) {
        throw new Error('start-up has no pack of small files');
    }
    const packName = packed[0].pack.part;
    const packBytes = fs.statSync(path.join(root, packName)).size;
    const halved = packed.find((file) => file.pack.offset + file.sent > packBytes >> 1);
    // And the program's last part, which is compiled as it comes: never run half.
    const programPart = entries.find((file) => file.program).parts.at(-1);
    const cuts = new Map([[cutPicture, 0.5], [packName, (halved.pack.offset + (halved.sent >> 1)) / packBytes],
                          [programPart, 0.5]]);
    const dropped = servedAs('Data/Sound/splashsound.wav');
    try {
        const page = await browser.newPage();
        watch(page, [dropped]);
        await page.evaluateOnNewDocument(watchFirstFrame, firstPaths(root));
        let online = false;
        const spoilt = [];
        await intercept(page, (request, name) => {
            if (!online && cuts.has(name)) {
                // The start of the file, as a connection that went away mid-way leaves it.
                const bytes = fs.readFileSync(path.join(root, name));
                spoilt.push(name);
                request.respond({status: 200, contentType: 'application/octet-stream',
                                 body: bytes.subarray(0, Math.floor(bytes.length * cuts.get(name)))});
            } else if (!online && name === dropped) {
                spoilt.push(name);
                request.abort('internetdisconnected');
            } else {
                request.continue();
            }
        });
        await page.goto(url, {waitUntil: 'load'});
        await page.click('#start');
        await session.waitFor(page, 'the connection-lost message',
                              () => !document.getElementById('connection-lost').hidden);
        if (spoilt.length === 0) {
            throw new Error('neither spoilt file was asked for');
        }
        const early = await page.evaluate((halves) => ({
            started: Boolean(window.firstFrame),
            used: halves.filter((file) => window.Module.FS.analyzePath('/' + file).exists),
        }), ['Data/Images/background.png', halved.path]);
        if (early.started || early.used.length > 0) {
            throw new Error(`with ${[...cuts.keys()].join(' and ')} cut short the game ` +
                            `${early.started ? 'started' : 'did not start'} and ` +
                            `${early.used.join(', ') || 'no half-arrived file'} was in its file system`);
        }

        online = true;
        await page.click('#try-again');
        // The start overlay may have been under the message when it was clicked.
        await page.click('#start');
        await startsWithEveryFirstFile(page);
        await session.expect(page, 'title-after-retry', titleShown, 'the title after trying again');

        await session.waitFor(page, 'the offline copy', async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration && registration.active && registration.active.state === 'activated';
        });
        const listed = /const FILES = \[([\s\S]*?)\];/.exec(fs.readFileSync(path.join(root, 'sw.js'), 'utf8'))[1];
        const wanted = {};
        for (const match of listed.matchAll(/\['([^']+)', '([0-9a-f]+)'\]/g)) {
            wanted[match[1]] = match[2];
        }
        const kept = await page.evaluate(cachedHashes);
        for (const [name, hash] of Object.entries(wanted)) {
            if (kept[name] !== hash) {
                throw new Error(`the offline copy of ${name} is ${kept[name] ? 'not the listed file' : 'missing'}`);
            }
        }
        for (const cut of cuts.keys()) {
            const sure = crypto.createHash('sha256').update(fs.readFileSync(path.join(root, cut))).digest('hex');
            if (kept[cut] !== sure) {
                throw new Error(`the offline copy keeps a spoilt ${cut}`);
            }
        }
        session.check();
        await page.close();
    } finally {
        await browsers.stopServing(server);
    }
}

// On a static host (Last-Modified only) one damaged answer must not stick: the browser
// keeps it and would hand it back for a day. The picture's first two answers come with
// 64 bytes spoilt: the first failure says the connection was lost, Try again asks the
// server itself, whose second damaged answer is told as such, and the third try starts
// the game.
async function damagedAnswerDoesNotStick(browser, root) {
    const listed = fs.readFileSync(path.join(root, 'files.js'), 'utf8');
    const entries = JSON.parse(listed.slice(listed.indexOf('{'), listed.lastIndexOf('}') + 1))
        .stages.flatMap((stage) => stage.files);
    const spoilt = entries.find((file) => file.path === 'Data/Images/background.png').parts[0];
    let answers = 0;
    const server = await browsers.serve(root, {
        staticHost: true,
        alter: (name, bytes) => {
            if (name !== spoilt || ++answers > 2) {
                return bytes;
            }
            const copy = Buffer.from(bytes);
            const middle = copy.length >> 1;
            for (let i = middle; i < middle + 64 && i < copy.length; ++i) {
                copy[i] ^= 0xff;
            }
            return copy;
        },
    });
    const url = `http://127.0.0.1:${server.address().port}/`;
    const message = () => document.getElementById('connection-lost').hidden ? null
        : document.getElementById('connection-lost-text').textContent;
    try {
        const page = await browser.newPage();
        watch(page);
        await page.evaluateOnNewDocument(watchFirstFrame, firstPaths(root));
        await page.goto(url, {waitUntil: 'load'});
        await page.click('#start');
        await session.waitFor(page, 'the first failure\'s message', () => !document.getElementById('connection-lost').hidden);
        const first = await page.evaluate(message);
        if (!first.startsWith('The connection was lost')) {
            throw new Error(`the first damaged answer said "${first}"`);
        }
        // One message at a time: the start overlay's words do not show through.
        const through = await page.evaluate(() => {
            const start = document.getElementById('start');
            return !start.hidden && getComputedStyle(start.querySelector('.panel')).visibility !== 'hidden';
        });
        if (through) {
            throw new Error('the start overlay\'s words show through the message');
        }
        await page.click('#try-again');
        await session.waitFor(page, 'the second failure\'s message', () => !document.getElementById('connection-lost').hidden);
        const second = await page.evaluate(message);
        if (answers < 2 || second !== `A file of the game arrived damaged twice: ${spoilt}.`) {
            throw new Error(`after Try again the server was asked ${answers} times for ${spoilt} ` +
                            `and the page said "${second}"`);
        }
        await page.click('#try-again');
        await page.click('#start');
        await startsWithEveryFirstFile(page);
        await session.expect(page, 'title-after-damage', titleShown, 'the title after a damaged file came whole');
        if (await page.evaluate(() => document.getElementById('no-script') !== null)) {
            throw new Error('the note for scripts that did not run is still on a page whose scripts ran');
        }
        session.check();
        await page.close();
    } finally {
        await browsers.stopServing(server);
    }
}

// A host that sends the page's scripts as text with "nosniff": none of them runs, and
// the page says so instead of "Loading…" for ever. Where they run, the note is gone.
async function refusedScriptsAreTold(browser, root) {
    const server = await browsers.serve(root, {scriptType: 'text/plain'});
    const url = `http://127.0.0.1:${server.address().port}/`;
    try {
        const page = await browser.newPage();
        await page.goto(url, {waitUntil: 'load'});
        await session.waitFor(page, 'the note that the scripts did not run', () => {
            const note = document.getElementById('no-script');
            return note && getComputedStyle(note).visibility === 'visible' && note.offsetHeight > 0;
        });
        await page.close();
    } finally {
        await browsers.stopServing(server);
    }
}

// A host that sends as gzip-encoded every name it takes for a gzip file (.gz among its
// dots, as a web server's defaults read names) and every whole file it holds gzipped (as
// hosts that keep their files packed send them): the browser unpacks those on the way.
// The game starts with every start-up file, each taken as the file it is, and plays on
// to the title; the offline copy is made all the same.
async function gzipEncodingHost(browser, root) {
    const wholeGzipped = new Set(listingOf(root).stages.flatMap((stage) => stage.files)
        .filter((file) => file.gzip && file.parts && file.parts.length === 1).map((file) => file.parts[0]));
    const encoded = [];
    const server = await browsers.serve(root, {
        staticHost: true,
        gzipEncoded: (name) => {
            const labelled = /\.gz(\.|$)/.test(path.basename(name)) || wholeGzipped.has(name);
            if (labelled) {
                encoded.push(name);
            }
            return labelled;
        },
    });
    const url = `http://127.0.0.1:${server.address().port}/`;
    try {
        const page = await browser.newPage();
        watch(page);
        await page.evaluateOnNewDocument(watchFirstFrame, firstPaths(root));
        await page.goto(url, {waitUntil: 'load'});
        await page.click('#start');
        await startsWithEveryFirstFile(page);
        await session.expect(page, 'title-gzip-host', titleShown, 'the title, from a host that sends gzip-encoded');
        if (encoded.length === 0) {
            throw new Error('no file went out gzip-encoded');
        }
        await session.waitFor(page, 'the offline copy, from a host that sends gzip-encoded', async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration && registration.active && registration.active.state === 'activated';
        });
        if (await page.evaluate(() => document.getElementById('offline-note') !== null)) {
            throw new Error('the page says it will not play offline');
        }
        session.check();
        await page.close();
    } finally {
        await browsers.stopServing(server);
    }
}

// The files the build in root was made from, from what it sends (its parts or its place
// in the pack, unpacked, a sound's samples made again from their guesses): Data/'s into
// dataDir, the game's script and program into programDir.
function filesBuiltFrom(root, dataDir, programDir) {
    const packs = new Map();
    const sentFor = (file) => {
        if (!file.pack) {
            return Buffer.concat(file.parts.map((part) => fs.readFileSync(path.join(root, part))));
        }
        if (!packs.has(file.pack.part)) {
            packs.set(file.pack.part, fs.readFileSync(path.join(root, file.pack.part)));
        }
        return packs.get(file.pack.part).subarray(file.pack.offset, file.pack.offset + file.sent);
    };
    for (const file of listingOf(root).stages.flatMap((stage) => stage.files)) {
        const bytes = Buffer.from(file.gzip ? zlib.gunzipSync(sentFor(file)) : sentFor(file));
        if (file.samples) {
            const {offset, count, channels} = file.samples;
            const at = (k) => bytes.readInt16LE(offset + 2 * k);
            for (let k = channels; k < count; ++k) {
                const guess = k < 2 * channels ? at(k - channels) : 2 * at(k - channels) - at(k - 2 * channels);
                bytes.writeInt16LE((at(k) + guess) << 16 >> 16, offset + 2 * k);
            }
        }
        if (crypto.createHash('sha256').update(bytes).digest('hex') !== file.sha256) {
            throw new Error(`${file.path || 'the program'} could not be made again from what ${root} sends`);
        }
        const target = file.script ? path.join(programDir, 'brindlewick.js')
            : file.program ? path.join(programDir, 'brindlewick.wasm') : path.join(dataDir, file.path.slice('Data/'.length));
        fs.mkdirSync(path.dirname(target), {recursive: true});
        fs.writeFileSync(target, bytes);
    }
}

// A PNG file with a note in it: another file, the same picture.
function withNote(png, note) {
    const end = png.length - 12;
    if (png.toString('latin1', end + 4, end + 8) !== 'IEND') {
        throw new Error('the picture does not end with IEND');
    }
    const body = Buffer.concat([Buffer.from('tEXt'), Buffer.from(`Comment\0${note}`, 'latin1')]);
    const chunk = Buffer.alloc(body.length + 8);
    chunk.writeUInt32BE(body.length - 4, 0);
    body.copy(chunk, 4);
    chunk.writeUInt32BE(zlib.crc32(body), body.length + 4);
    return Buffer.concat([png.subarray(0, end), chunk, png.subarray(end)]);
}

// The next build of the game in root, laid out by the build's own tools into next: the
// same files but for changed (a path of Data/), which gets a note. Its SHA-256.
function nextBuild(root, next, changed) {
    const from = `${next}-sources`;
    const dataDir = path.join(from, 'Data');
    const programDir = path.join(from, 'program');
    filesBuiltFrom(root, dataDir, programDir);
    const changedFile = path.join(dataDir, changed.slice('Data/'.length));
    const changedBytes = withNote(fs.readFileSync(changedFile), 'the next build');
    fs.writeFileSync(changedFile, changedBytes);
    fs.cpSync(root, next, {recursive: true});
    const names = (stage) => stage.files.filter((file) => file.path).map((file) => file.path.slice('Data/'.length));
    const stages = listingOf(root).stages;
    const args = [path.join(SOURCE, 'cmake', 'WebData.py'), dataDir, programDir, next];
    for (const stage of stages.slice(0, -1)) {
        args.push('--stage', stage.name, ...names(stage));
    }
    args.push('--rest-first', ...names(stages.at(-1)));
    childProcess.execFileSync('python3', args, {stdio: 'inherit'});
    childProcess.execFileSync('cmake', [`-DDIR=${next}`, `-DTEMPLATE=${path.join(SOURCE, 'web', 'sw.js.in')}`,
                                        '-P', path.join(SOURCE, 'cmake', 'WebOfflineList.cmake')], {stdio: 'inherit'});
    return crypto.createHash('sha256').update(changedBytes).digest('hex');
}

// In the page: the SHA-256 of a file in the game's file system.
function fileHash(file) {
    return (async () => {
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', window.Module.FS.readFile(file)));
        return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
    })();
}

// A new build is published on a static host (which sends only a Last-Modified) while a
// first visit is loading: the instructions' picture, changed in the new build, is asked
// for just after it is out. Copied over the old (replacing false), as most uploads are,
// the first visit plays on with its own files; in place of the old (replacing true), as
// hosts that publish a whole folder at once do, the page says a new version is out. Either
// way the next load is the new build's whole, its changed picture among them. The page
// goes without its offline copy here, as in a browser that keeps none, so what the
// browser's own cache keeps is what it finds.
async function newBuildMidVisit(browser, root, replacing) {
    const how = replacing ? 'replaced' : 'copied-over';
    const site = path.join(workDir, `site-${how}`);
    fs.cpSync(root, site, {recursive: true});
    const next = path.join(workDir, `next-build-${how}`);
    const changed = 'Data/Images/gear.png';
    const changedHash = nextBuild(root, next, changed);
    const old = listingOf(root).stages.flatMap((stage) => stage.files).find((file) => file.path === changed);
    let published = false;
    const server = await browsers.serve(site, {
        staticHost: true,
        hold: (name) => {
            if (!published && name.startsWith('data/' + changed)) {
                published = true;
                if (replacing) {
                    fs.rmSync(site, {recursive: true});
                }
                fs.cpSync(next, site, {recursive: true});
            }
        },
    });
    const url = `http://127.0.0.1:${server.address().port}/`;
    let page = null;
    const toTitle = async (what) => {
        await page.click('#start');
        await startsWithEveryFirstFile(page);
        await session.expect(page, `title-${what}`, titleShown, `the title (${what})`);
        await page.keyboard.press(SPACE);
    };
    const instructionsPicture = async (what) => {
        await session.expect(page, `instructions-${what}`, instructionsShown, `the instructions (${what})`);
        return page.evaluate(fileHash, '/' + changed);
    };
    try {
        page = await browser.newPage();
        await page.setBypassServiceWorker(true);
        watch(page, replacing ? old.parts : []);
        await page.evaluateOnNewDocument(watchFirstFrame, firstPaths(root));
        await page.goto(url, {waitUntil: 'load'});
        // The page brings the next screens' files while it waits for the player too: in
        // place of the old, the new build may be out before the game starts.
        if (replacing) {
            await session.waitFor(page, 'the message of a new version',
                                  () => !document.getElementById('message').hidden);
            const told = await page.evaluate(() => document.getElementById('message-text').textContent);
            if (!told.startsWith('A new version of the game came out')) {
                throw new Error(`a build replaced mid-visit showed "${told}"`);
            }
        } else {
            await toTitle('first visit');
            if ((await instructionsPicture('first visit')) !== old.sha256) {
                throw new Error('the first visit did not play its own build\'s picture');
            }
        }
        if (!published) {
            throw new Error('the new build was never published');
        }
        await page.reload({waitUntil: 'load'});
        await toTitle('the next load');
        if ((await instructionsPicture('the next load')) !== changedHash) {
            throw new Error('the load after the new build was published did not play its picture');
        }
        session.check();
        await page.close();
    } finally {
        await browsers.stopServing(server);
    }
}

// The licences of what the page carries, one click away where the keys are listed (on a
// touch screen, where they are not, on the start screen, without starting the game), and
// in the offline copy's list.
async function licencesReachable(browser, root) {
    const listedOffline = fs.readFileSync(path.join(root, 'sw.js'), 'utf8');
    if (!/\['licences\.html', '[0-9a-f]{64}'\]/.test(listedOffline)) {
        throw new Error('the offline copy does not carry licences.html');
    }
    const server = await browsers.serve(root);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const opened = async (page, selector, tap) => {
        await session.waitFor(page, `a link to the licences (${selector})`, (which) => {
            const link = document.querySelector(which);
            const box = link && link.getBoundingClientRect();
            return Boolean(box) && box.height > 0 && box.bottom <= innerHeight && box.right <= innerWidth &&
                document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2) === link;
        }, selector);
        const tab = browser.waitForTarget((target) => target.type() === 'page' && target.url().endsWith('/licences.html'));
        await (tap ? page.tap(selector) : page.click(selector));
        const licences = await (await tab).page();
        await licences.waitForFunction(() => document.readyState === 'complete');
        const text = await licences.evaluate(() => document.body.innerText.replace(/\s+/g, ' '));
        await licences.close();
        return text;
    };
    const owed = ['SDL', 'libpng', 'zlib', 'FreeType', 'libogg', 'libvorbis', 'Emscripten', 'Bitstream Vera', 'DejaVu'];
    const credit = /Portions of this software are copyright © \d{4} The FreeType Project \(www\.freetype\.org\)\. All rights reserved\./;
    const says = (text, where) => {
        const lacking = owed.filter((name) => !text.includes(name));
        if (lacking.length > 0 || !credit.test(text)) {
            throw new Error(`the licences ${where} lack ${[...lacking, ...(credit.test(text) ? [] : ['FreeType\'s credit'])].join(', ')}`);
        }
    };
    try {
        const page = await browser.newPage();
        watch(page);
        await page.goto(url, {waitUntil: 'load'});
        says(await opened(page, '#controls a.licences', false), 'beside the keys');
        await page.close();

        const phone = await browser.newPage();
        watch(phone);
        await phone.setViewport({width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                                 isLandscape: true});
        await phone.goto(url, {waitUntil: 'load'});
        says(await opened(phone, '#start a.licences', true), 'on a touch screen\'s start screen');
        if (await phone.evaluate(() => document.getElementById('prompt').textContent.startsWith('Starting'))) {
            throw new Error('following the link to the licences started the game');
        }
        session.check();
        await phone.close();
    } finally {
        await browsers.stopServing(server);
    }
}

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    const root = path.resolve(webDir);
    for (const [name, test] of [['late', lateFileWaits], ['next', nextScreensOwnFilesEndTheWait],
                                  ['lost', lostConnectionRecovers], ['missing', missingFileIsNamed],
                                  ['damaged', damagedAnswerDoesNotStick], ['refused', refusedScriptsAreTold],
                                  ['keys', keysDuringTheTitlesWait], ['skip', skipDuringTheSplashsWait],
                                  ['gzip-host', gzipEncodingHost],
                                  ['published', (browser, root) => newBuildMidVisit(browser, root, false)],
                                  ['replaced', (browser, root) => newBuildMidVisit(browser, root, true)],
                                  ['licences', licencesReachable]]) {
        const profile = path.join(workDir, `profile-${name}`);
        fs.mkdirSync(profile, {recursive: true});
        let browser = null;
        try {
            browser = await browsers.launch(modulesDir, profile);
            await test(browser, root);
            session.log(`passed: ${name}`);
        } finally {
            if (browser) {
                await browsers.close(browser);
            }
        }
    }
    console.log('PASS: the game starts with every start-up file in, a late file is waited for with the ' +
                'progress showing, the next screen waits for its own files only, a lost connection is told and recovered from, nothing spoilt kept, ' +
                'a file missing on the host is named, keys and a skip during a wait go where they go on a desktop, ' +
                'a host\'s gzip encoding is no trap, and a new build published mid-visit takes over on the next load, ' +
                'and the licences are a click away');
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    console.error(`Screenshots are in ${workDir}`);
    process.exitCode = 1;
});
