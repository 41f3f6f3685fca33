// Plays the web build in WebKit, Safari's engine, as WebKitGTK's MiniBrowser runs it
// under WebKitWebDriver (webkit.sh starts both, in a window on an Xvfb of its own).
//
// By keys, as the Firefox test plays: the splash, the title, the
// credits, the instructions, the level's HUD, flying and firing, sound from a running
// sound context, full screen on Ctrl+F and Alt+Enter and back, Esc to the title (no
// touch buttons shown), Esc on the title to the closing screen.
//
// By touch, as an older Safari would run it: WebKitGTK's WebDriver sends a "touch"
// pointer as a mouse, and its pages have no Touch constructor, so the test dispatches
// the page's touch events itself, each TouchEvent given its list of fingers. The page
// is told it has sound only as webkitAudioContext and full screen only by the prefixed
// names (webkitRequestFullscreen, webkitFullscreenElement), so its fallbacks for them
// are what runs: a tap shows the buttons and starts the game; Credits and Start lead
// into a level; a click on Left and a tap on Right too quick for a frame each move the
// ship; Right and Fire held together move it and fire; Pause stops the level and goes
// on with Right held through it still held; sound plays; the full-screen button takes
// the page to full screen and back; a pinch is refused; Leave leaves the level and then
// the game. Last, a page with no full screen at all (an iPhone's) shows no button for it.
//
// Any error in the page's console or uncaught in it fails the run, and so does any
// request the server could not answer.
//
// Usage: node webkit.cjs WEB_DIR MODULES_DIR WORK_DIR DRIVER_PORT
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const browsers = require('./browsers.cjs');
const {Driver} = require('./webdriver.cjs');
const {SPLASH_SCALE, titleShown, splashShown, instructionsShown, creditsShown, barsDark, levelWithFullHealth,
       matchColour, CYAN, SHOT_ROWS, shipX} = require('./screens.cjs');
const {Session, ShipGone, frames, hold, tapSound, soundHeard} = require('./session.cjs');

const [webDir, modulesDir, workDir, port] = process.argv.slice(2);
if (!webDir || !modulesDir || !workDir || !port) {
    console.error('usage: node webkit.cjs WEB_DIR MODULES_DIR WORK_DIR DRIVER_PORT');
    process.exit(2);
}

const session = new Session(workDir);
const log = (text) => session.log(text);
const expect = (...args) => session.expect(...args);
const waitFor = (...args) => session.waitFor(...args);
const SPACE = ' ';
// The page the test opens: the game's own, with this run before its scripts.
const TEST_PAGE = 'webkit.html';
// The width of each bar of touch buttons in landscape (page.css).
const TOUCH_BAR = 2 * 60 + 3 * 8;

// --- Before the page's own scripts -------------------------------------------------------

// Notes what goes wrong on the page; with "old-safari" in the address, leaves sound
// only as webkitAudioContext and full screen only by its prefixed names; with
// "no-full-screen", leaves no full screen at all.
function pageHooks() {
    window.testProblems = [];
    const consoleError = console.error;
    console.error = function (...args) {
        window.testProblems.push(`console error: ${args.join(' ')}`);
        return consoleError.apply(this, args);
    };
    window.addEventListener('error', (event) => window.testProblems.push(`uncaught: ${event.message}`));
    window.addEventListener('unhandledrejection',
                            (event) => window.testProblems.push(`unhandled rejection: ${event.reason}`));
    const options = new URLSearchParams(location.search);
    // Gone, or where it cannot be deleted, undefined (and still writable).
    const hide = (object, name) => {
        for (let o = object; o; o = Object.getPrototypeOf(o)) {
            delete o[name];
        }
        if (name in object) {
            Object.defineProperty(object, name, {value: undefined, writable: true, configurable: true});
        }
    };
    if (options.has('old-safari')) {
        window.webkitAudioContext = window.AudioContext;
        hide(window, 'AudioContext');
        for (const name of ['fullscreenEnabled', 'fullscreenElement', 'exitFullscreen']) {
            hide(document, name);
        }
        hide(document.documentElement, 'requestFullscreen');
        // What the page's scripts find, before they wrap the sound context in their own.
        window.testFallbacks = {
            audio: !window.AudioContext && typeof window.webkitAudioContext === 'function',
            fullScreen: document.fullscreenElement === undefined && !document.documentElement.requestFullscreen &&
                document.webkitFullscreenElement === null,
        };
    }
    if (options.has('no-full-screen')) {
        for (const name of ['fullscreenEnabled', 'webkitFullscreenEnabled']) {
            Object.defineProperty(Document.prototype, name, {get: () => false, configurable: true});
        }
    }
}

