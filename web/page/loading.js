// Bringing the game's files in, in the order the game needs them, and the progress shown
// while the game cannot start yet or a screen waits for its files.
import {askServerNextTime, bringIn, bringInPack, bringInProgram, onBytesCame} from './fetching.js';
import {game, onFirstFrame, run, showMessage} from './game.js';
import {keepOfflineCopy} from './offline.js';

const progressFill = document.getElementById('progress-fill');
const status = document.getElementById('status');
const prompt = document.getElementById('prompt');

// files.js as the server has it now: the browser's kept copy may be an older build's,
// whose files a newer build no longer has (index.html asks for it, revalidated, as soon
// as it is read). With no network, the kept copy is still the right one: the files it
// names carry their contents' names, and the browser keeps those as they came.
let listingText = null;
async function listed() {
    const asks = [() => window.BRINDLEWICK_LISTING, () => fetch('files.js', {cache: 'force-cache'})];
    for (const ask of asks) {
        try {
            const response = await ask();
            if (response && response.ok) {
                listingText = await response.text();
                return JSON.parse(listingText.slice(listingText.indexOf('{'), listingText.lastIndexOf('}') + 1));
            }
        } catch (error) {
            console.warn(`files.js: ${error.message}`);
        }
    }
    return null;
}

// files.js lists the program and the data by stage, in the order the game needs them:
// what start-up and the splash load, then the title's, then the rest. The game starts
// once the first stage is here; the others arrive while it plays, and a load that finds
// its file still on the way waits for it, with the progress showing (Module.fileArrives).
// Each file is used only whole: every part arrived, unpacked and the size it should be.
// Filled once files.js has come (takeListing).
const stages = [];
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
const packOf = (file) => (file.pack ? packs.get(file.pack.part) : null);
const weight = (file) => (file.pack ? packOf(file).sent : file.sent);
const byPath = new Map();
function takeListing(listing) {
    stages.push(...listing.stages);
    for (const stage of stages) {
        for (const file of stage.files.filter((member) => member.pack)) {
            const pack = packs.get(file.pack.part) ||
                {part: file.pack.part, sent: 0, members: [], fetching: false};
            pack.sent = Math.max(pack.sent, file.pack.offset + file.sent);
            pack.members.push(file);
            packs.set(pack.part, pack);
        }
    }
    stages.forEach((stage, order) => {
        // Start-up's own files come biggest first (a pack by its whole), after the program:
        // the pictures that take longest to make arrive first, and are made while the rest
        // arrive.
        const inOrder = order > 0 ? stage.files : [...stage.files].sort((a, b) =>
            Number(Boolean(b.script || b.program)) - Number(Boolean(a.script || a.program)) ||
            weight(b) - weight(a));
        for (const file of inOrder) {
            files.push(Object.assign(file, {stage: order, received: 0, here: false, fetching: false,
                                            awaited: false, waiters: []}));
        }
    });
    for (const file of files.filter((listed) => listed.path)) {
        byPath.set(pathKey(file.path), file);
    }
}
let runtimeReady = false;
let programCompiling = null;
let programWanted = null;
let fetching = 0;
let lost = false;
// A file the host does not have: nothing more is asked for.
let missing = false;
// The stage the page is showing progress for: the first until the game starts, then
// that of the file a load waits for.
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
            // A file the browser unpacked on the way comes longer than it was sent.
            received += file.here ? file.sent : Math.min(file.received, file.sent);
            total += file.sent;
        }
    }
    const share = total > 0 ? Math.min(received / total, 1) : 1;
    // The start overlay's until the game can start; the waiting screen's after.
    const bars = game.loaded ? [[loadingFill, loadingStatus]] : [[progressFill, status]];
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

function writeFile(file) {
    const path = '/' + file.path;
    Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    Module.FS.writeFile(path, file.bytes);
    file.bytes = null;
    file.here = true;
    makePictures();
    if (file.waiters.length > 0) {
        // The load waiting for it goes on (the next one it makes may wait again, before
        // the browser shows anything).
        loading.hidden = true;
        file.waiters.splice(0).forEach((goOn) => goOn());
    }
}

// Until the game starts, start-up's pictures are made as their files arrive, in the
// time the page has nothing else to do (or short slices where the browser cannot say
// when that is), so start-up finds them made.
const PICTURE_SLICE_MS = 8;
const whenIdle = window.requestIdleCallback ? (work) => requestIdleCallback(work)
    : (work) => setTimeout(() => work(null), 0);
