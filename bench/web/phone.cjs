// A phone's first visit as the page benchmarks stage it: Chromium's own network presets
// and a page with its CPU slowed four times on one of them.
'use strict';

// Chromium's own presets (bits a second, round trip), the upload as the presets have it.
const NETWORKS = [
    {name: 'fast-4g', down: 9e6, up: 1.5e6, latency: 60},
    {name: 'slow-4g', down: 1.6e6, up: 0.75e6, latency: 150},
];

// A new page of the browser, 1024x900, its CPU slowed four times and its network the
// preset's; with the DevTools session that set it, for more of the same.
async function openPhonePage(browser, network) {
    const page = await browser.newPage();
    await page.setViewport({width: 1024, height: 900, deviceScaleFactor: 1});
    const client = await page.createCDPSession();
    await client.send('Emulation.setCPUThrottlingRate', {rate: 4});
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', {
        offline: false, latency: network.latency,
        downloadThroughput: network.down / 8, uploadThroughput: network.up / 8,
    });
    return {page, client};
}

// The start overlay pressed at once, as a player presses it: one press and release on
// it, with nothing asked of the page's busy thread first (Puppeteer's own click scrolls
// the element into view and measures it there, a wait for that thread each, which a
// finger does not make). The overlay covers the whole picture, which fills the page's
// width above the list of keys; startPressedOnIt checks that afterwards.
const PRESS_AT = {x: 512, y: 300};

async function pressStart(page) {
    await page.mouse.click(PRESS_AT.x, PRESS_AT.y);
}

async function startPressedOnIt(page) {
    const box = await page.$eval('#stage', (stage) => stage.getBoundingClientRect().toJSON());
    if (PRESS_AT.x < box.left || PRESS_AT.x >= box.right || PRESS_AT.y < box.top || PRESS_AT.y >= box.bottom) {
        throw new Error(`the press at ${PRESS_AT.x}, ${PRESS_AT.y} missed the start overlay (${JSON.stringify(box)})`);
    }
}

module.exports = {NETWORKS, openPhonePage, pressStart, startPressedOnIt};