// index.html with the hooks (and the sound tap) run first.
function testPage(root) {
    const page = fs.readFileSync(path.join(root, 'index.html'), 'utf8');
    // WebKit's text gives the list of keys under the picture a height in fractions of a
    // pixel, and the picture between them would be blended across rows: a whole number
    // of pixels keeps it crisp, as the screens' checks need.
    const hooks = `<script>(${pageHooks})();(${tapSound})();</script>\n` +
        '<style>#controls { height: 64px; overflow: hidden; }</style>';
    if (!page.includes('<head>')) {
        throw new Error('index.html has no <head>');
    }
    return page.replace('<head>', `<head>\n${hooks}`);
}

async function checkPage(page) {
    const problems = await page.evaluate(() => window.testProblems);
    session.problems.push(...problems);
    session.check();
}

// --- Fingers, dispatched in the page -------------------------------------------------------

// In the page: fingers ({id, x, y}) put down, moved or lifted, as a TouchEvent of type
// sent to where each finger first came down; its touch lists are the test's own.
function touchInPage(type, changed) {
    const fingers = window.testFingers || (window.testFingers = new Map());
    const touches = changed.map(({id, x, y}) => {
        const target = type === 'touchstart' ? document.elementFromPoint(x, y) || document.body
            : fingers.get(id).target;
        return {identifier: id, target, clientX: x, clientY: y, pageX: x, pageY: y, screenX: x, screenY: y,
                radiusX: 4, radiusY: 4, force: 1};
    });
    for (const touch of touches) {
        if (type === 'touchend' || type === 'touchcancel') {
            fingers.delete(touch.identifier);
        } else {
            fingers.set(touch.identifier, touch);
        }
    }
    const event = new TouchEvent(type, {bubbles: true, cancelable: true, composed: true});
    const all = [...fingers.values()];
    Object.defineProperty(event, 'changedTouches', {value: touches});
    Object.defineProperty(event, 'touches', {value: all});
    Object.defineProperty(event, 'targetTouches', {value: all.filter((t) => t.target === touches[0].target)});
    return touches[0].target.dispatchEvent(event);
}

class Fingers {
    constructor(page) {
        this.page = page;
    }

    press(id, {x, y}) {
        return this.page.evaluate(touchInPage, 'touchstart', [{id, x, y}]);
    }

    lift(id, {x, y}) {
        return this.page.evaluate(touchInPage, 'touchend', [{id, x, y}]);
    }

    // Put down and lifted with no frame between.
    tap({x, y}) {
        return this.page.evaluate(`(spot) => {
            const touch = ${touchInPage};
            touch('touchstart', [{id: 99, ...spot}]);
            touch('touchend', [{id: 99, ...spot}]);
        }`, {x, y});
    }
}

async function buttonCentre(page, name) {
    const box = await page.evaluate((label) => {
        const button = document.querySelector(`#touch button[aria-label="${label}"]`);
        return button && button.offsetParent !== null ? button.getBoundingClientRect().toJSON() : null;
    }, name);
    if (!box) {
        throw new Error(`no button named "${name}" shown`);
    }
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

async function tapButton(page, fingers, name) {
    await fingers.tap(await buttonCentre(page, name));
}

// --- The runs ---------------------------------------------------------------------------

// Sizes the window so the page is inner wide and high.
async function sizePage(page, driver, width, height) {
    const rect = await driver.in('/window/rect', 'GET');
    const inner = await page.evaluate(() => ({width: innerWidth, height: innerHeight}));
    await driver.in('/window/rect', 'POST', {width: rect.width + width - inner.width,
                                             height: rect.height + height - inner.height});
    await waitFor(page, `a page of ${width}x${height}`,
                  (w, h) => innerWidth === w && innerHeight === h, width, height);
}

async function fullScreenKeys(page, modifier, key, element) {
    for (const full of [true, false]) {
        await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        await page.keyboard.up(modifier);
        await waitFor(page, `${full ? 'full screen' : 'the window again'} after ${modifier}+${key}`,
                      (name, wanted) => (document[name] != null) === wanted, element, full);
    }
}

async function byKeys(page, driver, url) {
    await page.goto(url);
    await sizePage(page, driver, 1024, 900);
    await waitFor(page, 'the start prompt', () => !document.getElementById('prompt').hidden);
    await page.click('#start');
    await waitFor(page, 'the game running', () => document.getElementById('start').hidden);
    let box = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().toJSON());
    if (box.y !== Math.round(box.y)) {
        // Centred in an odd number of spare rows: one row more puts it on whole pixels.
        await sizePage(page, driver, 1024, 901);
        box = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().toJSON());
    }
    if (box.width !== 1024 || box.height !== 768 || box.y !== Math.round(box.y)) {
        throw new Error(`expected the canvas at 1024x768 on whole pixels, seen ${JSON.stringify(box)}`);
    }
    await expect(page, 'splash', splashShown, 'the splash screen', SPLASH_SCALE);
    await expect(page, 'title', titleShown, 'the title screen\'s prompts');
    await page.keyboard.press('c');
    await expect(page, 'credits', creditsShown, 'the credits after C');
    await page.keyboard.press(SPACE);
    await expect(page, 'title-after-credits', titleShown, 'the title after the credits');
    await page.keyboard.press(SPACE);
    await expect(page, 'instructions', instructionsShown, 'the instructions after Space');
    await page.keyboard.press(SPACE);
    await expect(page, 'level', levelWithFullHealth, 'the level\'s HUD at full health');
    await hold(page, 'ArrowLeft', 20);
    await hold(page, 'ArrowRight', 20);
    await page.keyboard.down('z');
    await hold(page, 'ArrowUp', 10);
    await page.keyboard.up('z');
    await expect(page, 'level-played', barsDark, 'the HUD\'s dark bars after flying and firing');
    await waitFor(page, 'a running sound context playing sound', soundHeard);
    await fullScreenKeys(page, 'Control', 'f', 'fullscreenElement');
    await fullScreenKeys(page, 'Alt', 'Enter', 'fullscreenElement');
    await page.keyboard.press('Escape');
    await expect(page, 'title-again', titleShown, 'the title after Esc in the level');
    if (await page.$eval('#touch', (touch) => getComputedStyle(touch).display !== 'none')) {
        throw new Error('the touch buttons showed on a page played by mouse and keys');
    }
    await page.keyboard.press('Escape');
    await waitFor(page, 'the closing screen after Esc on the title', () => !document.getElementById('thanks').hidden);
    await checkPage(page);
}

