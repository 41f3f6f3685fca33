// Where a phone's first visit spends its time until the game is running: one visit in
// headless Chromium with a fresh profile, CPU slowed four times, on Fast 4G (or
// NETWORK=slow-4g), the start overlay clicked at once, traced from the page's first
// request to the game's first frame. It prints the page's own marks, each file's request
// and arrival, and the main thread's busy time by what it ran, in the spans between the
// marks (the samples of V8's profiler; build the program with --profiling-funcs to see
// the game's functions by name).
//
// Usage: node start.cjs WEB_DIR MODULES_DIR WORK_DIR [TOP]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const browsers = require('../../tests/web/browsers.cjs');
const {Session} = require('../../tests/web/session.cjs');
const {NETWORKS, openPhonePage, pressStart, startPressedOnIt} = require('./phone.cjs');

const [webDir, modulesDir, workDir, topText = '25'] = process.argv.slice(2);
if (!webDir || !modulesDir || !workDir) {
    console.error('usage: node start.cjs WEB_DIR MODULES_DIR WORK_DIR [TOP]');
    process.exit(2);
}
const TOP = Number(topText);
const network = NETWORKS.find((preset) => preset.name === (process.env.NETWORK || 'fast-4g'));
if (!network) {
    console.error(`NETWORK is one of ${NETWORKS.map((preset) => preset.name).join(', ')}`);
    process.exit(2);
}
const session = new Session(workDir);

function recordFirstFrame() {
    document.addEventListener('DOMContentLoaded', () => {
        window.Module.onFramePass = () => {
            if (window.firstFrameMs === undefined) {
                window.firstFrameMs = performance.now();
                performance.mark('brindlewick-first-frame');
            }
        };
    });
}

const CATEGORIES = [
    'devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing',
    'v8.execute', 'disabled-by-default-v8.cpu_profiler', 'v8.wasm', 'loading', 'toplevel', 'mojom', 'blink', 'net', 'netlog',
];

// The main thread's samples: {ts, stack (names, root first)}.
function samplesOf(events, pid, tid) {
    const profiles = new Map();
    for (const event of events) {
        if (event.name === 'Profile' && event.pid === pid && event.tid === tid) {
            profiles.set(`${event.pid}:${event.id}`, {start: event.args.data.startTime, nodes: new Map(), samples: [],
                                    pid: event.pid, tid: event.tid});
        }
    }
    for (const event of events) {
        const profile = profiles.get(`${event.pid}:${event.id}`);
        if (event.name !== 'ProfileChunk' || !profile) {
            continue;
        }
        const data = event.args.data;
        for (const node of (data.cpuProfile && data.cpuProfile.nodes) || []) {
            profile.nodes.set(node.id, {parent: node.parent, name: node.callFrame.functionName ||
                                        `(${node.callFrame.url ? path.basename(node.callFrame.url) : 'program'})`});
        }
        const ids = (data.cpuProfile && data.cpuProfile.samples) || [];
        const deltas = data.timeDeltas || [];
        let ts = profile.last === undefined ? profile.start : profile.last;
        ids.forEach((id, i) => {
            ts += deltas[i] || 0;
            profile.samples.push({ts, id});
        });
        profile.last = ts;
    }
    const out = [];
    for (const profile of profiles.values()) {
        const stackOf = (id) => {
            const stack = [];
            for (let node = profile.nodes.get(id); node; node = profile.nodes.get(node.parent)) {
                stack.unshift(node.name);
            }
            return stack;
        };
        for (const sample of profile.samples) {
            out.push({ts: sample.ts, stack: stackOf(sample.id)});
        }
    }
    return out.sort((a, b) => a.ts - b.ts);
}

