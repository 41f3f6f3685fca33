// What the browser test and the browser benchmark share: serving a folder on the
// loopback address, and the machine's own Chromium, headless with software WebGL 2,
// started and stopped whatever happens.
'use strict';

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
};

// Serves root on 127.0.0.1 at a free port. alter(name, bytes), when given, may hand
// back other bytes for a file.
function serve(root, alter = null) {
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        const name = url.pathname === '/' ? 'index.html' : path.normalize(url.pathname).slice(1);
        const file = path.join(root, name);
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
        if (alter) {
            response.end(alter(name, fs.readFileSync(file)));
            return;
        }
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function stopServing(server) {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
}

// Chromium with its profile in profileDir; puppeteer-core comes from modulesDir, where
// npm installed this folder's package-lock.json. It never downloads a browser.
function launch(modulesDir, profileDir, options = {}) {
    const puppeteer = createRequire(path.join(path.resolve(modulesDir), 'package.json'))('puppeteer-core');
    return puppeteer.launch({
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

// Closes the browser, and kills it should it not close in a few seconds.
async function close(browser) {
    const process = browser.process();
    await Promise.race([browser.close(), new Promise((resolve) => setTimeout(resolve, 5000))]);
    if (process && process.exitCode === null) {
        process.kill('SIGKILL');
    }
}

module.exports = {serve, stopServing, launch, close};
