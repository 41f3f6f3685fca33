#!/usr/bin/env python3
"""Sound levels of a WAV file as OpenAL Soft's wave-file output writes it.

    wav_levels.py FILE              its length in seconds
    wav_levels.py FILE START END    peak and RMS level of seconds START..END, in dBFS

A file whose writer ended without closing it keeps placeholder lengths in its
header: the samples then run to the end of the file. Mono or more channels;
16- or 32-bit integer, or 32-bit float samples.
"""
import math
import struct
import sys


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        chunk, size = struct.unpack_from("<4sI", data, at)
        body = at + 8
        if chunk == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", data, body)
            if tag == 0xFFFE:  # the extensible form names the true format in its GUID
                tag = struct.unpack_from("<H", data, body + 24)[0]
            fmt = (tag, channels, rate, bits)
        elif chunk == b"data":
            end = len(data) if size == 0xFFFFFFFF else min(len(data), body + size)
            samples = data[body:end]
            break
        at = body + size + (size & 1)
    if fmt is None or samples is None:
        sys.exit(f"{path}: no format or no samples")
    tag, channels, rate, bits = fmt
    codes = {(1, 16): ("h", 32768.0), (1, 32): ("i", 2147483648.0), (3, 32): ("f", 1.0)}
    if (tag, bits) not in codes:
        sys.exit(f"{path}: samples of format {tag}, {bits} bits are not read here")
    code, full = codes[(tag, bits)]
    width = bits // 8
    frame = width * channels
    count = len(samples) // frame * channels
    values = struct.unpack_from(f"<{count}{code}", samples)
    return [v / full for v in values], channels, rate


def main():
    values, channels, rate = read_wav(sys.argv[1])
    seconds = len(values) / channels / rate
    if len(sys.argv) == 2:
        print(f"{seconds:.3f}")
        return
    start, end = float(sys.argv[2]), float(sys.argv[3])
    part = values[int(start * rate) * channels : int(end * rate) * channels]
    if not part:
        sys.exit(f"no samples in {start}..{end} s of a {seconds:.3f} s file")
    peak = max(abs(v) for v in part)
    rms = math.sqrt(sum(v * v for v in part) / len(part))

    def db(level):
        return -999.0 if level <= 0 else 20 * math.log10(level)

    print(f"{db(peak):.1f} {db(rms):.1f}")


main()
