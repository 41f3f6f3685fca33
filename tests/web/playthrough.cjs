// Plays the web build in the machine's own Chromium, headless with software WebGL 2,
// and checks what the page shows and plays: the splash, the title's three prompts, the
// instructions, the HUD's bars and the health bar, a game pad through the browser's
// gamepad support, sound from the Web Audio context while playing, Esc back to the
// title, a second game in which the ship sits under fire until the game is over, the
// game-over screen, the credits, and Esc on the title to the closing screen. Ctrl+F and
// Alt+Enter ask for full screen; Ctrl+X ends the game on the closing screen; the progress
// bar shows while the data loads and goes with the start overlay. Any error in the page's
// console fails the run. It also prints the longest frame during loading and at each
// screen change, as figures (never as a verdict).
//
// Usage: node playthrough.cjs WEB_DIR MODULES_DIR WORK_DIR
//   WEB_DIR      build/web, as scripts/web.sh makes it
//   MODULES_DIR  where npm installed this folder's package-lock.json
//   WORK_DIR     scratch folder for the browser's profile and the screenshots
//
// Nothing waits a fixed time: each step takes screenshots until the expected picture
// is there, and gives up after STAGE_TIMEOUT_MS.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const chromium = require('./chromium.cjs');

const [webDir, modulesDir, workDir] = process.argv.slice(2);
if (!webDir || !modulesDir || !workDir) {
    console.error('usage: node playthrough.cjs WEB_DIR MODULES_DIR WORK_DIR');
    process.exit(2);
}

const STAGE_TIMEOUT_MS = Number(process.env.STAGE_TIMEOUT_MS || 60000);
// A ship that never moves is shot down or runs out of time (a minute, then ten seconds
// for each life after the first): game over comes within some ninety seconds of play.
const GAME_OVER_TIMEOUT_MS = Number(process.env.GAME_OVER_TIMEOUT_MS || 240000);
const SCREEN_W = 1024;
const SCREEN_H = 768;

// --- Serving build/web on the loopback address ------------------------------------------

// Serves root; with broken (a byte range of brindlewick.data), those bytes go out as
// zeros, as a damaged file in Data/ would be.
function serve(root, broken = null) {
    return chromium.serve(root, broken && ((name, bytes) => {
        if (name === 'brindlewick.data') {
            bytes.fill(0, broken.start, broken.end);
        }
        return bytes;
    }));
}

// --- Looking at the picture ---------------------------------------------------------------

// The page as the player sees it, cut to the canvas, as RGBA bytes: the browser
// decodes its own screenshot.
// A scale below 1 gives a smaller picture, quicker to take.
async function grab(page, name, scale = 1) {
    const box = await page.$eval('#canvas', (canvas) => {
        const r = canvas.getBoundingClientRect();
        return {x: r.x, y: r.y, width: r.width, height: r.height};
    });
    box.scale = scale;
    const png = await page.screenshot({clip: box, type: 'png', encoding: 'base64'});
    fs.writeFileSync(path.join(workDir, name + '.png'), Buffer.from(png, 'base64'));
    const rgba = await page.evaluate(async (data) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const bytes = context.getImageData(0, 0, image.width, image.height).data;
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return {width: image.width, height: image.height, data: btoa(text)};
    }, png);
    return {width: rgba.width, height: rgba.height, data: Buffer.from(rgba.data, 'base64')};
}

function pixel(shot, x, y) {
    const i = 4 * (y * shot.width + x);
    return [shot.data[i], shot.data[i + 1], shot.data[i + 2]];
}

// The pixels of a region within fuzz (a share of full scale, as a distance in RGB) of
// a colour: how many, and the box around them.
function matchColour(shot, region, rgb, fuzz) {
    const limit = (fuzz * 255) ** 2 * 3;
    let count = 0;
    let left = Infinity, top = Infinity, right = -1, bottom = -1;
    for (let y = region.y; y < region.y + region.h; ++y) {
        for (let x = region.x; x < region.x + region.w; ++x) {
            const [r, g, b] = pixel(shot, x, y);
            if ((r - rgb[0]) ** 2 + (g - rgb[1]) ** 2 + (b - rgb[2]) ** 2 <= limit) {
                ++count;
                left = Math.min(left, x);
                right = Math.max(right, x);
                top = Math.min(top, y);
                bottom = Math.max(bottom, y);
            }
        }
    }
    return {count, left, top, right, bottom};
}

