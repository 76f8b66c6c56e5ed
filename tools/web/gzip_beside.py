#!/usr/bin/env python3
"""Writes FILE.gz beside each FILE named, compressed as the reference server compresses (zlib level
9, gzip framing, no name or time in the header), so that the server hands the copy out as it is
instead of compressing the build's large files for the first visitor after each start."""
import os
import sys
import zlib

for name in sys.argv[1:]:
    with open(name, "rb") as source:
        data = source.read()
    packer = zlib.compressobj(9, zlib.DEFLATED, 16 + 15, 9)
    packed = packer.compress(data) + packer.flush()
    with open(name + ".gz.part", "wb") as out:
        out.write(packed)
    os.replace(name + ".gz.part", name + ".gz")
