"""The functions the browser build lets a load's wait pass through (Asyncify's add-list).

On a page a load that finds its file still on the way waits for it in the middle of the
game's step: the program's stack is put aside while the page brings the file in, and
taken up again after. Every function that can be on the stack then must be built to
allow it. Those that reach the wait by direct calls are found by the compiler; the
game's code reaches its loads through virtual calls and function objects, which it
cannot follow, so every function of the game's own folders is named here: each class's
methods (and lambdas), each free function, and the two calls of the page's frame that
lead into the game's pass.

Usage: python3 WebWaitList.py SRC_FOLDER OUTPUT
"""
import os
import re
import sys

# The game's folders (src/README.md): everything in them may lie between the page's
# frame and a load.
GAME_FOLDERS = ['core', 'display', 'sprites', 'text', 'gameplay', 'screens', 'common', 'base']
# The page's frame: the browser's call into the program, and the frame that calls the
# game's pass through a pointer (platform/web/TWebPage.cpp).
FRAME = ['dynCall_v', '(anonymous namespace)::RunFramePass(*)*']
CLASS = re.compile(r'^(?:class|struct)\s+(\w+)[^;{]*\{', re.M)
# A function defined at the start of a line: a free function, or one in an unnamed
# namespace.
FREE_FUNCTION = re.compile(r'^[A-Za-z_][\w:<>,\s*&]*?[\s*&](\w+)\(', re.M)
NOT_FUNCTIONS = {'if', 'for', 'while', 'switch', 'return'}


def names(src):
    classes, functions = set(), set()
    for folder in GAME_FOLDERS:
        for root, _, files in os.walk(os.path.join(src, folder)):
            for name in files:
                if not name.endswith(('.h', '.cpp')):
                    continue
                with open(os.path.join(root, name), encoding='utf-8') as source:
                    text = source.read()
                classes.update(CLASS.findall(text))
                if name.endswith('.cpp'):
                    functions.update(set(FREE_FUNCTION.findall(text)) - NOT_FUNCTIONS)
    return sorted(classes), sorted(functions)


def main():
    src, output = sys.argv[1:3]
    classes, functions = names(src)
    # Each pattern's brackets balance: the list is read as a comma-separated list that
    # keeps brackets together.
    lines = list(FRAME)
    for name in classes:
        lines += [f'{name}::*', f'std::__2::__function::__func<{name}::*>*']
    for name in functions:
        lines += [f'{name}(*)*', f'(anonymous namespace)::{name}(*)*']
    text = '\n'.join(lines) + '\n'
    try:
        with open(output, encoding='utf-8') as old:
            if old.read() == text:
                return
    except OSError:
        pass
    with open(output, 'w', encoding='utf-8') as out:
        out.write(text)


if __name__ == '__main__':
    main()