async function byTouch(page, driver, url) {
    const fingers = new Fingers(page);
    await page.goto(`${url}?old-safari`);
    // A bar of buttons either side of the picture, which shows at its own size.
    await sizePage(page, driver, 1024 + 2 * TOUCH_BAR, 768);
    const fallbacks = await page.evaluate(() => window.testFallbacks);
    if (!fallbacks || !fallbacks.audio || !fallbacks.fullScreen) {
        throw new Error(`the page was not left with only the prefixed names: ${JSON.stringify(fallbacks)}`);
    }
    await waitFor(page, 'the start prompt', () => !document.getElementById('prompt').hidden);
    const picture = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().toJSON());
    await fingers.tap({x: picture.x + picture.width / 2, y: picture.y + picture.height / 2});
    await waitFor(page, 'the touch buttons after a touch', () => document.documentElement.classList.contains('touch'));
    await tapButton(page, fingers, 'start');
    await waitFor(page, 'the game running after a tap', () => document.getElementById('start').hidden);
    await expect(page, 'touch-title', titleShown, 'the title');
    await tapButton(page, fingers, 'credits');
    await expect(page, 'touch-credits', creditsShown, 'the credits after a tap on "credits"');
    await tapButton(page, fingers, 'start');
    await expect(page, 'touch-title-again', titleShown, 'the title after a tap on "start"');
    await tapButton(page, fingers, 'start');
    await expect(page, 'touch-instructions', instructionsShown, 'the instructions after a tap on "start"');
    await tapButton(page, fingers, 'start');
    await expect(page, 'touch-level', levelWithFullHealth, 'the level after a tap on "start"');

    const right = await buttonCentre(page, 'right');
    const fire = await buttonCentre(page, 'fire');
    // A click on Left (a real one, from the driver), then a tap on Right with no frame
    // between its start and its end.
    const fromX = await session.shipAt(page, 'before-click');
    await page.click('#touch button[aria-label="left"]');
    await frames(page, 30);
    const clickedX = await session.shipAt(page, 'after-click');
    await fingers.tap(right);
    await frames(page, 30);
    const tappedX = await session.shipAt(page, 'after-quick-tap');
    if (clickedX > fromX - 8 || tappedX < clickedX + 8) {
        throw new Error(`a click on Left and a quick tap on Right: expected the ship left of x ${fromX} and then ` +
                        `right of that, seen x ${clickedX} and ${tappedX}`);
    }
    log(`seen: a click on Left took the ship from x ${fromX} to ${clickedX}, a quick tap on Right to ${tappedX}`);

    await fingers.press(1, right);
    await fingers.press(2, fire);
    let movedX = null;
    await expect(page, 'right-and-fire', (shot) => {
        movedX = shipX(shot);
        const shots = matchColour(shot, SHOT_ROWS, CYAN, 0.12).count;
        return movedX !== null && movedX >= tappedX + 20 && shots >= 30 ? null
            : `expected the ship right of x ${tappedX} and shots above it, seen x ${movedX} and ${shots} pixels of shots`;
    }, 'Right and Fire held together: the ship moving right, and its shots');
    await fingers.lift(2, fire);
    await fingers.lift(1, right);
    await waitFor(page, 'sound from a webkitAudioContext', soundHeard);

    // Back left a way, then Right held through a pause; again should the aliens shoot the
    // ship down meanwhile, once it is back.
    for (let attempt = 1; ; ++attempt) {
        const state = {paused: false, held: false};
        try {
            await pauseWithRightHeld(page, fingers, right, state);
            break;
        } catch (error) {
            if (!(error instanceof ShipGone) || attempt === 3) {
                throw error;
            }
            if (state.held) {
                await fingers.lift(4, right);
            }
            if (state.paused) {
                await tapButton(page, fingers, 'pause');
            }
            log('the ship was shot down: Pause is tried again once it is back');
            await expect(page, 'ship-back', (shot) => (shipX(shot) === null ? 'no ship yet' : null),
                         'the ship back after dying');
        }
    }

    // The full-screen button (clicked: a synthetic touch may not ask for full screen).
    for (const full of [true, false]) {
        await page.click('#full-screen');
        await waitFor(page, full ? 'full screen by its prefixed name' : 'the window again',
                      (wanted) => (document.webkitFullscreenElement != null) === wanted, full);
    }
    const pinchRefused = await page.evaluate(() => !document.body.dispatchEvent(
        new Event('gesturestart', {bubbles: true, cancelable: true})));
    if (!pinchRefused) {
        throw new Error('a pinch (gesturestart) was not refused');
    }
    log('seen: a pinch refused');
    await tapButton(page, fingers, 'leave');
    await expect(page, 'touch-title-after-leave', titleShown, 'the title after a tap on "leave"');
    await tapButton(page, fingers, 'leave');
    await waitFor(page, 'the closing screen after a tap on "leave" on the title',
                  () => !document.getElementById('thanks').hidden);
    await checkPage(page);
}

