// A small W3C WebDriver client over HTTP, for WebKitGTK's WebKitWebDriver and its
// MiniBrowser, and a page object with the part of puppeteer's that the shared test code
// uses (session.cjs, screens.cjs): evaluate, $eval, waitForFunction, screenshot,
// click, and a keyboard. WebDriver has no console events and no script run before the
// page's own: the test's page (see webkit.cjs) brings its own hooks instead.
'use strict';

const fs = require('node:fs');

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The keys the tests press, by puppeteer's names, as WebDriver's code points.
const KEYS = {
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
    Escape: '\uE00C', Enter: '\uE007', Control: '\uE009', Alt: '\uE00A', Shift: '\uE008',
};

class WebDriverError extends Error {}

class Driver {
    constructor(port) {
        this.base = `http://127.0.0.1:${port}`;
        this.session = null;
    }

    async call(method, path, body) {
        const response = await fetch(this.base + path, {
            method,
            headers: {'Content-Type': 'application/json; charset=utf-8'},
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok) {
            const {error, message} = answer.value || {};
            throw new WebDriverError(`${method} ${path}: ${error}: ${message}`);
        }
        return answer.value;
    }

    // Waits for the driver to answer, up to timeoutMs.
    async ready(timeoutMs) {
        const end = Date.now() + timeoutMs;
        for (;;) {
            try {
                const status = await this.call('GET', '/status');
                if (status.ready !== false) {
                    return;
                }
            } catch (error) {
                if (Date.now() > end) {
                    throw new Error(`WebKitWebDriver did not answer at ${this.base}: ${error.message}`);
                }
            }
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
    }

    // A MiniBrowser in automation mode; its page.
    async open() {
        const created = await this.call('POST', '/session', {capabilities: {alwaysMatch: {
            'webkitgtk:browserOptions': {binary: MINIBROWSER, args: ['--automation']},
            timeouts: {script: 120000, pageLoad: 120000},
        }}});
        this.session = created.sessionId;
        this.capabilities = created.capabilities;
        return new Page(this);
    }

    async close() {
        if (this.session) {
            const session = this.session;
            this.session = null;
            await this.call('DELETE', `/session/${session}`);
        }
    }

    in(path, method = 'POST', body = {}) {
        return this.call(method, `/session/${this.session}${path}`, method === 'GET' ? undefined : body);
    }
}

// A function and its arguments as a script run in the page; an exception thrown there
// comes back as one here, with its message.
function asyncScript(fn) {
    return `const done = arguments[arguments.length - 1];
        const args = Array.prototype.slice.call(arguments, 0, arguments.length - 1);
        Promise.resolve().then(() => (${fn.toString()}).apply(null, args))
            .then((value) => done({value: value === undefined ? null : value}),
                  (error) => done({error: String(error) + ' ' + (error && error.stack || '')}));`;
}

class Page {
    constructor(driver) {
        this.driver = driver;
        this.keyboard = {
            down: (key) => this.keys([{type: 'keyDown', value: KEYS[key] || key}]),
            up: (key) => this.keys([{type: 'keyUp', value: KEYS[key] || key}]),
            press: (key) => this.keys([{type: 'keyDown', value: KEYS[key] || key},
                                       {type: 'keyUp', value: KEYS[key] || key}]),
        };
    }

    keys(actions) {
        return this.driver.in('/actions', 'POST', {actions: [{type: 'key', id: 'keyboard', actions}]});
    }

    goto(url) {
        return this.driver.in('/url', 'POST', {url});
    }

    async evaluate(fn, ...args) {
        const result = await this.driver.in('/execute/async', 'POST', {script: asyncScript(fn), args});
        if (result && result.error !== undefined) {
            throw new Error(`in the page: ${result.error}`);
        }
        return result ? result.value : null;
    }

    async element(selector) {
        const found = await this.driver.in('/element', 'POST', {using: 'css selector', value: selector});
        return found[ELEMENT];
    }

    // fn (a function, or its text) runs on the element the selector finds.
    $eval(selector, fn, ...args) {
        return this.evaluate(`(selector, ...args) => (${fn})(document.querySelector(selector), ...args)`,
                             selector, ...args);
    }

    async click(selector) {
        await this.driver.in(`/element/${await this.element(selector)}/click`);
    }

    async waitForFunction(fn, {timeout = 60000, polling = 100} = {}, ...args) {
        const end = Date.now() + timeout;
        while (!(await this.evaluate(fn, ...args))) {
            if (Date.now() > end) {
                throw new Error('timed out');
            }
            await new Promise((resolve) => setTimeout(resolve, polling));
        }
    }

    // The page as the player sees it, as a PNG, or the part of it in clip ({x, y, width,
    // height} in CSS pixels). Scaled screenshots are not WebDriver's. (WebKitGTK's own
    // screenshot of an element leaves a band at its top black, so the page's is cut.)
    async screenshot({clip = null, path = null, encoding = 'binary'} = {}) {
        if (clip && clip.scale !== undefined) {
            const error = new Error('WebDriver takes screenshots at the page\'s own scale');
            error.name = 'UnsupportedOperation';
            throw error;
        }
        let png = await this.driver.in('/screenshot', 'GET');
        if (clip) {
            png = await this.evaluate(async (data, part) => {
                const image = new Image();
                image.src = 'data:image/png;base64,' + data;
                await image.decode();
                const scale = image.naturalWidth / innerWidth;
                const canvas = document.createElement('canvas');
                canvas.width = Math.round(part.width * scale);
                canvas.height = Math.round(part.height * scale);
                canvas.getContext('2d').drawImage(image, part.x * scale, part.y * scale, canvas.width, canvas.height,
                                                  0, 0, canvas.width, canvas.height);
                return canvas.toDataURL('image/png').slice('data:image/png;base64,'.length);
            }, png, clip);
        }
        if (path) {
            fs.writeFileSync(path, Buffer.from(png, 'base64'));
        }
        return encoding === 'base64' ? png : Buffer.from(png, 'base64');
    }
}

module.exports = {Driver, Page, KEYS};