function brightestChannel(shot, region) {
    let most = 0;
    for (let y = region.y; y < region.y + region.h; ++y) {
        for (let x = region.x; x < region.x + region.w; ++x) {
            most = Math.max(most, ...pixel(shot, x, y));
        }
    }
    return most;
}

function near(seen, expected, tolerance) {
    return seen.every((value, i) => Math.abs(value - expected[i]) <= tolerance);
}

// --- What each screen promises (as the desktop play-through checks it) ------------------

// The title's prompts: top row and colour, centred in the game font at half size.
const PROMPTS = [
    {text: 'Press <Space> to Play', top: 618, rgb: [100, 230, 100]},
    {text: 'Press <C> for credits', top: 666, rgb: [230, 100, 230]},
    {text: 'Press <Esc> to Exit', top: 714, rgb: [255, 255, 0]},
];
const PROMPT_AREA = {x: 0, y: 570, w: SCREEN_W, h: SCREEN_H - 570};
const TEXT_HEIGHT = 40;
const CENTRE_SLACK = 4;

function titleShown(shot) {
    for (const prompt of PROMPTS) {
        const m = matchColour(shot, PROMPT_AREA, prompt.rgb, 0.06);
        if (m.count < 500) {
            return `"${prompt.text}": expected its colour on rows ${prompt.top}.., seen ${m.count} pixels of it`;
        }
        if (m.top < prompt.top || m.bottom > prompt.top + TEXT_HEIGHT) {
            return `"${prompt.text}": expected only on rows ${prompt.top}..${prompt.top + TEXT_HEIGHT}, seen on ${m.top}..${m.bottom}`;
        }
        const centre2 = m.left + m.right + 1;
        if (Math.abs(centre2 - SCREEN_W) > 2 * CENTRE_SLACK) {
            return `"${prompt.text}": expected centred on x ${SCREEN_W / 2}, seen on x ${m.left}..${m.right}`;
        }
    }
    return null;
}

function meanBrightness(shot) {
    let sum = 0;
    for (let i = 0; i < shot.data.length; i += 4) {
        sum += 0.299 * shot.data[i] + 0.587 * shot.data[i + 1] + 0.114 * shot.data[i + 2];
    }
    return sum / (shot.width * shot.height);
}

// Looked at on a picture at a quarter of the size: the splash moves on by itself
// after three seconds, so each look has to be quick.
const SPLASH_SCALE = 0.25;

function splashShown(shot) {
    const s = SPLASH_SCALE;
    const area = {x: 0, y: Math.round(PROMPT_AREA.y * s), w: shot.width, h: shot.height - Math.round(PROMPT_AREA.y * s)};
    if (matchColour(shot, area, PROMPTS[0].rgb, 0.1).count > 100 * s * s) {
        throw new Error('the splash screen was never seen: the title\'s prompts showed first');
    }
    const brightness = meanBrightness(shot);
    return brightness >= 6 ? null : `screen still dark (mean brightness ${brightness.toFixed(1)})`;
}

function instructionsShown(shot) {
    const m = matchColour(shot, {x: 0, y: 40, w: SCREEN_W, h: 80}, [100, 255, 255], 0.06);
    return m.count >= 1000 ? null : `expected the heading's colour (100,255,255) on rows 40..119, seen ${m.count} pixels`;
}

// The credits: headings in (100,255,100) and names in (100,255,255) down the middle.
function creditsShown(shot) {
    const middle = {x: 0, y: 300, w: SCREEN_W, h: 300};
    const headings = matchColour(shot, middle, [100, 255, 100], 0.03).count;
    const names = matchColour(shot, middle, [100, 255, 255], 0.03).count;
    return headings >= 500 && names >= 500 ? null
        : `expected headings and names down the middle, seen ${headings} and ${names} pixels of their colours`;
}