let makingPictures = false;
function makePictures() {
    if (makingPictures || game.running || !runtimeReady) {
        return;
    }
    makingPictures = true;
    const slice = (idle) => {
        const milliseconds = idle ? Math.max(1, Math.floor(idle.timeRemaining())) : PICTURE_SLICE_MS;
        const left = game.running ? 0 : Module._brindlewick_make_pictures(milliseconds);
        // 2: more to make now; 1: waiting for a file, which calls again as it arrives.
        makingPictures = left === 2;
        if (makingPictures) {
            whenIdle(slice);
        } else if (!game.running && stageHere(0) &&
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
// shares the line with the files the game needs next. The second stage waits until the
// game can start (and, when it starts at once, has shown its first frame). Past the
// title's (the splash ends by itself, and then the title's files must be in), the next
// stage may start once every file of the one before is on its way, so the line never
// idles between the small stages of the screens the title leads to.
const TITLE_STAGE = 1;
function stagesWanted() {
    if (!game.loaded || (game.running && !game.firstFrameUp)) {
        return 1;
    }
    const next = files.find((file) => !file.here);
    if (!next) {
        return stages.length;
    }
    const allAsked = next.stage > TITLE_STAGE &&
        files.every((file) => file.stage !== next.stage || !wantedNow(file));
    return next.stage + (allAsked ? 2 : 1);
}

// A file neither here nor on its way (alone or in its pack).
const wantedNow = (file) => !file.here && !file.bytes && !file.fetching;

// A few requests at a time, always for the first files the game needs that are not on
// their way.
export function fetchMore() {
    // The program first, sharing the line with one request at a time (the largest picture
    // first): the sooner it runs, the more of start-up's pictures are made as they
    // arrive, rather than all at once at the end.
    const programComing = files.some((file) => file.program && !file.here);
    const besideTheProgram = () => files.filter((file) => file.fetching && !file.program && !file.script &&
                                                          !file.pack).length +
        [...packs.values()].filter((pack) => pack.fetching).length;
    while (!lost && fetching < FETCHES_AT_ONCE) {
        // A file a load waits for comes before any other.
        const file = files.find((candidate) => wantedNow(candidate) && candidate.awaited) ||
            files.find((candidate) => wantedNow(candidate) && candidate.stage < stagesWanted() &&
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
            askServerNextTime(pack ? pack.members[0] : file);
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
// A file the server itself sent damaged says so instead: trying again may still help
// (a proxy on the way, a host mid-upload).
const connectionLostText = document.getElementById('connection-lost-text');
const LOST_TEXT = connectionLostText.textContent;
function loseConnection(error) {
    console.warn(`Loading stopped: ${error.message}`);
    if (lost) {
        return;
    }
    lost = true;
    connectionLostText.textContent = error.damaged
        ? `A file of the game arrived damaged twice: ${error.file}.` : LOST_TEXT;
    connectionLost.hidden = false;
}

// The host lacks a file: no retry can bring it, so the page says which and stops asking.
// Where a new build has taken the place of the one loading (a host that drops the old
// files as it publishes), the page says so instead: loading it again plays the new one.
function fileMissing(name) {
    console.warn(`Loading stopped: ${name} is missing on the host`);
    if (missing) {
        return;
    }
    missing = true;
    lost = true;
    connectionLost.hidden = true;
    newBuildOut().then((newer) => showMessage(newer
        ? 'A new version of the game came out while this one was loading: load the page again to play it.'
        : `This copy of the game is incomplete: ${name} is missing.`));
}

async function newBuildOut() {
    try {
        const response = await fetch('files.js', {cache: 'no-cache'});
        return response.ok && (await response.text()) !== listingText;
    } catch (error) {
        return false;
    }
}

// Called as each file arrives: the game may start, a waiting screen go on, and once
// every file is here the offline copy be made.
function stageArrived() {
    if (!game.loaded && runtimeReady && stageHere(0)) {
        performance.mark('brindlewick-start-files');
        game.loaded = true;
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

export function runtimeInitialized() {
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
export function instantiateProgram(imports, receive) {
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

// Asked before making a picture ahead of its screen: whether it is still coming.
export function fileComing(path) {
    const file = byPath.get(pathKey(path));
    return Boolean(file && !file.here);
}

// A load of the game asks for a file still on its way: it comes first in line, and the
// progress shows over the game's last frame until it is in. Meanwhile the game's music
// keeps streaming and its pictures whose files are in are made, each animation frame.
export function fileArrives(path) {
    const file = byPath.get(pathKey(path));
    if (!file || file.here) {
        return Promise.resolve();
    }
    file.awaited = true;
    shownStage = file.stage;
    showProgress();
    loading.hidden = false;
    fetchMore();
    const whileWaiting = () => {
        if (!file.here && !game.ended) {
            Module._brindlewick_while_waiting();
            requestAnimationFrame(whileWaiting);
        }
    };
    requestAnimationFrame(whileWaiting);
    return new Promise((goOn) => file.waiters.push(goOn));
}

// The first stage comes at once; the others once the game's first frame is up, and
// again each time the player asks to try again after a lost connection.
export async function startLoading() {
    const listing = await listed();
    if (!listing) {
        // Not even the list of the game's files came: trying again is loading the page again.
        document.getElementById('try-again').addEventListener('click', () => location.reload());
        loseConnection(new Error('files.js did not come'));
        return;
    }
    takeListing(listing);
    document.getElementById('try-again').addEventListener('click', () => {
        lost = false;
        connectionLost.hidden = true;
        fetchMore();
    });
    onBytesCame(progressChanged);
    onFirstFrame(fetchMore);
    fetchMore();
}
