// What the browser tests and the browser benchmarks share: serving a folder on the
// loopback address, and the machine's own browsers, started and stopped whatever
// happens: Chromium headless with software WebGL 2, and Firefox in a window (it has
// WebGL 2 only there), on the X display the caller gives it.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {createRequire} = require('node:module');

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};

// Serves root on 127.0.0.1 at a free port (or at port), under prefix ("/" or a sub-path
// such as "/games/brindlewick/"), as a static host does: each file with a validator and
// "no-cache", so a browser asks again and is told "not modified" when it has the file;
// a folder's address gives its index.html. alter(name, bytes), when given, may hand
// back other bytes for a file; extra maps names of files that are not in root to their
// bytes. hold(name), when given, may return a promise to wait for before answering (and
// looking the file up). The server's "sent" lists each answer: {name, status, bytes}
// (bytes of the body).
// With staticHost, the answers carry only a Last-Modified ten days old, as many static
// hosts send: a browser then keeps and trusts its copy for about a day without asking.
// With scriptType, .js files are sent as that type and with "nosniff", which browsers
// then refuse to run. gzipEncoded(name, bytes), when given, says which answers go out
// as "Content-Encoding: gzip" (as many hosts label .gz files), which the browser then
// unpacks on the way.
function serve(root, {alter = null, extra = {}, hold = null, prefix = '/', port = 0, staticHost = false,
                      scriptType = null, gzipEncoded = null} = {}) {
    const sent = [];
    const server = http.createServer(async (request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        const answer = (status, name, body = null, headers = {}) => {
            sent.push({name, status, bytes: body ? body.length : 0});
            response.writeHead(status, headers).end(body);
        };
        if (!url.pathname.startsWith(prefix)) {
            answer(404, url.pathname);
            return;
        }
        let name = path.normalize(url.pathname.slice(prefix.length) || '.');
        if (url.pathname.endsWith('/')) {
            name = path.join(name, 'index.html');
        }
        // Answered from what root holds once the hold is over.
        if (hold) {
            await hold(name);
        }
        const file = path.join(root, name);
        const known = Object.hasOwn(extra, name);
        if (!known && (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile())) {
            answer(404, name);
            return;
        }
        let bytes = known ? Buffer.from(extra[name]) : fs.readFileSync(file);
        if (alter) {
            bytes = alter(name, bytes);
        }
        const encoding = gzipEncoded && gzipEncoded(name, bytes) ? {'Content-Encoding': 'gzip'} : {};
        if (scriptType && path.extname(file) === '.js') {
            answer(200, name, bytes, {'Content-Type': scriptType, 'X-Content-Type-Options': 'nosniff'});
            return;
        }
        if (staticHost) {
            const modified = new Date(Date.now() - 10 * 24 * 3600 * 1000).toUTCString();
            answer(200, name, bytes, {
                'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                'Last-Modified': modified,
                ...encoding,
            });
            return;
        }
        const etag = `"${crypto.createHash('sha1').update(bytes).digest('hex')}"`;
        if (request.headers['if-none-match'] === etag) {
            answer(304, name, null, {ETag: etag, 'Cache-Control': 'no-cache'});
            return;
        }
        answer(200, name, bytes, {
            'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
            ETag: etag,
            'Cache-Control': 'no-cache',
            ...encoding,
        });
    });
    server.sent = sent;
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => resolve(server));
    });
}

async function stopServing(server) {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
}

// puppeteer-core, from modulesDir, where npm installed this folder's package-lock.json.
function puppeteer(modulesDir) {
    return createRequire(path.join(path.resolve(modulesDir), 'package.json'))('puppeteer-core');
}

// Chromium with its profile in profileDir. It never downloads a browser.
function launch(modulesDir, profileDir, options = {}) {
    return puppeteer(modulesDir).launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        ignoreDefaultArgs: true,
        pipe: true,
        ...options,
        args: [
            '--headless', '--no-sandbox', '--disable-gpu',
            // WebGL 2 in software.
            '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
            '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--mute-audio',
            `--user-data-dir=${profileDir}`, 'about:blank',
        ],
    });
}

// Debian's Firefox ESR over WebDriver BiDi, in a window on $DISPLAY, with its profile
// in profileDir. Headless, it offers no WebGL 2.
function launchFirefox(modulesDir, profileDir, options = {}) {
    if (!process.env.DISPLAY) {
        throw new Error('Firefox plays in a window: set DISPLAY (an Xvfb of the caller\'s)');
    }
    return puppeteer(modulesDir).launch({
        browser: 'firefox',
        executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
        headless: false,
        userDataDir: profileDir,
        ...options,
        extraPrefsFirefox: {
            // A pretend sound device, silent, as Chromium's headless one is: with none,
            // a machine without sound keeps every sound context suspended.
            'media.cubeb.force_mock_context': true,
            'browser.shell.checkDefaultBrowser': false,
            'app.update.disabledForTesting': true,
            ...(options.extraPrefsFirefox || {}),
        },
    });
}

// Closes the browser, and kills it should it not close in a few seconds.
async function close(browser) {
    const process = browser.process();
    await Promise.race([browser.close(), new Promise((resolve) => setTimeout(resolve, 5000))]);
    if (process && process.exitCode === null && process.signalCode === null) {
        process.kill('SIGKILL');
    }
}

module.exports = {serve, stopServing, launch, launchFirefox, close};
