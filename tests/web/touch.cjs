// Plays the web build with touches alone on a phone-sized page in the machine's Chromium
// (headless, touch emulated, software WebGL 2), with real touch events, several fingers
// at once: the buttons show without a touch, each named for screen readers, at least
// 48 CSS pixels, beside the picture and never over it; a tap on the page starts the game;
// Credits, a tap on the picture (a click) and Start lead through the title and the
// instructions into a level; a click on Left and a tap on Right too quick for a frame
// each move the ship; a thumb on Right and another on Fire together move the ship right
// and fire; lifting Fire leaves Right held; a finger sliding off Right lets go of it, and
// so does a cancelled touch; Pause stops the level and goes on, with Right held through
// it still held; Leave leaves it; a second game goes on to the game-over screen and from
// there to the title. Sound plays, nothing scrolls or zooms, a key hides the buttons and
// a touch brings them back. In portrait the picture sits on top and the buttons under
// it. Screenshots of both layouts are left in WORK_DIR.
//
// Usage: node touch.cjs WEB_DIR MODULES_DIR WORK_DIR
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const browsers = require('./browsers.cjs');
const {matchColour, titleShown, instructionsShown, creditsShown, levelWithFullHealth,
       gameOverShown, CYAN, SHOT_ROWS, shipX} = require('./screens.cjs');
const {Session, ShipGone, frames, tapSound, soundHeard} = require('./session.cjs');

const [webDir, modulesDir, workDir] = process.argv.slice(2);
if (!webDir || !modulesDir || !workDir) {
    console.error('usage: node touch.cjs WEB_DIR MODULES_DIR WORK_DIR');
    process.exit(2);
}

// A phone held sideways, then upright (CSS pixels; two device pixels each).
const LANDSCAPE = {width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true};
const PORTRAIT = {...LANDSCAPE, width: 390, height: 844, isLandscape: false};
const MIN_BUTTON = 48;
// A ship left under fire is shot down or runs out of time within some ninety seconds.
const GAME_OVER_TIMEOUT_MS = Number(process.env.GAME_OVER_TIMEOUT_MS || 240000);
const BUTTONS = ['left', 'right', 'fire', 'launch a turret', 'start', 'credits', 'pause', 'leave', 'full screen'];

const session = new Session(workDir);
const expect = (...args) => session.expect(...args);
const waitFor = (...args) => session.waitFor(...args);

// --- The ship on the picture -----------------------------------------------------------

// --- Fingers: real touch events, through the browser's input pipeline -------------------

class Fingers {
    constructor(client) {
        this.client = client;
        this.down = new Map();
    }

    async send(type, points) {
        await this.client.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    }

    // Fingers ({id, x, y}, each its own id) put down on the page in one event.
    async pressAll(points) {
        for (const {id, x, y} of points) {
            this.down.set(id, {id, x: Math.round(x), y: Math.round(y), radiusX: 4, radiusY: 4, force: 1});
        }
        await this.send('touchStart', [...this.down.values()]);
    }

    press(id, x, y) {
        return this.pressAll([{id, x, y}]);
    }

    async move(id, x, y) {
        Object.assign(this.down.get(id), {x: Math.round(x), y: Math.round(y)});
        await this.send('touchMove', [...this.down.values()]);
    }

    // Lifts one finger; the others stay down.
    async lift(id) {
        const point = this.down.get(id);
        this.down.delete(id);
        await this.send('touchEnd', [point]);
    }

    // The browser loses every touch at once (a call coming in, a system gesture).
    async cancel() {
        this.down.clear();
        await this.send('touchCancel', []);
    }

    async tap(x, y) {
        await this.press(99, x, y);
        await this.lift(99);
    }
}

