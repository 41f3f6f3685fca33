// What the game's picture shows, as the browser tests look at it: the page cut to the
// canvas and decoded, and the checks each screen must pass (each returns null when
// the picture passes, or what it saw instead). The checks read the picture at the
// game's own 1024x768, the splash's at a quarter of that.
'use strict';

const fs = require('node:fs');

const SCREEN_W = 1024;
const SCREEN_H = 768;

// --- Looking at the picture ---------------------------------------------------------------

// The page as the player sees it, cut to the canvas, as RGBA bytes at `scale` times the
// game's 1024x768 (below 1 is quicker to take), kept as a PNG in file. However large the
// canvas shows on the page, the picture comes at that size: the browser scales its own
// screenshot (Firefox takes it at the page's size, and the page scales it after).
async function grab(page, file, scale = 1) {
    const box = await page.$eval('#canvas', (canvas) => {
        const r = canvas.getBoundingClientRect();
        return {x: r.x, y: r.y, width: r.width, height: r.height, ratio: window.devicePixelRatio};
    });
    const width = Math.round(SCREEN_W * scale);
    const height = Math.round(SCREEN_H * scale);
    const clip = {x: box.x, y: box.y, width: box.width, height: box.height};
    const shrink = width / (box.width * box.ratio);
    let png;
    try {
        png = await page.screenshot({clip: {...clip, scale: shrink}, type: 'png', encoding: 'base64'});
    } catch (error) {
        if (error.name !== 'UnsupportedOperation') {
            throw error;
        }
        png = await page.screenshot({clip, type: 'png', encoding: 'base64'});
    }
    fs.writeFileSync(file, Buffer.from(png, 'base64'));
    const rgba = await page.evaluate(async (data, w, h) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = w;
        canvas.height = h;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0, w, h);
        const bytes = context.getImageData(0, 0, w, h).data;
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
    }, png, width, height);
    return {width, height, data: Buffer.from(rgba, 'base64')};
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

// --- The ship and its shots, as the touch tests follow them -------------------------------

// The ship flies on the rows above the bottom bar; its outline and glow are cyan, as
// are its shots, which fly up from above it, and hit, it flashes white for a moment.
// Where the ship is: the middle column of the cyan and the near-white on its rows (a
// pickup falling past or a star moves it little).
const CYAN = [0, 228, 255];
const SHIP_ROWS = {x: 0, y: 600, w: SCREEN_W, h: 110};
const SHOT_ROWS = {x: 0, y: 60, w: SCREEN_W, h: 480};
const NEAR_WHITE = 190;

function shipX(shot) {
    const limit = (0.2 * 255) ** 2 * 3;
    const columns = [];
    for (let y = SHIP_ROWS.y; y < SHIP_ROWS.y + SHIP_ROWS.h; ++y) {
        for (let x = 0; x < shot.width; ++x) {
            const [r, g, b] = pixel(shot, x, y);
            if ((r - CYAN[0]) ** 2 + (g - CYAN[1]) ** 2 + (b - CYAN[2]) ** 2 <= limit ||
                Math.min(r, g, b) >= NEAR_WHITE) {
                columns.push(x);
            }
        }
    }
    columns.sort((a, b) => a - b);
    return columns.length >= 200 ? columns[columns.length >> 1] : null;
}

module.exports = {
    SCREEN_W, SCREEN_H, SPLASH_SCALE,
    grab, pixel, matchColour, brightestChannel,
    titleShown, splashShown, instructionsShown, creditsShown, barsDark, levelWithFullHealth,
    gameOverShown, CYAN, SHIP_ROWS, SHOT_ROWS, shipX,
};
