#!/usr/bin/env python3
"""Lays the game's program and data out for the page to bring in, in the order the game
needs them.

The program's script and WebAssembly come first, then each data file. Each is sent
gzipped when that makes it smaller (the page unpacks it itself, so any static host serves
it as it is), a 16-bit WAV file's samples first turned into what each differs from the
two before it in its channel (which the page turns back), and in parts of at most
512 KiB. Each is named after what it sends: its path, then a short hash of its bytes
(data/Data/Images/title.png.1f2e3d4c5b6a7988, and .0, .1... after it for parts), so a
new build's files never take an old one's names (a page that is loading the old build
goes on finding its own), and a host may keep them for ever. No name carries .gz, which
many hosts send as gzip-encoded. Start-up's small files travel together in one
pack (a request each would spend more time waiting on the network than bringing
bytes), each still packed on its own.
files.js lists every file by stage, with its parts (or its place in the pack), its size
and its SHA-256 (and a sound's as sent, unpacked, in 'unpacked'), for the page (web/page/loading.js); the game names the stage a screen
needs (src/core/Entry.cpp):
  the first stage   the program, and what start-up and the splash load (before the game
                    starts)
  the next stages   each screen's own files, in the order they may be needed (the
                    title's while the splash plays, then those of the screens the title
                    leads to)
  rest              every other file of Data/, those named first in order

  WebData.py DATA PROGRAM_DIR OUT_DIR --stage NAME FILE... [--stage NAME FILE...]...
             --rest-first FILE...
"""
import argparse
import array
import concurrent.futures
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

PART_BYTES = 512 * 1024
# Start-up's files this small (as sent) share one request.
PACK_BELOW = 64 * 1024
PACK_STEM = 'data/start'
# Enough of a SHA-256 to tell any two builds' files apart.
NAME_HASH = 16


def gzipped(data):
    """data as a gzip file, by Zopfli: the same format, about 4% smaller than gzip -9's
    (a phone waits for every byte of the program before the game runs)."""
    with tempfile.NamedTemporaryFile() as whole:
        whole.write(data)
        whole.flush()
        return subprocess.run(['zopfli', '-c', whole.name], check=True,
                              stdout=subprocess.PIPE).stdout


def packed(data):
    # Pictures and music are packed already, yet most still lose a few per cent more.
    squeezed = gzipped(data)
    return (squeezed, True) if len(squeezed) < len(data) else (data, False)


def pcm_samples(data):
    """(offset, count, channels) of a 16-bit PCM WAV file's samples, or None."""
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        return None
    channels = None
    at = 12
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack('<I', data[at + 4:at + 8])[0]
        if kind == b'fmt ' and size >= 16:
            form, channels, _, _, _, bits = struct.unpack('<HHIIHH', data[at + 8:at + 24])
            if form != 1 or bits != 16 or channels < 1:
                return None
        if kind == b'data' and channels:
            count = min(size, len(data) - at - 8) // 2
            return at + 8, count, channels
        at += 8 + size + (size & 1)
    return None


def predicted(samples, k, channels):
    """A sample as the two before it in its channel carry it on (web/page/fetching.js guesses alike)."""
    if k < channels:
        return 0
    if k < 2 * channels:
        return samples[k - channels]
    return 2 * samples[k - channels] - samples[k - 2 * channels]


def residuals(data, layout):
    """The samples as what each differs from its guess: the same sound, smaller once gzipped."""
    offset, count, channels = layout
    samples = array.array('h', data[offset:offset + 2 * count])
    if sys.byteorder == 'big':
        samples.byteswap()
    out = array.array('h', samples)
    for k in range(count):
        out[k] = (samples[k] - predicted(samples, k, channels) + 32768) % 65536 - 32768
    if sys.byteorder == 'big':
        out.byteswap()
    return data[:offset] + out.tobytes() + data[offset + 2 * count:]


def squeezed(data):
    """(bytes to send, gzipped, sample layout or None): the smallest way to send data."""
    sent, gzipped = packed(data)
    samples = pcm_samples(data)
    if samples:
        guessed, guessed_gzipped = packed(residuals(data, samples))
        if guessed_gzipped and len(guessed) < len(sent):
            sent, gzipped = guessed, True
        else:
            samples = None
    return sent, gzipped, samples


def entry_of(data, sent, gzipped, samples, target):
    entry = {'path': target, 'gzip': gzipped, 'size': len(data), 'sent': len(sent),
             'sha256': hashlib.sha256(data).hexdigest()}
    if samples:
        entry['samples'] = {'offset': samples[0], 'count': samples[1], 'channels': samples[2]}
        # What a browser hands over when a host sends it gzip-encoded: the samples as sent,
        # not yet the file (the offline copy's worker checks it by this).
        entry['unpacked'] = hashlib.sha256(gzip.decompress(sent)).hexdigest()
    return entry