// The middle of the button a screen reader knows by name.
async function buttonCentre(page, name) {
    const button = await page.$(`::-p-aria([name="${name}"][role="button"])`);
    if (!button) {
        throw new Error(`no button named "${name}"`);
    }
    const box = await button.boundingBox();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

async function tapButton(page, fingers, name) {
    const {x, y} = await buttonCentre(page, name);
    await fingers.tap(x, y);
}

// A click on Left (a screen reader's or a mouse's: the button's press and release come
// in one go) and a tap on Right too quick for a frame each last a step of the game:
// the ship glides a little way left, then right.
async function clickAndQuickTap(page, fingers, right) {
    const fromX = await session.shipAt(page, 'before-click');
    const leftButton = await page.$('::-p-aria([name="left"][role="button"])');
    await leftButton.evaluate((button) => button.click());
    await frames(page, 30);
    const clickedX = await session.shipAt(page, 'after-click');
    if (clickedX > fromX - 8) {
        throw new Error(`a click on Left: expected the ship left of x ${fromX}, seen x ${clickedX} (after-click.png)`);
    }
    await fingers.tap(right.x, right.y);
    await frames(page, 30);
    const tappedX = await session.shipAt(page, 'after-quick-tap');
    if (tappedX < clickedX + 8) {
        throw new Error(`a quick tap on Right: expected the ship right of x ${clickedX}, seen x ${tappedX} ` +
                        '(after-quick-tap.png)');
    }
    session.log(`seen: a click on Left took the ship from x ${fromX} to ${clickedX}, a quick tap on Right to ${tappedX}`);
}

// Pause holds the level still, Right or not; a second tap goes on, and Right, held all
// the while, takes the ship right: a held button outlasts the keys' flush. Should the
// aliens shoot the ship down meanwhile, this is tried again once it is back.
async function pauseWithRightHeld(page, fingers, right) {
    for (let attempt = 1; ; ++attempt) {
        const state = {paused: false, held: false};
        try {
            await pauseOnce(page, fingers, right, state);
            return;
        } catch (error) {
            if (!(error instanceof ShipGone) || attempt === 3) {
                throw error;
            }
            if (state.held) {
                await fingers.lift(4);
            }
            if (state.paused) {
                await tapButton(page, fingers, 'pause');
            }
            session.log('the ship was shot down: Pause is tried again once it is back');
            await session.expect(page, 'ship-back', (shot) => (shipX(shot) === null ? 'no ship yet' : null),
                                 'the ship back after dying');
        }
    }
}

async function pauseOnce(page, fingers, right, state) {
    await tapButton(page, fingers, 'pause');
    state.paused = true;
    await frames(page, 3);
    const pausedX = await session.shipAt(page, 'paused');
    await fingers.press(4, right.x, right.y);
    state.held = true;
    await frames(page, 20);
    const stillPausedX = await session.shipAt(page, 'paused-right');
    if (stillPausedX !== pausedX) {
        throw new Error(`paused, expected the ship to stay at x ${pausedX}, seen x ${stillPausedX} (paused-right.png)`);
    }
    await tapButton(page, fingers, 'pause');
    state.paused = false;
    await frames(page, 20);
    const goneOnX = await session.shipAt(page, 'unpaused-right');
    await fingers.lift(4);
    state.held = false;
    if (goneOnX < pausedX + 20) {
        throw new Error(`after a second tap on Pause, expected Right, held through the pause, to move the ship ` +
                        `right of x ${pausedX}, seen x ${goneOnX} (unpaused-right.png)`);
    }
    session.log(`seen: Pause held the level still, and after a second tap Right, held through it, took the ` +
                `ship from x ${pausedX} to ${goneOnX}`);
}

// --- The page's layout ----------------------------------------------------------------

// Every button named, shown, at least MIN_BUTTON square, inside the page and clear of
// the picture; whether the picture is beside them or above them.
async function checkLayout(page, orientation) {
    const picture = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().toJSON());
    const view = await page.evaluate(() => ({width: innerWidth, height: innerHeight}));
    const problems = [];
    for (const name of BUTTONS) {
        const button = await page.$(`::-p-aria([name="${name}"][role="button"])`);
        const box = button && await button.boundingBox();
        if (!box) {
            problems.push(`"${name}": no button shown by that name`);
            continue;
        }
        if (box.width < MIN_BUTTON || box.height < MIN_BUTTON) {
            problems.push(`"${name}": ${box.width}x${box.height}, under ${MIN_BUTTON} CSS pixels`);
        }
        if (box.x < 0 || box.y < 0 || box.x + box.width > view.width || box.y + box.height > view.height) {
            problems.push(`"${name}": outside the page at ${JSON.stringify(box)}`);
        }
        const over = box.x < picture.right && box.x + box.width > picture.left &&
            box.y < picture.bottom && box.y + box.height > picture.top;
        if (over) {
            problems.push(`"${name}" covers the picture: ${JSON.stringify(box)} over ${JSON.stringify(picture)}`);
        }
        if (orientation === 'portrait' && box.y < picture.bottom) {
            problems.push(`"${name}" is not under the picture`);
        }
    }
    // The picture as large as the layout leaves it: the whole height in landscape, the
    // whole width in portrait.
    const fills = orientation === 'landscape' ? Math.abs(picture.height - view.height) < 1
        : Math.abs(picture.width - view.width) < 1 && picture.top < 1;
    if (!fills) {
        problems.push(`the picture is ${picture.width}x${picture.height} at (${picture.left},${picture.top}) ` +
                      `in a ${view.width}x${view.height} page`);
    }
    if (problems.length > 0) {
        throw new Error(`${orientation}: ${problems.join('; ')}`);
    }
    session.log(`seen: the ${orientation} layout, every button named, large enough and clear of the picture`);
}