const DARK_STRIPS = [
    {name: 'top bar, rows 0..2', x: 0, y: 0, w: SCREEN_W, h: 3},
    {name: 'top bar, rows 45..49', x: 0, y: 45, w: SCREEN_W, h: 5},
    {name: 'bottom bar, rows 718..722', x: 0, y: 718, w: SCREEN_W, h: 5},
    {name: 'bottom bar between the timer and the pickups', x: 538, y: 718, w: 80, h: 50},
];

function barsDark(shot) {
    for (const strip of DARK_STRIPS) {
        const most = brightestChannel(shot, strip);
        if (most > 80) {
            return `${strip.name}: expected dark (every channel <= 80), seen a channel at ${most}`;
        }
    }
    return null;
}

// The health bar: 210 by 40 at (497, 5), a white outline, filled with (250,100,100)
// from outline to outline at full health.
const HEALTH = {x: 497, y: 5, w: 210, h: 40, fill: [250, 100, 100]};

function healthBarFull(shot) {
    const right = HEALTH.x + HEALTH.w - 1;
    const bottom = HEALTH.y + HEALTH.h - 1;
    const midY = HEALTH.y + HEALTH.h / 2;
    const white = [255, 255, 255];
    const spots = [
        ['outline', HEALTH.x, midY, white], ['outline', right, midY, white],
        ['outline', 600, HEALTH.y, white], ['outline', 600, bottom, white],
        ['fill', 500, midY, HEALTH.fill], ['fill', 703, midY, HEALTH.fill],
    ];
    for (const [part, x, y, expected] of spots) {
        const seen = pixel(shot, x, y);
        if (!near(seen, expected, 8)) {
            return `health bar ${part} at (${x},${y}): expected (${expected}), seen (${seen})`;
        }
    }
    const margin = 8;
    const m = matchColour(shot, {x: HEALTH.x - margin, y: HEALTH.y + 1, w: HEALTH.w + 2 * margin, h: HEALTH.h - 2},
                          HEALTH.fill, 0.03);
    const inner = (HEALTH.w - 2) * (HEALTH.h - 2);
    if (m.count !== inner || m.left !== HEALTH.x + 1 || m.right !== right - 1) {
        return `health bar fill: expected ${inner} pixels on x ${HEALTH.x + 1}..${right - 1}, seen ${m.count} on x ${m.left}..${m.right}`;
    }
    return null;
}

function levelWithFullHealth(shot) {
    return barsDark(shot) || healthBarFull(shot);
}

// The game-over screen: "Game Over" in (255,50,50) at full size from row 84 (the middle
// of the screen less 300), "Press <Space> to Continue" in yellow at half size from row
// 700, both centred, on the screen's dark red.
const GAME_OVER_TEXTS = [
    {text: 'Game Over', top: 84, height: 2 * TEXT_HEIGHT, rgb: [255, 50, 50], least: 1500},
    {text: 'Press <Space> to Continue', top: 700, height: TEXT_HEIGHT, rgb: [255, 255, 0], least: 500},
];

function gameOverShown(shot) {
    for (const text of GAME_OVER_TEXTS) {
        const m = matchColour(shot, {x: 0, y: 0, w: SCREEN_W, h: SCREEN_H}, text.rgb, 0.06);
        if (m.count < text.least) {
            return `"${text.text}": expected at least ${text.least} pixels of (${text.rgb}), seen ${m.count}`;
        }
        if (m.top < text.top || m.bottom > text.top + text.height) {
            return `"${text.text}": expected only on rows ${text.top}..${text.top + text.height}, seen on ${m.top}..${m.bottom}`;
        }
        if (Math.abs(m.left + m.right + 1 - SCREEN_W) > 2 * CENTRE_SLACK) {
            return `"${text.text}": expected centred on x ${SCREEN_W / 2}, seen on x ${m.left}..${m.right}`;
        }
    }
    // Between the texts' rows, nothing of the HUD's or the level's: no red above
    // the screen's own dark red (50,0,0) with the picture faintly over it.
    const corner = pixel(shot, 2, 2);
    if (corner[0] < 30 || corner[1] > 90 || corner[2] > 90) {
        return `expected the game-over screen's dark red in the corner, seen (${corner})`;
    }
    return null;
}

