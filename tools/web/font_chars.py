#!/usr/bin/env python3
"""Writes every character the game's texts can show: printable ASCII, and each other character of
the packed resources (configurations, language texts, names, layouts) and of the game's sources.
The browser build cuts its bundled font down to these.

Usage: font_chars.py OUT ROOT..."""
import os
import sys

TEXT_SUFFIXES = (".json", ".txt", ".cpp", ".h")


def main():
    out, roots = sys.argv[1], sys.argv[2:]
    chars = set(chr(c) for c in range(0x20, 0x7F))
    # Full-width forms and punctuation the game's texts put together at run time.
    chars.update("，。！？：；、“”‘’（）《》【】…—·￥¥％＋－×÷")
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) > 0x7F and c.isprintable())
    text = "".join(sorted(chars))
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
