#!/usr/bin/env python3
"""Writes the page's licences.html: the licence of each library compiled into the game's
program for the web, of the Emscripten runtime linked with it, and of the fonts the page
carries, each in full as its source has it, with the credit FreeType's licence asks
for at the top.

  WebLicences.py OUT_HTML SOURCES LICENSE
    SOURCES   the folder of the libraries' Debian source packages (scripts/web.sh builds
              them from there)
    LICENSE   the game's own licence
"""
import gzip
import html
import os
import re
import sys

EMSCRIPTEN_COPYRIGHT = '/usr/share/doc/emscripten/copyright'
EMSCRIPTEN_CHANGELOG = '/usr/share/doc/emscripten/changelog.Debian.gz'
# What of Emscripten goes into the program: its own code, its C and C++ runtime (system/lib)
# and its JavaScript runtime (src).
EMSCRIPTEN_RUNTIME = re.compile(r'^(\*|system/lib/.*|src/.*)$')
# The texts Emscripten's copyright file names without giving: the Apache licence, and the
# exceptions to it of LLVM's runtime libraries (as Debian's LLVM, Emscripten's compiler,
# has them).
APACHE = '/usr/share/common-licenses/Apache-2.0'
LLVM_COPYRIGHT = '/usr/share/doc/clang-14/copyright'


def read(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return f.read()


def upstream_version(changelog_line):
    """The upstream version a Debian changelog's first line names (2.26.5 of 2.26.5+dfsg-1)."""
    found = re.match(r'\S+ \((?:\d+:)?([0-9.]+[0-9])', changelog_line)
    return found.group(1) if found else 'unknown'


def debian_version(source):
    return upstream_version(read(os.path.join(source, 'debian', 'changelog')))


def freetype_year(source):
    """The year of this FreeType, as its credit names it: the last of its copyright."""
    header = read(os.path.join(source, 'include', 'freetype', 'freetype.h'))
    return re.search(r'Copyright \(C\) \d{4}-(\d{4})', header).group(1)


def zlib_licence(source):
    text = read(os.path.join(source, 'README'))
    return text[text.index('Copyright notice'):]


def emscripten_version():
    with gzip.open(EMSCRIPTEN_CHANGELOG, 'rt', encoding='utf-8') as f:
        return upstream_version(f.readline())


def field(paragraph, name):
    found = re.search(rf'^{name}:(.*(?:\n[ \t].*)*)', paragraph, re.M)
    return found.group(1) if found else None


def emscripten_licence():
    """The paragraphs of Emscripten's Debian copyright file for what the program links
    (its Files: paragraphs for the runtime, and the licences they name), as they are."""
    paragraphs = read(EMSCRIPTEN_COPYRIGHT).strip().split('\n\n')
    chosen = []
    names = set()
    for paragraph in paragraphs:
        files = field(paragraph, 'Files')
        if files and any(EMSCRIPTEN_RUNTIME.match(name) for name in files.split()):
            chosen.append(paragraph)
            licence = field(paragraph, 'License').splitlines()[0].strip()
            names.add(licence)
            names.update(part.strip() for part in re.split(r' or | and | with ', licence))
    for paragraph in paragraphs:
        licence = field(paragraph, 'License')
        if not field(paragraph, 'Files') and licence and licence.splitlines()[0].strip() in names:
            chosen.append(paragraph)
    if any(name.startswith('Apache-2.0') for name in names):
        chosen.append('The Apache License 2.0, which the paragraphs above name:\n\n' + read(APACHE).strip())
        exceptions = field(read(LLVM_COPYRIGHT).split('\n\n')[1], 'License')
        chosen.append('The LLVM exceptions to it, which the paragraphs above name:\n\n ' +
                      exceptions[exceptions.index('---- LLVM Exceptions'):])
    return '\n\n'.join(chosen)


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: WebLicences.py OUT_HTML SOURCES LICENSE')
    out, sources, own = sys.argv[1:]
    src = lambda name, *path: os.path.join(sources, name, *path)
    year = freetype_year(src('freetype'))
    parts = [
        ('Brindlewick', 'the game itself', read(own)),
        ('SDL ' + debian_version(src('libsdl2')), 'video, input and game pads',
         read(src('libsdl2', 'LICENSE.txt'))),
        ('libpng ' + debian_version(src('libpng1.6')), 'the pictures', read(src('libpng1.6', 'LICENSE'))),
        ('zlib ' + debian_version(src('zlib')), 'unpacking, for libpng and FreeType',
         zlib_licence(src('zlib'))),
        ('FreeType ' + debian_version(src('freetype')), 'drawing the letters',
         read(src('freetype', 'docs', 'FTL.TXT'))),
        ('libogg ' + debian_version(src('libogg')), 'the music and sounds', read(src('libogg', 'COPYING'))),
        ('libvorbis ' + debian_version(src('libvorbis')), 'the music and sounds',
         read(src('libvorbis', 'COPYING'))),
        ('The Emscripten runtime ' + emscripten_version(),
         'the C and C++ libraries and the JavaScript the program runs on (from Debian\'s copyright file)',
         emscripten_licence()),
        ('Bitstream Vera', 'the game\'s font (Vera Sans Bold)',
         read('/usr/share/doc/ttf-bitstream-vera/copyright')),
        ('DejaVu', 'the program\'s built-in font (DejaVu Sans Mono, cut down to the letters it draws)',
         read('/usr/share/doc/fonts-dejavu-core/copyright')),
    ]
    # Each named by its first word of its own (sdl, freetype, emscripten...).
    anchor = lambda name: re.sub(r'^the ', '', name.lower()).split(' ')[0]
    sections = ''.join(f'<section id="{anchor(name)}">\n<h2>{html.escape(name)}</h2>\n'
                       f'<p>{html.escape(what)}</p>\n<pre>{html.escape(text.strip())}</pre>\n</section>\n'
                       for name, what, text in parts)
    listed = ''.join(f'<li><a href="#{anchor(name)}">{html.escape(name)}</a></li>\n' for name, _, _ in parts)
    page = f"""<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Brindlewick: licences</title>
<style>
body {{ margin: 0 auto; max-width: 50em; padding: 1em; background: #000; color: #ccc;
        font: 14px/1.4 sans-serif; }}
h1, h2 {{ color: #fff; }}
a {{ color: #9cf; }}
pre {{ white-space: pre-wrap; overflow-wrap: anywhere; font-size: 12px; }}
</style>
</head>
<body>
<h1>Licences</h1>
<p id="freetype-credit">Portions of this software are copyright © {year} The FreeType Project
(www.freetype.org). All rights reserved.</p>
<p>The game on this page and the libraries and fonts it is made with, each under its own
licence, given here in full.</p>
<ul>
{listed}</ul>
{sections}</body>
</html>
"""
    old = read(out) if os.path.exists(out) else None
    if old != page:
        with open(out, 'w', encoding='utf-8') as f:
            f.write(page)


if __name__ == '__main__':
    main()
