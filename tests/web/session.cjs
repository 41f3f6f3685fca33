// What a browser test does with a page, shared by the tests: collects what goes wrong on
// it, waits for a picture or a state of the page (never a fixed time), counts animation
// frames, holds keys, and listens for sound.
'use strict';

const path = require('node:path');
const {grab, shipX} = require('./screens.cjs');

const STAGE_TIMEOUT_MS = Number(process.env.STAGE_TIMEOUT_MS || 60000);

class Session {
    // Screenshots go to workDir.
    constructor(workDir) {
        this.workDir = workDir;
        this.problems = [];
        this.started = Date.now();
    }

    log(text) {
        console.log(`[${((Date.now() - this.started) / 1000).toFixed(1)}s] ${text}`);
    }

    // Anything that goes wrong on the page is a problem: an error in its console, an
    // uncaught exception, a request that failed or went outside the page's folder.
    watch(page, folderUrl) {
        page.on('console', (message) => {
            if (message.type() === 'error') {
                this.problems.push(`console error: ${message.text()}`);
            }
        });
        page.on('pageerror', (error) => this.problems.push(`uncaught: ${error.message}`));
        page.on('requestfailed', (request) => this.problems.push(`request failed: ${request.url()}`));
        page.on('request', (request) => {
            // The page runs the game's script from the bytes it brought in (a blob: address).
            const made = request.url().startsWith('data:') || request.url().startsWith('blob:');
            if (!request.url().startsWith(folderUrl) && !made) {
                this.problems.push(`request outside the page's folder: ${request.url()}`);
            }
        });
    }

    // Throws with every problem seen so far, if any.
    check() {
        if (this.problems.length > 0) {
            throw new Error(this.problems.join('\n'));
        }
    }

    // Takes screenshots (name.png) until check passes on one; gives up after timeout.
    async expect(page, name, check, what, scale = 1, timeout = STAGE_TIMEOUT_MS) {
        const end = Date.now() + timeout;
        for (;;) {
            if (this.problems.length > 0) {
                throw new Error(`the page reported an error while waiting for ${what}: ${this.problems[0]}`);
            }
            const why = check(await grab(page, path.join(this.workDir, name + '.png'), scale));
            if (why === null) {
                this.log(`seen: ${what}`);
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

    async waitFor(page, what, test, ...args) {
        try {
            await page.waitForFunction(test, {timeout: STAGE_TIMEOUT_MS, polling: 100}, ...args);
        } catch (error) {
            throw new Error(`timed out waiting for ${what}`);
        }
        this.log(`seen: ${what}`);
    }

    // Where the ship is on the picture (screenshot name.png); looked for again a few frames
    // on, should the picture catch it fading from a flash. ShipGone when it is not on its
    // rows.
    async shipAt(page, name) {
        for (let look = 0; look < 3; ++look) {
            const x = shipX(await grab(page, path.join(this.workDir, name + '.png')));
            if (x !== null) {
                return x;
            }
            await frames(page, 5);
        }
        throw new ShipGone(`the ship was not found on its rows (screenshot ${name}.png)`);
    }
}

// The ship is gone from its rows while it dies.
class ShipGone extends Error {}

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
// anything is heard. Runs in the page before its own scripts.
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

// In the page: a running sound context is playing something.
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

module.exports = {STAGE_TIMEOUT_MS, Session, ShipGone, frames, hold, tapSound, soundHeard};
