// Plays the web build in one of the machine's browsers and checks what the page shows
// and plays: the splash, the title's three prompts, the credits, the instructions, the
// HUD's bars and the health bar, a game pad through the browser's gamepad support, sound
// from the Web Audio context while playing, full screen on Ctrl+F and Alt+Enter, Esc back
// to the title (no touch buttons shown all the while), and Esc on the title to the
// closing screen; the progress bar shows while the data loads and goes with the start
// overlay. Any error in the page's console fails the run. It also prints the longest
// frame during loading and at each screen change, as figures (never as a verdict).
//
// In Chromium (headless, software WebGL 2) it plays on: a second game in which the ship
// sits under fire until the game is over, the game-over screen, "Play again", Ctrl+X to
// the closing screen, and a broken picture's message on the page. Firefox (in a window
// on $DISPLAY: firefox.sh gives it one) plays the part every engine must pass alike.
//
// Usage: node playthrough.cjs WEB_DIR MODULES_DIR WORK_DIR [chromium|firefox]
//   WEB_DIR      build/web, as scripts/web.sh makes it
//   MODULES_DIR  where npm installed this folder's package-lock.json
//   WORK_DIR     scratch folder for the browser's profile and the screenshots
//
// Nothing waits a fixed time: each step takes screenshots until the expected picture
// is there, and gives up after STAGE_TIMEOUT_MS.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const browsers = require('./browsers.cjs');
const screens = require('./screens.cjs');
const {Session, frames, hold, tapSound, soundHeard} = require('./session.cjs');

const [webDir, modulesDir, workDir, engine = 'chromium'] = process.argv.slice(2);
if (!webDir || !modulesDir || !workDir || !['chromium', 'firefox'].includes(engine)) {
    console.error('usage: node playthrough.cjs WEB_DIR MODULES_DIR WORK_DIR [chromium|firefox]');
    process.exit(2);
}
const everything = engine === 'chromium';

// A ship that never moves is shot down or runs out of time (a minute, then ten seconds
// for each life after the first): game over comes within some ninety seconds of play.
const GAME_OVER_TIMEOUT_MS = Number(process.env.GAME_OVER_TIMEOUT_MS || 240000);
const {SCREEN_W, SCREEN_H, SPLASH_SCALE} = screens;
const {titleShown, splashShown, instructionsShown, creditsShown, barsDark, levelWithFullHealth,
       gameOverShown} = screens;

const session = new Session(workDir);
// The space bar, by the name both browsers' drivers know it by.
const SPACE = ' ';
const log = (text) => session.log(text);
const expect = (...args) => session.expect(...args);
const waitFor = (...args) => session.waitFor(...args);

// Serves root; with broken (files of Data/, as files.js names them), each goes out as
// zeros of its length, listed so, as a build from a damaged Data/ would send it.
function serve(root, broken = []) {
    if (broken.length === 0) {
        return browsers.serve(root);
    }
    let listed = fs.readFileSync(path.join(root, 'files.js'), 'utf8');
    const files = JSON.parse(listed.slice(listed.indexOf('{'), listed.lastIndexOf('}') + 1));
    const zeros = new Map();
    for (const name of broken) {
        const entry = files.stages.flatMap((stage) => stage.files).find((file) => file.path === name);
        if (!entry) {
            throw new Error(`${name} is not in files.js`);
        }
        const bytes = Buffer.alloc(entry.size);
        // A file of start-up's pack is sent on its own instead.
        const part = entry.parts ? entry.parts[0] : `data/${name}`;
        const damaged = Object.assign({}, entry, {
            parts: [part], pack: undefined, gzip: false, sent: entry.size, samples: undefined,
            sha256: crypto.createHash('sha256').update(bytes).digest('hex'),
        });
        listed = listed.replace(JSON.stringify(entry), JSON.stringify(damaged));
        zeros.set(part, bytes);
    }
    return browsers.serve(root, {
        alter: (name, bytes) => (name === 'files.js' ? Buffer.from(listed) : bytes),
        extra: Object.fromEntries(zeros),
    });
}

// What the start overlay's progress bar showed, each change once: "shown 40%", ..., "hidden 100%".
function recordProgress() {
    window.progressLog = [];
    const look = () => {
        const start = document.getElementById('start');
        const fill = document.getElementById('progress-fill');
        if (!start || !fill) {
            return;
        }
        const shown = !start.hidden && document.getElementById('progress').offsetWidth > 0;
        // The bar is filled by scaling it across.
        const share = /scaleX\(([\d.]+)\)/.exec(fill.style.transform);
        const state = `${shown ? 'shown' : 'hidden'} ${share ? Math.round(100 * share[1]) : 0}%`;
        if (window.progressLog[window.progressLog.length - 1] !== state) {
            window.progressLog.push(state);
        }
    };
    new MutationObserver(look).observe(document, {subtree: true, childList: true, attributes: true});
}