// --- The run ----------------------------------------------------------------------------

const problems = [];
const started = Date.now();
const log = (text) => console.log(`[${((Date.now() - started) / 1000).toFixed(1)}s] ${text}`);

async function expect(page, name, check, what, scale = 1, timeout = STAGE_TIMEOUT_MS) {
    const end = Date.now() + timeout;
    let why = 'nothing seen yet';
    for (;;) {
        if (problems.length > 0) {
            throw new Error(`the page reported an error while waiting for ${what}: ${problems[0]}`);
        }
        why = check(await grab(page, name, scale));
        if (why === null) {
            log(`seen: ${what}`);
            return;
        }
        if (Date.now() > end) {
            throw new Error(`${what} not seen after ${timeout / 1000}s: ${why} (screenshot ${name}.png)`);
        }
        if (timeout > STAGE_TIMEOUT_MS) {
            // A long wait looks less often, leaving the machine to the game.
            await frames(page, 30);
        }
    }
}

async function waitFor(page, what, test, ...args) {
    try {
        await page.waitForFunction(test, {timeout: STAGE_TIMEOUT_MS, polling: 100}, ...args);
    } catch (error) {
        throw new Error(`timed out waiting for ${what}`);
    }
    log(`seen: ${what}`);
}

// Animation frames: the game's own pace, so holding a key for some frames moves the
// ship however fast the machine is.
function frames(page, count) {
    return page.evaluate((n) => new Promise((resolve) => {
        const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
        requestAnimationFrame(step);
    }), count);
}

async function hold(page, key, count) {
    await page.keyboard.down(key);
    await frames(page, count);
    await page.keyboard.up(key);
}

// Taps every connection to a sound context's speakers, so the run can tell whether
// anything is heard.
function tapSound() {
    const connect = AudioNode.prototype.connect;
    window.soundTaps = [];
    AudioNode.prototype.connect = function (target, ...rest) {
        if (target instanceof AudioDestinationNode) {
            let tap = window.soundTaps.find((t) => t.context === target.context);
            if (!tap) {
                tap = {context: target.context, analyser: target.context.createAnalyser()};
                tap.analyser.fftSize = 2048;
                window.soundTaps.push(tap);
            }
            connect.call(this, tap.analyser);
        }
        return connect.call(this, target, ...rest);
    };
}