async function pauseWithRightHeld(page, fingers, right, state) {
    const left = await buttonCentre(page, 'left');
    await fingers.press(3, left);
    await frames(page, 40);
    await fingers.lift(3, left);
    await tapButton(page, fingers, 'pause');
    state.paused = true;
    await frames(page, 3);
    const pausedX = await session.shipAt(page, 'paused');
    await fingers.press(4, right);
    state.held = true;
    await frames(page, 20);
    const stillX = await session.shipAt(page, 'paused-right');
    await tapButton(page, fingers, 'pause');
    state.paused = false;
    await frames(page, 20);
    const goneOnX = await session.shipAt(page, 'unpaused-right');
    await fingers.lift(4, right);
    state.held = false;
    if (stillX !== pausedX || goneOnX < pausedX + 20) {
        throw new Error(`Pause, Right held through it: expected the ship still at x ${pausedX}, then right of it; ` +
                        `seen x ${stillX}, then ${goneOnX}`);
    }
    log(`seen: paused at x ${pausedX}, and Right held through the pause took the ship on to x ${goneOnX}`);
}

async function noFullScreen(page, url) {
    const fingers = new Fingers(page);
    await page.goto(`${url}?no-full-screen`);
    await fingers.tap({x: 5, y: 5});
    await waitFor(page, 'the touch buttons after a touch', () => document.documentElement.classList.contains('touch'));
    const shown = await page.evaluate(() => document.getElementById('full-screen').offsetParent !== null);
    if (shown) {
        throw new Error('the full-screen button showed where the browser has no full screen');
    }
    log('seen: no full-screen button where the browser has none');
    await checkPage(page);
}

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(workDir, {recursive: true});
    const root = path.resolve(webDir);
    let server = null;
    const driver = new Driver(port);
    try {
        server = await browsers.serve(root, {extra: {[TEST_PAGE]: testPage(root)}});
        const url = `http://127.0.0.1:${server.address().port}/${TEST_PAGE}`;
        log(`serving ${root} at ${url}`);
        await driver.ready(30000);
        const page = await driver.open();
        log(`${driver.capabilities.browserName} ${driver.capabilities.browserVersion}`);
        await byKeys(page, driver, url);
        await byTouch(page, driver, url);
        await noFullScreen(page, url);
        const failed = server.sent.filter(({status}) => status >= 400);
        if (failed.length > 0) {
            throw new Error(`requests the server could not answer: ${JSON.stringify(failed)}`);
        }
    } finally {
        await driver.close().catch(() => {});
        if (server) {
            await browsers.stopServing(server);
        }
    }
    console.log('PASS (webkit): by keys the splash, title, credits, instructions, HUD, sound, full ' +
                'screen (Ctrl+F, Alt+Enter), Esc to the title and to the closing screen; by touch, with sound ' +
                'and full screen by their prefixed names: the buttons, a click and a quick tap, Right and Fire ' +
                'held, Right held through a pause, sound, full screen, a pinch refused, Leave; no full-screen ' +
                'button where there is none');
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    console.error(`Screenshots are in ${workDir}`);
    process.exitCode = 1;
});