function progressShownThenHidden(states) {
    const shown = states.findIndex((state) => state.startsWith('shown'));
    const full = states.indexOf('shown 100%');
    const hidden = states.findIndex((state) => state.startsWith('hidden'));
    return shown >= 0 && full >= shown && hidden > full && states[states.length - 1].startsWith('hidden');
}

// For the figures: the game side's time of each animation frame, as the game reports it
// (its pass, then the slice it gives to loading pictures), and the gaps between animation
// frames, both on the page's clock.
function recordFrames() {
    window.frameLog = {passes: [], gaps: []};
    let last = null;
    const tick = (now) => {
        if (last !== null) {
            window.frameLog.gaps.push([now, now - last]);
        }
        last = now;
        requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    document.addEventListener('DOMContentLoaded', () => {
        window.Module.onFramePass = (start, pass, spare) => window.frameLog.passes.push([start, pass, spare]);
    });
}

// Screen changes to report: what, and from when to when on the page's clock.
const changes = [];
const pageNow = (page) => page.evaluate(() => performance.now());

async function timedChange(page, what, act, ...expectArgs) {
    const from = await pageNow(page);
    await act();
    await expect(page, ...expectArgs);
    changes.push({what, from, to: await pageNow(page)});
}

async function reportFrames(page) {
    const log = await page.evaluate(() => window.frameLog);
    const lines = changes.map(({what, from, to}) => {
        const passes = log.passes.filter(([at]) => at >= from && at <= to);
        const longest = passes.reduce((most, entry) => (entry[1] + entry[2] > most[1] + most[2] ? entry : most), [0, 0, 0]);
        const over = passes.filter(([, pass, spare]) => pass + spare > 20).length;
        const gap = log.gaps.filter(([at]) => at >= from && at <= to).reduce((most, [, ms]) => Math.max(most, ms), 0);
        return `  ${what}: longest ${(longest[1] + longest[2]).toFixed(1)} ms (pass ${longest[1].toFixed(1)} + ` +
            `loading slice ${longest[2].toFixed(1)}), ${over} of ${passes.length} over 20 ms; longest gap between ` +
            `animation frames ${gap.toFixed(1)} ms (screenshots included)`;
    });
    console.log(`figures: the game side of each animation frame:\n${lines.join('\n')}`);
}

// A game pad in the standard layout, as the browser's gamepad support reports one. It is
// there before the game starts; press() and release() change its buttons.
function fakePad() {
    const pad = {
        id: 'Brindlewick test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
        axes: [0, 0, 0, 0],
        buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
    };
    const set = (button, down) => {
        pad.buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
        pad.timestamp += 1;
    };
    window.testPad = {press: (button) => set(button, true), release: (button) => set(button, false)};
    navigator.getGamepads = () => [pad];
}

// Buttons of the standard layout.
const PAD_A = 0;
const PAD_START = 9;
const PAD_LEFT = 14;

async function holdPad(page, button, count) {
    await page.evaluate((b) => window.testPad.press(b), button);
    await frames(page, count);
    await page.evaluate((b) => window.testPad.release(b), button);
    await frames(page, 2);
}

async function play(page, url) {
    // A viewport whose stage fits the picture at exactly one screen pixel per game
    // pixel, the controls below it.
    await page.setViewport({width: SCREEN_W, height: 900, deviceScaleFactor: 1});
    await page.evaluateOnNewDocument(tapSound);
    await page.evaluateOnNewDocument(fakePad);
    await page.evaluateOnNewDocument(recordProgress);
    await page.evaluateOnNewDocument(recordFrames);
    await page.goto(url, {waitUntil: 'load'});
    await waitFor(page, 'the start prompt', () => !document.getElementById('prompt').hidden);
    const clicked = await pageNow(page);
    await page.click('#start');
    await waitFor(page, 'the game running', () => document.getElementById('start').hidden);
    const progress = await page.evaluate(() => window.progressLog);
    if (!progressShownThenHidden(progress)) {
        throw new Error(`expected the progress bar shown, filled, then hidden with the start overlay; seen ${JSON.stringify(progress)}`);
    }
    let box = await page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
    if (box.y !== Math.round(box.y)) {
        // Centred in an odd number of spare rows: one row more puts it on whole pixels.
        await page.setViewport({width: SCREEN_W, height: 901, deviceScaleFactor: 1});
        box = await page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
    }
    if (box.width !== SCREEN_W || box.height !== SCREEN_H || box.y !== Math.round(box.y)) {
        throw new Error(`expected the canvas at 1024x768 on whole pixels, seen ${JSON.stringify(box)}`);
    }
    await expect(page, 'splash', splashShown, 'the splash screen', SPLASH_SCALE);
    // Since the page began to load, on the page's own clock.
    const sinceNavigation = () => page.evaluate(() => Math.round(performance.now()));
    const splashMs = await sinceNavigation();
    // The splash goes on to the title by itself; a key pressed just as it does
    // would start a game instead.
    await expect(page, 'title', titleShown, 'the title screen\'s prompts');
    const titleMs = await sinceNavigation();
    changes.push({what: 'loading (start to title)', from: clicked, to: await pageNow(page)});
    await timedChange(page, 'title to credits', () => page.keyboard.press('c'),
                      'credits', creditsShown, 'the credits after C');
    await timedChange(page, 'credits to title', () => page.keyboard.press(SPACE),
                      'title-after-credits', titleShown, 'the title after the credits');
    // The pad's Start is Space: on through the instructions into the level.
    await timedChange(page, 'title to instructions', () => holdPad(page, PAD_START, 3),
                      'instructions', instructionsShown, 'the instructions screen after the pad\'s Start');
    await timedChange(page, 'instructions to level', () => page.keyboard.press(SPACE),
                      'level', levelWithFullHealth, 'the level\'s HUD at full health');

    await hold(page, 'ArrowLeft', 20);
    await hold(page, 'ArrowRight', 20);
    await page.keyboard.down('z');
    await hold(page, 'ArrowUp', 10);
    await hold(page, 'ArrowDown', 10);
    await page.keyboard.up('z');
    // The pad's d-pad steers and A fires, as on the desktop.
    await page.evaluate((b) => window.testPad.press(b), PAD_A);
    await holdPad(page, PAD_LEFT, 20);
    await page.evaluate((b) => window.testPad.release(b), PAD_A);
    await expect(page, 'level-played', barsDark, 'the HUD\'s dark bars after flying and firing');
    await waitFor(page, 'a running sound context playing sound', soundHeard);

    // Ctrl+F asks the browser for full screen; again, and the tab is back.
    await page.keyboard.down('Control');
    await page.keyboard.press('f');
    await page.keyboard.up('Control');
    await waitFor(page, 'full screen after Ctrl+F', () => document.fullscreenElement !== null);
    await page.keyboard.down('Control');
    await page.keyboard.press('f');
    await page.keyboard.up('Control');
    await waitFor(page, 'the tab again after a second Ctrl+F', () => document.fullscreenElement === null);
    // Alt+Enter does the same.
    for (const what of ['full screen after Alt+Enter', 'the tab again after a second Alt+Enter']) {
        await page.keyboard.down('Alt');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Alt');
        const wantFull = what.startsWith('full');
        await waitFor(page, what, (full) => (document.fullscreenElement !== null) === full, wantFull);
    }

    await timedChange(page, 'level to title (Esc)', () => page.keyboard.press('Escape'),
                      'title-again', titleShown, 'the title screen after Esc in the level');
    // Played by mouse, keys and pad, the page never shows its touch buttons.
    if (await page.$eval('#touch', (touch) => getComputedStyle(touch).display !== 'none')) {
        throw new Error('the touch buttons showed on a page played by mouse, keys and pad');
    }
    await page.screenshot({path: path.join(workDir, 'desktop.png')});

    if (everything) {
        await playToGameOver(page);
    }
    await reportFrames(page);
    await page.keyboard.press('Escape');
    await waitFor(page, 'the closing screen after Esc on the title',
                  () => !document.getElementById('thanks').hidden);
    await page.screenshot({path: path.join(workDir, 'thanks.png')});
    if (everything) {
        await playAgainAndQuit(page);
    }
    console.log(`figures: page load to splash ${splashMs} ms, to title ${titleMs} ms ` +
                `(${engine}, as soon as a screenshot shows it)`);
}

// A second game, the ship left where it starts under the aliens' fire until its lives
// are gone, and the title after the game-over screen.
async function playToGameOver(page) {
    await page.keyboard.press(SPACE);
    await expect(page, 'instructions-again', instructionsShown, 'the instructions screen again');
    await page.keyboard.press(SPACE);
    await expect(page, 'level-again', levelWithFullHealth, 'the second game\'s HUD at full health');
    await expect(page, 'game-over', gameOverShown, 'the game-over screen', 1, GAME_OVER_TIMEOUT_MS);
    const gameOverSeen = await pageNow(page);
    // Seen some time after it came: the last seconds before, playing frames among them.
    changes.push({what: 'level to game over (the 5 s before it was seen)', from: gameOverSeen - 5000, to: gameOverSeen});
    await timedChange(page, 'game over to title', () => page.keyboard.press(SPACE),
                      'title-after-game-over', titleShown, 'the title screen after the game-over screen');
}

// "Play again" on the closing screen starts anew; Ctrl+X ends the game as Esc on the
// title does, from any screen.
async function playAgainAndQuit(page) {
    await page.click('#again');
    await waitFor(page, 'the start prompt again after "Play again"',
                  () => !document.getElementById('start').hidden && !document.getElementById('prompt').hidden);
    await page.click('#start');
    await expect(page, 'splash-again', splashShown, 'the splash screen again', SPLASH_SCALE);
    await page.keyboard.down('Control');
    await page.keyboard.press('x');
    await page.keyboard.up('Control');
    await waitFor(page, 'the closing screen after Ctrl+X', () => !document.getElementById('thanks').hidden);
}


// A shared picture that cannot be read ends the game with its message, on the page: the
// first such picture in start-up's order, whether the game started at once or after the
// page had made start-up's pictures as their files arrived.
async function brokenPicture(browser, root) {
    const server = await serve(root, ['Data/Images/background.png', 'Data/Images/Alien1.png']);
    try {
        for (const when of ['at once', 'once the pictures are made']) {
            const page = await browser.newPage();
            const pageProblems = [];
            page.on('pageerror', (error) => pageProblems.push(`uncaught: ${error.message}`));
            await page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: 'load'});
            if (when !== 'at once') {
                await waitFor(page, 'start-up\'s pictures made before the game starts',
                              () => performance.getEntriesByName('brindlewick-start-pictures').length > 0);
            }
            await page.click('#start');
            await waitFor(page, `the message of a broken picture on the page (started ${when})`,
                          () => !document.getElementById('message').hidden);
            const text = await page.$eval('#message-text', (element) => element.textContent);
            if (!/^Error loading image \S*background\.png$/.test(text)) {
                throw new Error(`started ${when}: expected "Error loading image ...background.png" ` +
                                `on the page, seen "${text}"`);
            }
            const thanksShown = await page.$eval('#thanks', (element) => !element.hidden);
            if (thanksShown || pageProblems.length > 0) {
                throw new Error(`a broken picture, started ${when}: ` +
                                `${thanksShown ? 'the closing screen showed' : pageProblems[0]}`);
            }
            await page.screenshot({path: path.join(workDir, `broken-picture-${when.replace(/ /g, '-')}.png`)});
            await page.close();
        }
    } finally {
        await browsers.stopServing(server);
    }
}

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(path.join(workDir, 'profile'), {recursive: true});
    const root = path.resolve(webDir);
    for (const file of ['index.html', 'files.js']) {
        if (!fs.existsSync(path.join(root, file))) {
            throw new Error(`${path.join(root, file)} is missing: build it with scripts/web.sh`);
        }
    }
    let server = null;
    let browser = null;
    try {
        server = await serve(root);
        const url = `http://127.0.0.1:${server.address().port}/`;
        log(`serving ${root} at ${url}`);
        const launch = everything ? browsers.launch : browsers.launchFirefox;
        browser = await launch(modulesDir, path.join(workDir, 'profile'));
        const page = await browser.newPage();
        session.watch(page, url);
        await play(page, url);
        session.check();
        await page.close();
        if (everything) {
            await brokenPicture(browser, root);
        }
    } finally {
        if (browser) {
            await browsers.close(browser);
        }
        if (server) {
            await browsers.stopServing(server);
        }
    }
    console.log(`PASS (${engine}): progress bar, splash, title prompts, credits, instructions, HUD bars and ` +
                'health bar, game pad, sound, full screen (Ctrl+F, Alt+Enter), Esc to the title and to the ' +
                'closing screen' + (everything ? ', game over, "Play again", Ctrl+X to the closing screen, ' +
                'a broken picture\'s message on the page' : ''));
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    console.error(`Screenshots are in ${workDir}`);
    process.exitCode = 1;
});
