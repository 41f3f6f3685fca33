'use strict';
// The page around the game: fits the 1024x768 picture into the tab, shows the data's
// progress, starts the game once the player has clicked, tapped or pressed a key
// (browsers keep sound off until then), asks for full screen, shows buttons to play
// with on a touch screen, keeps a copy of itself for playing with no network, and shows
// what the game leaves behind when it ends or fails.
(function () {
    const GAME_WIDTH = 1024;
    const GAME_HEIGHT = 768;

    const root = document.documentElement;
    const stage = document.getElementById('stage');
    const canvas = document.getElementById('canvas');
    const start = document.getElementById('start');
    const progressFill = document.getElementById('progress-fill');
    const status = document.getElementById('status');
    const prompt = document.getElementById('prompt');
    const message = document.getElementById('message');
    const messageText = document.getElementById('message-text');
    const thanks = document.getElementById('thanks');
    const touchPanel = document.getElementById('touch');
    const fullScreenButton = document.getElementById('full-screen');

    // Every sound context the game opens, to wake them on a touch and quiet them when
    // the game ends.
    const audioContexts = [];
    const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
    if (NativeAudioContext) {
        window.AudioContext = class extends NativeAudioContext {
            constructor(...options) {
                super(...options);
                audioContexts.push(this);
            }
        };
        window.webkitAudioContext = window.AudioContext;
    }

    // Browsers let sound start only inside the handler of a touch, click or key (Safari
    // only inside the touch's own), and stop it when the page is put away.
    function wakeSound() {
        for (const context of audioContexts) {
            if (context.state !== 'running' && context.state !== 'closed') {
                context.resume().catch(() => {});
            }
        }
    }

    // The largest size that fits, keeping the shape; black bars fill the rest. At a
    // whole number of screen pixels per game pixel the picture is drawn without blur.
    function fit() {
        const box = stage.getBoundingClientRect();
        const scale = Math.max(Math.min(box.width / GAME_WIDTH, box.height / GAME_HEIGHT), 0.1);
        stage.style.setProperty('--game-width', GAME_WIDTH * scale + 'px');
        stage.style.setProperty('--game-height', GAME_HEIGHT * scale + 'px');
        const devicePixels = scale * (window.devicePixelRatio || 1);
        canvas.classList.toggle('whole', Math.abs(devicePixels - Math.round(devicePixels)) < 1e-3);
    }
    window.addEventListener('resize', fit);
    new ResizeObserver(fit).observe(stage);
    fit();

    // --- Full screen ---------------------------------------------------------------

    function fullScreenElement() {
        return document.fullscreenElement || document.webkitFullscreenElement || null;
    }

    // With touch controls the whole page goes full screen, so they come along.
    function toggleFullScreen() {
        if (fullScreenElement()) {
            (document.exitFullscreen || document.webkitExitFullscreen).call(document);
            return;
        }
        const target = root.classList.contains('touch') ? root : stage;
        const request = target.requestFullscreen || target.webkitRequestFullscreen;
        if (request) {
            Promise.resolve(request.call(target)).catch(() => {});
        }
    }

    // Where the browser has no full screen (an iPhone's), the page fills the view as it
    // is and offers no button.
    fullScreenButton.hidden = !(document.fullscreenEnabled || document.webkitFullscreenEnabled);

    // The page owns full screen: only a key press may ask for it, so the game's own
    // switch would come too late.
    window.addEventListener('keydown', (event) => {
        const ctrlF = event.ctrlKey && !event.altKey && event.code === 'KeyF';
        const altEnter = event.altKey && !event.ctrlKey && event.key === 'Enter';
        if (!ctrlF && !altEnter) {
            return;
        }
        event.preventDefault();
        event.stopPropagation();
        toggleFullScreen();
    }, true);

    // --- Starting the game ------------------------------------------------------------

    let loaded = false;
    let wanted = false;
    let running = false;
    let ended = false;
    let firstFrameUp = false;

    function run() {
        if (running || !loaded || !wanted) {
            return;
        }
        running = true;
        start.hidden = true;
        canvas.focus();
        performance.mark('brindlewick-main');
        Module.callMain([]);
        // The game is running: the title's files and the rest come once its first frame is
        // up (the game's own pass comes first in the frame), so nothing shares the line
        // with start-up's files until then.
        requestAnimationFrame(() => {
            firstFrameUp = true;
            fetchMore();
        });
    }

    function want(event) {
        if (wanted) {
            return;
        }
        event.preventDefault();
        wanted = true;
        prompt.textContent = 'Starting…';
        window.removeEventListener('keydown', want);
        run();
    }
    start.addEventListener('click', want);
    window.addEventListener('keydown', want);

    function showPrompt() {
        if (!wanted) {
            prompt.textContent = root.classList.contains('touch') ? 'Tap to start'
                : 'Click or press a key to start';
        }
    }

    // --- Touch controls -----------------------------------------------------------------

    // Each button holds its key while at least one finger is on it. A finger that slides
    // off lets go; one that slides onto a button for steering or firing holds that.
    const fingers = new Map(); // touch identifier -> the button under it, or null
    const holders = new Map(); // button -> how many fingers hold it

    function sendKey(button, down) {
        const key = button.dataset.key;
        if (key && running && !ended) {
            Module.ccall('brindlewick_touch_key', 'number', ['string', 'number'], [key, down ? 1 : 0]);
        }
    }

    function hold(button) {
        const count = (holders.get(button) || 0) + 1;
        holders.set(button, count);
        if (count === 1) {
            button.classList.add('down');
            sendKey(button, true);
        }
    }

    function letGo(button) {
        const count = (holders.get(button) || 0) - 1;
        if (count > 0) {
            holders.set(button, count);
            return;
        }
        holders.delete(button);
        button.classList.remove('down');
        sendKey(button, false);
    }

    // A lost touch, a hidden page, a keyboard taking over: nothing stays held.
    function letGoOfAll() {
        for (const button of [...holders.keys()]) {
            holders.set(button, 1);
            letGo(button);
        }
        fingers.clear();
    }

    function buttonAt(touch) {
        const found = document.elementFromPoint(touch.clientX, touch.clientY);
        const button = found && found.closest('button');
        return button && touchPanel.contains(button) && !button.hidden ? button : null;
    }

    touchPanel.addEventListener('touchstart', (event) => {
        // No scrolling, zooming, long-press menu, or mouse events made up from the touch.
        event.preventDefault();
        wakeSound();
        for (const touch of event.changedTouches) {
            const button = buttonAt(touch);
            fingers.set(touch.identifier, button);
            if (button) {
                hold(button);
            }
        }
    }, {passive: false});

    touchPanel.addEventListener('touchmove', (event) => {
        event.preventDefault();
        for (const touch of event.changedTouches) {
            const was = fingers.get(touch.identifier) || null;
            let now = buttonAt(touch);
            if (now === was) {
                continue;
            }
            if (was) {
                letGo(was);
            }
            if (now && !now.classList.contains('held')) {
                now = null;
            }
            if (now) {
                hold(now);
            }
            fingers.set(touch.identifier, now);
        }
    }, {passive: false});

    touchPanel.addEventListener('touchend', (event) => {
        event.preventDefault();
        // The end of a touch is what lets a page start sound and go full screen.
        wakeSound();
        if (!wanted) {
            want(event);
        }
        for (const touch of event.changedTouches) {
            const button = fingers.get(touch.identifier) || null;
            fingers.delete(touch.identifier);
            if (!button) {
                continue;
            }
            letGo(button);
            if (button === fullScreenButton) {
                toggleFullScreen();
            }
        }
    }, {passive: false});

    touchPanel.addEventListener('touchcancel', letGoOfAll);
    document.addEventListener('visibilitychange', () => document.hidden && letGoOfAll());
    window.addEventListener('blur', letGoOfAll);
    window.addEventListener('pagehide', letGoOfAll);

    // A click with no touch before it (a screen reader's, a mouse's): one press.
    touchPanel.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (!button || holders.has(button)) {
            return;
        }
        wakeSound();
        if (!wanted) {
            want(event);
        }
        if (button === fullScreenButton) {
            toggleFullScreen();
            return;
        }
        sendKey(button, true);
        sendKey(button, false);
    });

    // Shown on the first touch, and from the start where the main pointer is a finger;
    // gone again when a key is pressed or a pad is used.
    function showTouch(shown) {
        if (root.classList.contains('touch') === shown) {
            return;
        }
        letGoOfAll();
        root.classList.toggle('touch', shown);
        showPrompt();
        fit();
        if (shown) {
            requestAnimationFrame(watchPads);
        }
    }

    function padInUse() {
        const pads = navigator.getGamepads ? navigator.getGamepads() : [];
        return Array.from(pads).some((pad) => pad && (pad.buttons.some((button) => button.pressed) ||
                                                      pad.axes.some((axis) => Math.abs(axis) > 0.5)));
    }

    function watchPads() {
        if (!root.classList.contains('touch')) {
            return;
        }
        if (padInUse()) {
            showTouch(false);
            return;
        }
        requestAnimationFrame(watchPads);
    }

    window.addEventListener('touchstart', () => showTouch(true), {capture: true, passive: true});
    window.addEventListener('keydown', (event) => event.isTrusted && showTouch(false), true);
    window.addEventListener('gamepadconnected', () => showTouch(false));
    // Taps on the picture stay the game's clicks, but never select, zoom or open a menu.
    document.addEventListener('contextmenu', (event) => {
        if (root.classList.contains('touch')) {
            event.preventDefault();
        }
    });
    // Safari's pinch, which it does not leave to touch-action.
    document.addEventListener('gesturestart', (event) => event.preventDefault());
    if (window.matchMedia('(pointer: coarse)').matches) {
        showTouch(true);
    }

    // --- The game's end, and its messages ---------------------------------------------

    function showMessage(text) {
        messageText.textContent = text;
        message.hidden = false;
    }

    function quietSound() {
        for (const context of audioContexts) {
            context.close().catch(() => {});
        }
    }

    function gameOver() {
        letGoOfAll();
        ended = true;
        quietSound();
    }

    // --- Playing with no network --------------------------------------------------------

    // A copy of every file of the page, kept by sw.js. A newer copy the worker has made
    // takes over only once each open page says it has all the files it needs, so no
    // page ever loads some files of one version and some of another. A page says so to
    // the newer copy however it finds it: being made as it looks (another tab may have
    // started it), made already and waiting, or started later.
    function keepOfflineCopy() {
        if (!('serviceWorker' in navigator)) {
            return;
        }
        navigator.serviceWorker.register('sw.js').then((registration) => {
            if (!registration.installing && !registration.waiting && !registration.active) {
                offlineCopyFailed('none was made');
            }
            watchOfflineCopy(registration.installing || registration.waiting);
            registration.addEventListener('updatefound', () => watchOfflineCopy(registration.installing));
        }).catch((error) => offlineCopyFailed(error.message));
    }

    function watchOfflineCopy(worker) {
        if (!worker) {
            return;
        }
        let made = false;
        const look = () => {
            if (worker.state === 'installed') {
                made = true;
                worker.postMessage('loaded');
            } else if (worker.state === 'redundant' && !made) {
                offlineCopyFailed('a file could not be copied');
            }
        };
        worker.addEventListener('statechange', look);
        look();
    }

    // Told once, in a corner, and gone again by itself: the game plays on as it was.
    function offlineCopyFailed(why) {
        console.warn(`The copy for playing offline is not made or up to date: ${why}`);
        if (document.getElementById('offline-note')) {
            return;
        }
        const note = document.createElement('p');
        note.id = 'offline-note';
        note.setAttribute('role', 'status');
        note.textContent = 'This game will not play offline: its files could not be saved.';
        document.body.appendChild(note);
    }

    // --- Bringing the game's files in ------------------------------------------------------

    // files.js lists the program and the data by stage, in the order the game needs them:
    // what start-up and the splash load, then the title's, then the rest. The game starts
    // once the first stage is here; the others arrive while it plays, and a screen whose
    // files are late waits for them with the progress showing (Module.filesHere). Each
    // file is used only whole: every part arrived, unpacked and the size it should be.
    const stages = (window.BRINDLEWICK_FILES || {stages: []}).stages;
    const FETCHES_AT_ONCE = 6;
    const FILES_BESIDE_THE_PROGRAM = 1;
    const loading = document.getElementById('loading');
    const loadingFill = document.getElementById('loading-fill');
    const loadingStatus = document.getElementById('loading-status');
    const connectionLost = document.getElementById('connection-lost');

    // Paths as the game opens them: relative to the root folder, any case.
    const pathKey = (path) => path.replace(/^\.?\//, '').toLowerCase();
    const files = [];
    // Start-up's small files share a request: part -> {part, sent, members (in the pack's
    // order), fetching}.
    const packs = new Map();
    for (const stage of stages) {
        for (const file of stage.files.filter((member) => member.pack)) {
            const pack = packs.get(file.pack.part) ||
                {part: file.pack.part, sent: 0, members: [], fetching: false};
            pack.sent = Math.max(pack.sent, file.pack.offset + file.sent);
            pack.members.push(file);
            packs.set(pack.part, pack);
        }
    }
    const packOf = (file) => (file.pack ? packs.get(file.pack.part) : null);
    const weight = (file) => (file.pack ? packOf(file).sent : file.sent);
    stages.forEach((stage, order) => {
        // Start-up's own files come biggest first (a pack by its whole), after the program:
        // the pictures that take longest to make arrive first, and are made while the rest
        // arrive.
        const inOrder = order > 0 ? stage.files : [...stage.files].sort((a, b) =>
            Number(Boolean(b.script || b.program)) - Number(Boolean(a.script || a.program)) ||
            weight(b) - weight(a));
        for (const file of inOrder) {
            files.push(Object.assign(file, {stage: order, received: 0, here: false, fetching: false}));
        }
    });
    const byPath = new Map(files.filter((file) => file.path).map((file) => [pathKey(file.path), file]));
    let runtimeReady = false;
    let programCompiling = null;
    let programWanted = null;
    let fetching = 0;
    let lost = false;
    // A file the host does not have: nothing more is asked for.
    let missing = false;
    // The stage the page is showing progress for: the first until the game starts, then
    // the one a waiting screen needs.
    let shownStage = 0;

    function stageHere(order) {
        return files.every((file) => file.stage > order || file.here);
    }

    // A bar is filled by scaling it, which the browser draws without laying the page out
    // again.
    function fillTo(fill, share) {
        fill.style.transform = `scaleX(${share.toFixed(3)})`;
    }

    function showProgress() {
        let received = 0;
        let total = 0;
        for (const file of files) {
            if (file.stage <= shownStage) {
                received += file.here ? file.sent : file.received;
                total += file.sent;
            }
        }
        const share = total > 0 ? Math.min(received / total, 1) : 1;
        // The start overlay's until the game can start; the waiting screen's after.
        const bars = loaded ? [[loadingFill, loadingStatus]] : [[progressFill, status]];
        for (const [fill, text] of bars) {
            fillTo(fill, share);
            const words = 'Loading ' + Math.round(100 * share) + '%';
            if (text.textContent !== words) {
                text.textContent = words;
            }
        }
    }

    // The progress shown once a frame at most, however often bytes come.
    let progressDue = false;
    function progressChanged() {
        if (!progressDue) {
            progressDue = true;
            requestAnimationFrame(() => {
                progressDue = false;
                showProgress();
            });
        }
    }

    // A host that says a file is not there (or gone for good) holds an incomplete copy of
    // the game: asking again would get the same answer.
    const MISSING = new Set([404, 410]);

    // The server's answer for a part, once it has said it has it.
    async function fetched(part) {
        const response = await fetch(part);
        if (!response.ok || !response.body) {
            const error = new Error(`${part}: ${response.status}`);
            error.missing = MISSING.has(response.status);
            throw error;
        }
        return response;
    }

    // An answer's bytes as they come.
    async function* chunksOf(response) {
        const reader = response.body.getReader();
        for (;;) {
            const {done, value} = await reader.read();
            if (done) {
                return;
            }
            yield value;
        }
    }

    // A part's bytes. A large one is read as it comes, for the progress; a small one is
    // taken whole, which costs the page far less work.
    const READ_AS_IT_COMES = 64 * 1024;
    async function fetchPart(file, part) {
        const response = await fetched(part);
        if (file.sent < READ_AS_IT_COMES) {
            const whole = new Uint8Array(await response.arrayBuffer());
            file.received += whole.length;
            progressChanged();
            return [whole];
        }
        const chunks = [];
        for await (const value of chunksOf(response)) {
            chunks.push(value);
            file.received += value.length;
            progressChanged();
        }
        return chunks;
    }

    async function unpack(chunks, gzipped) {
        const blob = new Blob(chunks);
        if (!gzipped) {
            return chunks.length === 1 ? chunks[0] : new Uint8Array(await blob.arrayBuffer());
        }
        const stream = blob.stream().pipeThrough(new DecompressionStream('gzip'));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    }

    // A sound's samples come as what each differs from the two before it in its channel
    // (they pack far smaller so): each is made again from its guess, as the build guessed.
    function restoreSamples(bytes, {offset, count, channels}) {
        const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const at = (k) => view.getInt16(offset + 2 * k, true);
        for (let k = channels; k < count; ++k) {
            const guess = k < 2 * channels ? at(k - channels) : 2 * at(k - channels) - at(k - 2 * channels);
            view.setInt16(offset + 2 * k, (at(k) + guess) << 16 >> 16, true);
        }
    }

    async function sameBytes(bytes, sha256) {
        if (!sha256 || !window.crypto || !crypto.subtle) {
            return true; // a page not served securely has no digest to check with
        }
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('') === sha256;
    }

    const sentAs = (file) => (file.pack ? `${file.pack.part} (${file.path})` : file.parts[0]);

    // The file as it was built, from the bytes sent for it: whole, unpacked, its samples
    // restored, its digest right.
    async function madeWhole(file, chunks) {
        return checked(file, await unpack(chunks, file.gzip));
    }

    // The file's bytes, unpacked, when they are what the build made.
    async function checked(file, bytes) {
        if (bytes.length !== file.size) {
            throw new Error(`${sentAs(file)} came ${bytes.length} bytes long, not ${file.size}`);
        }
        if (file.samples) {
            restoreSamples(bytes, file.samples);
        }
        if (!await sameBytes(bytes, file.sha256)) {
            throw new Error(`${sentAs(file)} is not the file this version lists`);
        }
        return bytes;
    }

    // A file of its own: its parts are asked for all at once.
    async function bringIn(file) {
        file.received = 0;
        const parts = await Promise.all(file.parts.map((part) => fetchPart(file, part)));
        return madeWhole(file, parts.flat());
    }

    // The program, compiled as its bytes come where the browser can (on its own threads,
    // while the rest arrives), and handed over only once it has all come, whole and with
    // its digest right. What it hands over is the compiling, not yet its outcome: a
    // program this browser cannot run is told as such, not as a lost connection.
    async function bringInProgram(file) {
        if (!WebAssembly.compileStreaming) {
            const bytes = await bringIn(file);
            return {compiling: WebAssembly.compile(bytes)};
        }
        file.received = 0;
        const responses = await Promise.all(file.parts.map(fetched));
        // Its parts, one after the other, as they come.
        const chunks = (async function* () {
            for (const response of responses) {
                for await (const value of chunksOf(response)) {
                    file.received += value.length;
                    progressChanged();
                    yield value;
                }
            }
        })();
        const joined = new ReadableStream({
            async pull(controller) {
                const {done, value} = await chunks.next();
                if (done) {
                    controller.close();
                } else {
                    controller.enqueue(value);
                }
            },
        });
        const unpacked = file.gzip ? joined.pipeThrough(new DecompressionStream('gzip')) : joined;
        const [forCompiling, forChecking] = unpacked.tee();
        const compiling = WebAssembly.compileStreaming(
            new Response(forCompiling, {headers: {'Content-Type': 'application/wasm'}}));
        // Its outcome is asked for once the bytes are checked; until then none goes unheard.
        compiling.catch(() => {});
        await checked(file, new Uint8Array(await new Response(forChecking).arrayBuffer()));
        return {compiling};
    }

    // A pack, read as it comes: each file in it still wanted is cut out and handed to
    // taken(file, bytes) as soon as its own bytes are in, so the first are being used
    // while the rest arrive. Settles once every one of them is handed over or has failed.
    async function bringInPack(pack, wanted, taken) {
        const waiting = [...wanted].sort((a, b) => a.pack.offset - b.pack.offset);
        const handed = [];
        let failure = null;
        try {
            const response = await fetched(pack.part);
            const all = new Uint8Array(pack.sent);
            let at = 0;
            for await (const value of chunksOf(response)) {
                if (at + value.length > all.length) {
                    throw new Error(`${pack.part} came longer than ${all.length} bytes`);
                }
                all.set(value, at);
                at += value.length;
                for (const file of waiting) {
                    file.received = Math.min(Math.max(at - file.pack.offset, 0), file.sent);
                }
                progressChanged();
                while (waiting.length > 0 && waiting[0].pack.offset + waiting[0].sent <= at) {
                    const file = waiting.shift();
                    const bytes = all.slice(file.pack.offset, file.pack.offset + file.sent);
                    const handing = madeWhole(file, [bytes]).then((made) => taken(file, made));
                    // A file that fails is told of once the rest are handed, not as it fails.
                    handing.catch(() => {});
                    handed.push(handing);
                }
            }
            if (waiting.length > 0) {
                throw new Error(`${pack.part} came ${at} bytes long, not ${all.length}`);
            }
        } catch (error) {
            failure = error;
        }
        const outcomes = await Promise.allSettled(handed);
        const failed = outcomes.find((outcome) => outcome.status === 'rejected');
        if (failure || failed) {
            throw failure || failed.reason;
        }
    }

    function writeFile(file) {
        const path = '/' + file.path;
        Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        Module.FS.writeFile(path, file.bytes);
        file.bytes = null;
        file.here = true;
        makePictures();
    }

    // Until the game starts, start-up's pictures are made as their files arrive, in the
    // time the page has nothing else to do (or short slices where the browser cannot say
    // when that is), so start-up finds them made.
    const PICTURE_SLICE_MS = 8;
    const whenIdle = window.requestIdleCallback ? (work) => requestIdleCallback(work)
        : (work) => setTimeout(() => work(null), 0);
    let makingPictures = false;
    function makePictures() {
        if (makingPictures || running || !runtimeReady) {
            return;
        }
        makingPictures = true;
        const slice = (idle) => {
            const milliseconds = idle ? Math.max(1, Math.floor(idle.timeRemaining())) : PICTURE_SLICE_MS;
            const left = running ? 0 : Module._brindlewick_make_pictures(milliseconds);
            // 2: more to make now; 1: waiting for a file, which calls again as it arrives.
            makingPictures = left === 2;
            if (makingPictures) {
                whenIdle(slice);
            } else if (!running && stageHere(0) &&
                       !performance.getEntriesByName('brindlewick-start-pictures').length) {
                // Every picture start-up loads is made: what it waits for is a later screen's.
                performance.mark('brindlewick-start-pictures');
            }
        };
        whenIdle(slice);
    }

    // A file that has arrived goes into the game's file system, or waits for it.
    function arrived(file, bytes) {
        if (file.script) {
            // The game's script runs from the bytes that came, once, as if linked from the page.
            const script = document.createElement('script');
            script.src = URL.createObjectURL(new Blob([bytes], {type: 'text/javascript'}));
            document.body.appendChild(script);
            file.here = true;
        } else if (file.program) {
            // What comes for the program is its compiling.
            file.here = true;
            programCompiling = bytes;
            if (programWanted) {
                programWanted(programCompiling);
            }
        } else {
            file.bytes = bytes;
            if (runtimeReady) {
                writeFile(file);
            }
        }
        showProgress();
        stageArrived();
    }

    // How far the page may fetch ahead: one stage at a time, so nothing of a later one
    // shares the line with the files the game needs next. The second waits until the game
    // can start (and, when it starts at once, has shown its first frame).
    function stagesWanted() {
        if (!loaded || (running && !firstFrameUp)) {
            return 1;
        }
        const next = files.find((file) => !file.here);
        return next ? next.stage + 1 : stages.length;
    }

    // A file neither here nor on its way (alone or in its pack).
    const wantedNow = (file) => !file.here && !file.bytes && !file.fetching;

    // A few requests at a time, always for the first files the game needs that are not on
    // their way.
    function fetchMore() {
        // The program first, sharing the line with one request at a time (the largest picture
        // first): the sooner it runs, the more of start-up's pictures are made as they
        // arrive, rather than all at once at the end.
        const programComing = files.some((file) => file.program && !file.here);
        const besideTheProgram = () => files.filter((file) => file.fetching && !file.program && !file.script &&
                                                              !file.pack).length +
            [...packs.values()].filter((pack) => pack.fetching).length;
        while (!lost && fetching < FETCHES_AT_ONCE) {
            const file = files.find((candidate) => wantedNow(candidate) && candidate.stage < stagesWanted() &&
                                                   (!programComing || candidate.program || candidate.script ||
                                                    besideTheProgram() < FILES_BESIDE_THE_PROGRAM));
            if (!file) {
                return;
            }
            const pack = packOf(file);
            const coming = pack ? pack.members.filter(wantedNow) : [file];
            for (const member of coming) {
                member.fetching = true;
                member.received = 0;
            }
            fetching += 1;
            if (pack) {
                pack.fetching = true;
            }
            const handOver = (member, bytes) => {
                member.fetching = false;
                arrived(member, bytes);
            };
            const brought = pack ? bringInPack(pack, coming, handOver)
                : file.program ? bringInProgram(file).then(({compiling}) => handOver(file, compiling))
                    : bringIn(file).then((bytes) => handOver(file, bytes));
            brought.then(() => {
                fetching -= 1;
                if (pack) {
                    pack.fetching = false;
                }
                fetchMore();
            }, (error) => {
                fetching -= 1;
                if (pack) {
                    pack.fetching = false;
                }
                // Nothing of what did not arrive whole is kept: it comes again, from its
                // first byte, on a retry.
                for (const member of coming.filter((left) => left.fetching)) {
                    member.fetching = false;
                    member.received = 0;
                }
                showProgress();
                if (error.missing) {
                    fileMissing(pack ? pack.part : file.path || file.parts[0]);
                } else {
                    loseConnection(error);
                }
            });
        }
    }

    // The network went away mid-way: the page says so and offers to try again. What has
    // arrived stays; the game, if it is playing, waits for what it needs as before.
    function loseConnection(error) {
        console.warn(`Loading stopped: ${error.message}`);
        if (lost) {
            return;
        }
        lost = true;
        connectionLost.hidden = false;
    }

    // The host lacks a file: no retry can bring it, so the page says which and stops asking.
    function fileMissing(name) {
        console.warn(`Loading stopped: ${name} is missing on the host`);
        if (missing) {
            return;
        }
        missing = true;
        lost = true;
        connectionLost.hidden = true;
        showMessage(`This copy of the game is incomplete: ${name} is missing.`);
    }

    document.getElementById('try-again').addEventListener('click', () => {
        lost = false;
        connectionLost.hidden = true;
        fetchMore();
    });

    // Called as each file arrives: the game may start, a waiting screen go on, and once
    // every file is here the offline copy be made.
    function stageArrived() {
        if (!loaded && runtimeReady && stageHere(0)) {
            performance.mark('brindlewick-start-files');
            loaded = true;
            status.textContent = 'Ready';
            fillTo(progressFill, 1);
            run();
            fetchMore();
        }
        if (runtimeReady && stageHere(stages.length - 1) && !offlineCopyAsked) {
            offlineCopyAsked = true;
            // Every file is in: the offline copy can be made (and a newer one take over).
            keepOfflineCopy();
        }
    }
    let offlineCopyAsked = false;

    function runtimeInitialized() {
        performance.mark('brindlewick-runtime');
        runtimeReady = true;
        for (const file of files) {
            if (file.bytes) {
                writeFile(file);
            }
        }
        prompt.hidden = false;
        stageArrived();
    }

    // The game's program, from the first stage, made ready to run once it has all come.
    function instantiateProgram(imports, receive) {
        const compiled = (compiling) => compiling
            .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
            .catch((error) => showMessage('The game cannot run in this browser: ' + error.message));
        if (programCompiling) {
            compiled(programCompiling);
        } else {
            programWanted = compiled;
        }
        return {};
    }

    const STAGE_NAMES = {title: 1, all: stages.length - 1};

    fetchMore();

    window.Module = {
        canvas: canvas,
        instantiateWasm: instantiateProgram,
        // Asked by the game before each frame: whether the files a screen may go on to
        // are here ('title': the title's, 'all': every one).
        filesHere: (name) => stageHere(name in STAGE_NAMES ? STAGE_NAMES[name] : stages.length - 1),
        // Asked before making a picture ahead of its screen: whether it is still coming.
        fileComing: (path) => {
            const file = byPath.get(pathKey(path));
            return Boolean(file && !file.here);
        },
        onWaitForFiles: (waiting) => {
            if (waiting) {
                const name = files.find((file) => !file.here);
                shownStage = name ? name.stage : shownStage;
                showProgress();
            }
            loading.hidden = !waiting;
        },
        print: (text) => console.log(text),
        // The game's own notices; a fatal one also comes on the page.
        printErr: (text) => console.warn(text),
        onRuntimeInitialized: runtimeInitialized,
        onGameMessage: (text) => showMessage(text),
        onGameEnd: (exitStatus) => {
            gameOver();
            if (exitStatus === 0) {
                thanks.hidden = false;
            }
        },
        onAbort: (what) => {
            gameOver();
            showMessage('The game stopped: ' + what);
        },
    };
    showPrompt();
    prompt.hidden = false;

    document.getElementById('again').addEventListener('click', () => window.location.reload());
})();
