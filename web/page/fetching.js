// Bringing a file's bytes from the host: in parts, in a pack of start-up's small files,
// or the program compiled as it comes; each file used only whole: every part arrived,
// unpacked and the size it should be, its digest right.

// Told whenever more bytes have come (file.received counts them).
let bytesCame = () => {};
export function onBytesCame(listener) {
    bytesCame = listener;
}

// A host that says a file is not there (or gone for good) holds an incomplete copy of
// the game: asking again would get the same answer.
const MISSING = new Set([404, 410]);

// Parts that once came damaged or cut short: the browser may keep that answer and hand
// it back for as long as it thinks it fresh (a static host's Last-Modified makes it
// trust a day-old copy for hours), so they are asked of the server itself from then on.
const fromServer = new Set();

// The server's answer for a part, once it has said it has it.
async function fetched(part) {
    const response = await fetch(part, fromServer.has(part) ? {cache: 'reload'} : {});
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
        bytesCame();
        return [whole];
    }
    const chunks = [];
    for await (const value of chunksOf(response)) {
        chunks.push(value);
        file.received += value.length;
        bytesCame();
    }
    return chunks;
}

// Whether bytes that should come gzipped still are: a host that sends them as
// gzip-encoded (many do for names they take for gzip files, or for any file they keep
// gzipped) has the browser unpack them on the way, and what arrives is the file itself.
const GZIP_MAGIC = [0x1f, 0x8b];
function stillGzipped(first) {
    return Boolean(first) && first.length > 0 && first[0] === GZIP_MAGIC[0] &&
        (first.length < 2 || first[1] === GZIP_MAGIC[1]);
}

async function unpack(chunks, gzipped) {
    const blob = new Blob(chunks);
    if (!gzipped || !stillGzipped(chunks.find((chunk) => chunk.length > 0))) {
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
    let bytes;
    try {
        bytes = await unpack(chunks, file.gzip);
    } catch (error) {
        throw damaged(file, `could not be unpacked (${error.message})`);
    }
    return checked(file, bytes);
}

const partsOf = (file) => (file.pack ? [file.pack.part] : file.parts);

// A file that did not arrive whole, for whatever reason: its parts are asked of the
// server itself next time.
export function askServerNextTime(file) {
    for (const part of partsOf(file)) {
        fromServer.add(part);
    }
}

// A file that did not arrive as the build made it; one that came so from the server
// itself too is told as damaged.
function damaged(file, why) {
    const error = new Error(`${sentAs(file)} ${why}`);
    error.damaged = partsOf(file).every((part) => fromServer.has(part));
    error.file = sentAs(file);
    askServerNextTime(file);
    return error;
}

// The file's bytes, unpacked, when they are what the build made.
async function checked(file, bytes) {
    if (bytes.length !== file.size) {
        throw damaged(file, `came ${bytes.length} bytes long, not ${file.size}`);
    }
    if (file.samples) {
        restoreSamples(bytes, file.samples);
    }
    if (!await sameBytes(bytes, file.sha256)) {
        throw damaged(file, 'is not the file this version lists');
    }
    return bytes;
}

// A file of its own: its parts are asked for all at once.
export async function bringIn(file) {
    file.received = 0;
    const parts = await Promise.all(file.parts.map((part) => fetchPart(file, part)));
    return madeWhole(file, parts.flat());
}

// The program, compiled as its bytes come where the browser can (on its own threads,
// while the rest arrives), and handed over only once it has all come, whole and with
// its digest right. What it hands over is the compiling, not yet its outcome: a
// program this browser cannot run is told as such, not as a lost connection.
export async function bringInProgram(file) {
    if (!WebAssembly.compileStreaming) {
        const bytes = await bringIn(file);
        return {compiling: WebAssembly.compile(bytes)};
    }
    file.received = 0;
    const responses = await Promise.all(file.parts.map(fetched));
    // Its parts, one after the other, as they come; a connection lost on the way is
    // told as such, not as a damaged file.
    let lostOnTheWay = null;
    const chunks = (async function* () {
        try {
            for (const response of responses) {
                for await (const value of chunksOf(response)) {
                    file.received += value.length;
                    bytesCame();
                    yield value;
                }
            }
        } catch (error) {
            lostOnTheWay = error;
            throw error;
        }
    })();
    // Its first bytes tell whether it still needs unpacking.
    let head = await chunks.next();
    while (!head.done && head.value.length === 0) {
        head = await chunks.next();
    }
    const joined = new ReadableStream({
        start(controller) {
            if (head.done) {
                controller.close();
            } else {
                controller.enqueue(head.value);
            }
        },
        async pull(controller) {
            const {done, value} = await chunks.next();
            if (done) {
                controller.close();
            } else {
                controller.enqueue(value);
            }
        },
    });
    const unpacked = file.gzip && stillGzipped(head.value)
        ? joined.pipeThrough(new DecompressionStream('gzip')) : joined;
    const [forCompiling, forChecking] = unpacked.tee();
    const compiling = WebAssembly.compileStreaming(
        new Response(forCompiling, {headers: {'Content-Type': 'application/wasm'}}));
    // Its outcome is asked for once the bytes are checked; until then none goes unheard.
    compiling.catch(() => {});
    let bytes;
    try {
        bytes = new Uint8Array(await new Response(forChecking).arrayBuffer());
    } catch (error) {
        throw lostOnTheWay || damaged(file, `could not be unpacked (${error.message})`);
    }
    await checked(file, bytes);
    return {compiling};
}

// A pack, read as it comes: each file in it still wanted is cut out and handed to
// taken(file, bytes) as soon as its own bytes are in, so the first are being used
// while the rest arrive. Settles once every one of them is handed over or has failed.
export async function bringInPack(pack, wanted, taken) {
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
            bytesCame();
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