function report(events) {
    const page = events.filter((event) => event.name === 'ResourceSendRequest' &&
                                          /^http:\/\/127\.0\.0\.1/.test(event.args.data.url));
    const zero = Math.min(...page.map((event) => event.ts));
    const ms = (ts) => ((ts - zero) / 1000).toFixed(0).padStart(6);
    const marks = events.filter((event) => event.cat.includes('blink.user_timing') &&
                                           event.name.startsWith('brindlewick-'))
        .sort((a, b) => a.ts - b.ts);
    console.log('marks (ms from the first request):');
    for (const mark of marks) {
        console.log(`  ${ms(mark.ts)} ${mark.name}`);
    }
    const requests = new Map();
    for (const event of events) {
        const data = event.args && event.args.data;
        if (!data || !data.requestId) {
            continue;
        }
        const request = requests.get(data.requestId) || {};
        if (event.name === 'ResourceSendRequest') {
            request.url = data.url;
            request.sent = event.ts;
        } else if (event.name === 'ResourceReceiveResponse') {
            request.response = event.ts;
        } else if (event.name === 'ResourceFinish') {
            request.done = event.ts;
            request.bytes = data.encodedDataLength;
        }
        requests.set(data.requestId, request);
    }
    console.log('files (requested, first byte, arrived, KB):');
    for (const request of [...requests.values()].filter((r) => r.url && r.url.startsWith('http://127.')).sort((a, b) => a.sent - b.sent)) {
        const name = request.url.replace(/^https?:\/\/[^/]+\//, '');
        console.log(`  ${ms(request.sent)} ${request.response ? ms(request.response) : '     -'} ` +
                    `${request.done ? ms(request.done) : '     -'} ${((request.bytes || 0) / 1000).toFixed(0).padStart(5)} ${name}`);
    }
    // The page's renderer: the one that marked.
    const samples = samplesOf(events, marks[0].pid, marks[0].tid);
    const bounds = [zero, ...marks.map((mark) => mark.ts)];
    for (let i = 0; i < bounds.length; ++i) {
        const from = bounds[i];
        const to = i + 1 < bounds.length ? bounds[i + 1] : Infinity;
        const mine = samples.filter((s) => s.ts >= from && s.ts < to);
        if (mine.length < 2) {
            continue;
        }
        const self = new Map();
        const inclusive = new Map();
        let busy = 0;
        for (let k = 0; k + 1 < mine.length; ++k) {
            const span = (mine[k + 1].ts - mine[k].ts) / 1000;
            const stack = mine[k].stack;
            const leaf = stack[stack.length - 1];
            if (leaf === '(idle)' || leaf === '(root)') {
                continue;
            }
            busy += span;
            self.set(leaf, (self.get(leaf) || 0) + span);
            for (const name of new Set(stack)) {
                inclusive.set(name, (inclusive.get(name) || 0) + span);
            }
        }
        const label = i === 0 ? 'start' : marks[i - 1].name;
        console.log(`\nfrom ${label} (${ms(from)} ms) to ${to === Infinity ? 'the end' : ms(to) + ' ms'}: ` +
                    `main thread busy ${busy.toFixed(0)} ms`);
        const top = (map) => [...map].sort((a, b) => b[1] - a[1]).slice(0, TOP)
            .map(([name, t]) => `    ${t.toFixed(0).padStart(6)} ${name}`).join('\n');
        console.log('  self:\n' + top(self));
        console.log('  inclusive:\n' + top(inclusive));
    }
}

async function main() {
    fs.rmSync(workDir, {recursive: true, force: true});
    fs.mkdirSync(workDir, {recursive: true});
    const root = path.resolve(webDir);
    const server = await browsers.serve(root);
    const url = `http://127.0.0.1:${server.address().port}/`;
    let browser = null;
    try {
        browser = await browsers.launch(modulesDir, path.join(workDir, 'profile'), {protocolTimeout: 300000});
        const {page} = await openPhonePage(browser, network);

        await page.evaluateOnNewDocument(recordFirstFrame);
        const traceFile = path.join(workDir, 'trace.json');
        await page.tracing.start({path: traceFile, categories: CATEGORIES});
        await page.goto(url, {waitUntil: 'domcontentloaded'});
        await pressStart(page);
        await session.waitFor(page, 'the game running', () => window.firstFrameMs !== undefined);
        await startPressedOnIt(page);
        await page.tracing.stop();
        const trace = JSON.parse(fs.readFileSync(traceFile, 'utf8'));
        const events = trace.traceEvents || trace;
        report(events.sort((a, b) => a.ts - b.ts));
    } finally {
        if (browser) {
            await browsers.close(browser);
        }
        await browsers.stopServing(server);
    }
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    process.exitCode = 1;
});