// Nothing has scrolled or zoomed the page.
async function checkStill(page) {
    const view = await page.evaluate(() => ({
        x: scrollX, y: scrollY, scale: visualViewport.scale,
        top: document.scrollingElement.scrollTop, left: document.scrollingElement.scrollLeft,
    }));
    if (view.x !== 0 || view.y !== 0 || view.top !== 0 || view.left !== 0 || view.scale !== 1) {
        throw new Error(`the page scrolled or zoomed: ${JSON.stringify(view)}`);
    }
}

// --- The run ------------------------------------------------------------------------

async function play(page, url) {
    const client = await page.createCDPSession();
    const fingers = new Fingers(client);
    await page.setViewport(LANDSCAPE);
    await page.evaluateOnNewDocument(tapSound);
    await page.goto(url, {waitUntil: 'load'});
    // A finger is the main pointer: the buttons are there before any touch.
    await waitFor(page, 'the touch controls before a touch', () => document.documentElement.classList.contains('touch'));
    await waitFor(page, 'the start prompt', () => !document.getElementById('prompt').hidden &&
                  document.getElementById('prompt').textContent === 'Tap to start');
    await checkLayout(page, 'landscape');

    const picture = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().toJSON());
    const middle = {x: picture.x + picture.width / 2, y: picture.y + picture.height / 2};
    await fingers.tap(middle.x, middle.y);
    await waitFor(page, 'the game running after a tap', () => document.getElementById('start').hidden);
    await expect(page, 'title', titleShown, 'the title screen\'s prompts');

    await tapButton(page, fingers, 'credits');
    await expect(page, 'credits', creditsShown, 'the credits after a tap on "credits"');
    // A tap on the picture is a click, which the credits take to go back.
    await fingers.tap(middle.x, middle.y);
    await expect(page, 'title-after-credits', titleShown, 'the title after a tap on the credits');
    await tapButton(page, fingers, 'start');
    await expect(page, 'instructions', instructionsShown, 'the instructions after a tap on "start"');
    await tapButton(page, fingers, 'start');
    await expect(page, 'level', levelWithFullHealth, 'the level\'s HUD after a tap on "start"');

    const right = await buttonCentre(page, 'right');
    const fire = await buttonCentre(page, 'fire');
    const left = await buttonCentre(page, 'left');
    await clickAndQuickTap(page, fingers, right);

    // One thumb on Right, the other on Fire, both down at once.
    const startX = await session.shipAt(page, 'ship-start');
    await fingers.pressAll([{id: 1, ...right}, {id: 2, ...fire}]);
    // Shots fly fast and burst on the aliens: looked for until one is seen in flight.
    let movedX = null;
    await expect(page, 'right-and-fire', (shot) => {
        movedX = shipX(shot);
        const shots = matchColour(shot, SHOT_ROWS, CYAN, 0.12).count;
        return movedX !== null && movedX >= startX + 20 && shots >= 30 ? null
            : `expected the ship right of x ${startX} and shots above it, seen the ship at x ${movedX} ` +
              `and ${shots} pixels of shots`;
    }, `Right and Fire held together: the ship right of x ${startX}, and its shots`);
    await waitFor(page, 'sound playing from the touches', soundHeard);

    // Lift the thumb on Fire and put one on Left: Right is still held, so Left only
    // cancels it, and the ship goes on as it went (or stays at the edge).
    await fingers.lift(2);
    await fingers.press(3, left.x, left.y);
    await frames(page, 30);
    const heldX = await session.shipAt(page, 'right-and-left');
    // (The middle of the ship's cyan shifts a little as it banks.)
    if (heldX < movedX - 15) {
        throw new Error(`with Fire let go, expected Right still held against Left and the ship at x ${movedX} ` +
                        `or right of it, seen x ${heldX} (right-and-left.png)`);
    }
    session.log(`seen: Fire let go, Right still held: Left only cancelled it (the ship at x ${heldX})`);

    // Slide the thumb on Right off onto the picture: Right is let go, and Left alone
    // takes the ship back left.
    await fingers.move(1, middle.x, middle.y);
    await frames(page, 30);
    const backX = await session.shipAt(page, 'left-after-slide');
    if (backX > heldX - 20) {
        throw new Error(`after sliding off Right, expected Left alone to take the ship left of x ${heldX}, ` +
                        `seen x ${backX} (left-after-slide.png)`);
    }
    session.log(`seen: a finger slid off Right let go of it: Left took the ship from x ${heldX} to ${backX}`);
    await fingers.lift(3);
    await fingers.lift(1);

    // A lost touch lets go of everything: with Right held, the touches are cancelled,
    // and Left alone takes the ship left.
    await fingers.press(6, right.x, right.y);
    await frames(page, 20);
    await fingers.cancel();
    // (Where the ship is before Left goes down: a slow look would let Left take it away.)
    const cancelX = await session.shipAt(page, 'cancelled');
    await fingers.press(7, left.x, left.y);
    await frames(page, 30);
    const afterCancelX = await session.shipAt(page, 'left-after-cancel');
    await fingers.lift(7);
    if (afterCancelX > cancelX - 20) {
        throw new Error(`after the touches were cancelled, expected Left alone to take the ship left of x ` +
                        `${cancelX}, seen x ${afterCancelX} (left-after-cancel.png)`);
    }
    session.log(`seen: cancelled touches let go of Right: Left took the ship from x ${cancelX} to ${afterCancelX}`);

    await pauseWithRightHeld(page, fingers, right);

    // A double tap and a swipe on the bars neither zoom nor scroll.
    const bar = await page.$eval('#pad-left', (pad) => pad.getBoundingClientRect().toJSON());
    const spot = {x: bar.x + bar.width / 2, y: bar.y + bar.height / 2};
    await fingers.tap(spot.x, spot.y);
    await fingers.tap(spot.x, spot.y);
    await fingers.press(5, spot.x, spot.y);
    await fingers.move(5, spot.x + 30, spot.y - 150);
    await fingers.lift(5);
    await frames(page, 10);
    await checkStill(page);
    session.log('seen: no scroll or zoom after a double tap and a swipe');

    await tapButton(page, fingers, 'leave');
    await expect(page, 'title-after-leave', titleShown, 'the title after a tap on "leave"');
    await page.screenshot({path: path.join(workDir, 'phone-landscape.png')});

    // A whole game by touch: into a level, where the ship sits under fire until its
    // lives are gone, then on from the game-over screen to the title.
    await tapButton(page, fingers, 'start');
    await expect(page, 'instructions-again', instructionsShown, 'the instructions again');
    await tapButton(page, fingers, 'start');
    await expect(page, 'level-again', levelWithFullHealth, 'the second game\'s HUD');
    await expect(page, 'game-over', gameOverShown, 'the game-over screen', 1, GAME_OVER_TIMEOUT_MS);
    await tapButton(page, fingers, 'start');
    await expect(page, 'title-after-game-over', titleShown, 'the title after a tap on the game-over screen');

    // A key hides the buttons; the next touch brings them back.
    await page.keyboard.press('Shift');
    await waitFor(page, 'the touch controls hidden after a key', () => !document.documentElement.classList.contains('touch'));
    await fingers.tap(5, 5);
    await waitFor(page, 'the touch controls back on a touch', () => document.documentElement.classList.contains('touch'));

    await page.setViewport(PORTRAIT);
    await frames(page, 3);
    await checkLayout(page, 'portrait');
    await expect(page, 'portrait-title', titleShown, 'the title in portrait');
    await page.screenshot({path: path.join(workDir, 'phone-portrait.png')});
    await checkStill(page);
}

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(path.join(workDir, 'profile'), {recursive: true});
    const root = path.resolve(webDir);
    let server = null;
    let browser = null;
    try {
        server = await browsers.serve(root);
        const url = `http://127.0.0.1:${server.address().port}/`;
        session.log(`serving ${root} at ${url}`);
        browser = await browsers.launch(modulesDir, path.join(workDir, 'profile'));
        const page = await browser.newPage();
        session.watch(page, url);
        await play(page, url);
        session.check();
    } finally {
        if (browser) {
            await browsers.close(browser);
        }
        if (server) {
            await browsers.stopServing(server);
        }
    }
    console.log('PASS: touch controls named, large enough and clear of the picture in landscape and portrait; ' +
                'taps to start, credits, a click on the picture, start; a click and a quick tap; Right and Fire ' +
                'held together, Fire let go, a finger slid off Right, cancelled touches; Pause, with Right held ' +
                'through it; Leave; a game to its end; sound; no scroll or zoom; a key hides the controls');
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    console.error(`Screenshots are in ${workDir}`);
    process.exitCode = 1;
});