function soundHeard() {
    const samples = new Float32Array(2048);
    return (window.soundTaps || []).some((tap) => {
        if (tap.context.state !== 'running') {
            return false;
        }
        tap.analyser.getFloatTimeDomainData(samples);
        return samples.some((value) => Math.abs(value) > 1e-3);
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
        const state = `${shown ? 'shown' : 'hidden'} ${fill.style.width || '0%'}`;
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
    await timedChange(page, 'credits to title', () => page.keyboard.press('Space'),
                      'title-after-credits', titleShown, 'the title after the credits');
    // The pad's Start is Space: on through the instructions into the level.
    await timedChange(page, 'title to instructions', () => holdPad(page, PAD_START, 3),
                      'instructions', instructionsShown, 'the instructions screen after the pad\'s Start');
    await timedChange(page, 'instructions to level', () => page.keyboard.press('Space'),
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

    // A second game, the ship left where it starts under the aliens' fire until
    // its lives are gone.
    await page.keyboard.press('Space');
    await expect(page, 'instructions-again', instructionsShown, 'the instructions screen again');
    await page.keyboard.press('Space');
    await expect(page, 'level-again', levelWithFullHealth, 'the second game\'s HUD at full health');
    await expect(page, 'game-over', gameOverShown, 'the game-over screen', 1, GAME_OVER_TIMEOUT_MS);
    const gameOverSeen = await pageNow(page);
    // Seen some time after it came: the last seconds before, playing frames among them.
    changes.push({what: 'level to game over (the 5 s before it was seen)', from: gameOverSeen - 5000, to: gameOverSeen});
    await timedChange(page, 'game over to title', () => page.keyboard.press('Space'),
                      'title-after-game-over', titleShown, 'the title screen after the game-over screen');
    await reportFrames(page);
    await page.keyboard.press('Escape');
    await waitFor(page, 'the closing screen after Esc on the title',
                  () => !document.getElementById('thanks').hidden);
    await page.screenshot({path: path.join(workDir, 'thanks.png')});
    await page.click('#again');
    await waitFor(page, 'the start prompt again after "Play again"',
                  () => !document.getElementById('start').hidden && !document.getElementById('prompt').hidden);
    // Ctrl+X ends the game as Esc on the title does, from any screen.
    await page.click('#start');
    await expect(page, 'splash-again', splashShown, 'the splash screen again', SPLASH_SCALE);
    await page.keyboard.down('Control');
    await page.keyboard.press('x');
    await page.keyboard.up('Control');
    await waitFor(page, 'the closing screen after Ctrl+X', () => !document.getElementById('thanks').hidden);
    console.log(`figures: page load to splash ${splashMs} ms, to title ${titleMs} ms ` +
                '(headless, as soon as a screenshot shows it)');
}

// Where a file of Data/ lies in the packed data, as the program's loader lists it.
function packedRange(root, dataPath) {
    const script = fs.readFileSync(path.join(root, 'brindlewick.js'), 'utf8');
    const entry = new RegExp(`"filename":"/${dataPath}","start":(\\d+),"end":(\\d+)`).exec(script);
    if (!entry) {
        throw new Error(`/${dataPath} is not in the packed data`);
    }
    return {start: Number(entry[1]), end: Number(entry[2])};
}

// A shared picture that cannot be read ends the game with its message, on the page.
async function brokenPicture(browser, root) {
    const server = await serve(root, packedRange(root, 'Data/Images/background.png'));
    try {
        const page = await browser.newPage();
        const pageProblems = [];
        page.on('pageerror', (error) => pageProblems.push(`uncaught: ${error.message}`));
        await page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: 'load'});
        await page.click('#start');
        await waitFor(page, 'the message of a broken picture on the page',
                      () => !document.getElementById('message').hidden);
        const text = await page.$eval('#message-text', (element) => element.textContent);
        if (!/^Error loading image \S*background\.png$/.test(text)) {
            throw new Error(`expected "Error loading image ...background.png" on the page, seen "${text}"`);
        }
        const thanksShown = await page.$eval('#thanks', (element) => !element.hidden);
        if (thanksShown || pageProblems.length > 0) {
            throw new Error(`a broken picture: ${thanksShown ? 'the closing screen showed' : pageProblems[0]}`);
        }
        await page.screenshot({path: path.join(workDir, 'broken-picture.png')});
        await page.close();
    } finally {
        await chromium.stopServing(server);
    }
}

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(path.join(workDir, 'profile'), {recursive: true});
    const root = path.resolve(webDir);
    for (const file of ['index.html', 'brindlewick.js', 'brindlewick.wasm', 'brindlewick.data']) {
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
        browser = await chromium.launch(modulesDir, path.join(workDir, 'profile'));
        const page = await browser.newPage();
        page.on('console', (message) => {
            if (message.type() === 'error') {
                problems.push(`console error: ${message.text()}`);
            }
        });
        page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
        page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
        page.on('request', (request) => {
            if (!request.url().startsWith(url) && !request.url().startsWith('data:')) {
                problems.push(`request outside the page's folder: ${request.url()}`);
            }
        });
        await play(page, url);
        if (problems.length > 0) {
            throw new Error(problems.join('\n'));
        }
        await page.close();
        await brokenPicture(browser, root);
    } finally {
        if (browser) {
            await chromium.close(browser);
        }
        if (server) {
            await chromium.stopServing(server);
        }
    }
    console.log('PASS: progress bar, splash, title prompts, credits, instructions, HUD bars and health bar, ' +
                'game pad, sound, full screen (Ctrl+F, Alt+Enter), game over, Esc and Ctrl+X to the closing ' +
                'screen, a broken picture\'s message on the page');
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    console.error(`Screenshots are in ${workDir}`);
    process.exitCode = 1;
});