def content_name(sent):
    return hashlib.sha256(sent).hexdigest()[:NAME_HASH]


def write(out_dir, part, data):
    path = os.path.join(out_dir, part)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


# Each file's bytes and what squeezed() makes of them, by its path: squeeze_all reads
# and squeezes them on every core at once.
SQUEEZED = {}


def read_and_squeeze(source):
    with open(source, 'rb') as f:
        data = f.read()
    return data, squeezed(data)


def squeeze_all(sources):
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        SQUEEZED.update(zip(sources, pool.map(read_and_squeeze, sources)))


def lay_out(source, name, out_dir, target, pack=None):
    """The file's entry; written in parts of its own, or added to pack (a bytearray)
    when it is given and the file is small enough."""
    data, (sent, gzipped, samples) = SQUEEZED.get(source) or read_and_squeeze(source)
    entry = entry_of(data, sent, gzipped, samples, target)
    if pack is not None and len(sent) < PACK_BELOW and len(pack) + len(sent) <= PART_BYTES:
        # Named once the pack is whole (name_pack).
        entry['pack'] = {'part': None, 'offset': len(pack)}
        pack += sent
        return entry
    stem = f'{name}.{content_name(sent)}'
    parts = []
    count = max(1, (len(sent) + PART_BYTES - 1) // PART_BYTES)
    for i in range(count):
        part = stem if count == 1 else f'{stem}.{i}'
        write(out_dir, part, sent[i * PART_BYTES:(i + 1) * PART_BYTES])
        parts.append(part)
    entry['parts'] = parts
    return entry


def name_pack(files, pack, out_dir):
    part = f'{PACK_STEM}.{content_name(pack)}.pack'
    for entry in files:
        if 'pack' in entry:
            entry['pack']['part'] = part
    write(out_dir, part, pack)


def data_files(data_dir):
    found = []
    for folder, _, files in os.walk(data_dir):
        for file in files:
            found.append(os.path.relpath(os.path.join(folder, file), data_dir).replace(os.sep, '/'))
    return sorted(found)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('data')
    parser.add_argument('program_dir')
    parser.add_argument('out_dir')
    parser.add_argument('--stage', nargs='+', action='append', default=[])
    parser.add_argument('--rest-first', nargs='*', default=[])
    args = parser.parse_args()
    if not args.stage:
        sys.exit('WebData.py: no --stage for start-up')

    every = data_files(args.data)
    named = [name for stage in args.stage for name in stage[1:]] + args.rest_first
    for name in named:
        if name not in every:
            sys.exit(f'WebData.py: {name} is not in {args.data}')
    rest = args.rest_first + [name for name in every if name not in named]

    # Laid out afresh each time, so no old part stays behind to be listed for the offline copy.
    data_out = os.path.join(args.out_dir, 'data')
    shutil.rmtree(data_out, ignore_errors=True)
    squeeze_all([os.path.join(args.program_dir, name) for name in ('brindlewick.js', 'brindlewick.wasm')] +
                [os.path.join(args.data, name) for name in every])
    script = lay_out(os.path.join(args.program_dir, 'brindlewick.js'), 'data/brindlewick.js',
                     args.out_dir, None)
    script['script'] = True
    program = lay_out(os.path.join(args.program_dir, 'brindlewick.wasm'), 'data/brindlewick.wasm',
                      args.out_dir, None)
    program['program'] = True

    def stage(name, files, pack=None):
        return {'name': name, 'files': [lay_out(os.path.join(args.data, f), 'data/Data/' + f,
                                                args.out_dir, 'Data/' + f, pack) for f in files]}

    # Start-up's small files go in the pack in the order start-up loads them.
    pack = bytearray()
    first, *later = args.stage
    stages = ([stage(first[0], first[1:], pack)] + [stage(s[0], s[1:]) for s in later] +
              [stage('rest', rest)])
    if pack:
        name_pack(stages[0]['files'], pack, args.out_dir)
    stages[0]['files'][0:0] = [script, program]
    text = ('// Written by the build (cmake/WebData.py): the files the page brings in, in order.\n'
            'window.BRINDLEWICK_FILES = ' + json.dumps({'stages': stages}, separators=(',', ':')) +
            ';\n')
    listed = os.path.join(args.out_dir, 'files.js')
    old = open(listed).read() if os.path.exists(listed) else None
    if old != text:
        with open(listed, 'w') as f:
            f.write(text)


if __name__ == '__main__':
    main()
