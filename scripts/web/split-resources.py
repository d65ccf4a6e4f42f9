#!/usr/bin/env python3
"""Splits the app's resources for the page: what the first screen shows is packed with the app
(FIRST), the other part pictures and previews are served beside the page one file each (REMOTE) and
fetched when first shown, listed with their sizes in LISTING (file, width and height a line).

The first screen is the first start's avatar (part 0 of every layer) and the editor: everything but
the part pictures (images/) and previews (p/) is packed, and of those the parts numbered 0.
Usage: split-resources.py RESOURCES FIRST REMOTE LISTING. Files are copied only when changed, and
files no longer in RESOURCES are removed, so the page's build relinks only when something changed.
"""
import os
import re
import shutil
import struct
import sys

kRemoteFolders = ('images/', 'p/')
kFirstScreen = re.compile(r'_0\.png$')


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b'\x89PNG\r\n\x1a\n' or head[12:16] != b'IHDR':
        raise SystemExit(f'{path}: not a PNG with its header first')
    return struct.unpack('>II', head[16:24])


def sync(source, target):
    if os.path.exists(target):
        a, b = os.stat(source), os.stat(target)
        if a.st_size == b.st_size and int(a.st_mtime) == int(b.st_mtime):
            return
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copy2(source, target)


def prune(folder, wanted):
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            if os.path.relpath(path, folder) not in wanted:
                os.remove(path)


def main(resources, first, remote, listing):
    packed, served, lines = set(), set(), []
    for base, _, names in sorted(os.walk(resources)):
        for name in sorted(names):
            path = os.path.join(base, name)
            relative = os.path.relpath(path, resources).replace(os.sep, '/')
            lazy = relative.startswith(kRemoteFolders) and relative.endswith('.png') and \
                not kFirstScreen.search(relative)
            if lazy:
                width, height = png_size(path)
                lines.append(f'{relative} {width} {height}\n')
                served.add(relative)
                sync(path, os.path.join(remote, relative))
            else:
                packed.add(relative)
                sync(path, os.path.join(first, relative))
    prune(first, packed)
    prune(remote, served)
    text = ''.join(lines)
    if not os.path.exists(listing) or open(listing).read() != text:
        with open(listing + '.tmp', 'w') as f:
            f.write(text)
        os.replace(listing + '.tmp', listing)
    print(f'Resources for the page: {len(packed)} files packed, {len(served)} pictures fetched when shown')


if __name__ == '__main__':
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
