#!/usr/bin/env python3
"""Writes the browser build's copy of the game's sounds: each 16-bit PCM WAV of SRC as a mono
22050 Hz IMA ADPCM WAV of the same name in DST, about an eighth of the bytes (SDL reads both
kinds). The page downloads every sound before the first frame, and the music is most of it.

Usage: web_sounds.py SRC DST"""
import os
import struct
import sys
import wave

STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
    88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544,
    598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749,
    3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635,
    13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
]
INDEX_MOVES = [-1, -1, -1, -1, 2, 4, 6, 8]
RATE = 22050
BLOCK_BYTES = 512
SAMPLES_PER_BLOCK = (BLOCK_BYTES - 4) * 2 + 1


def mono_half_rate(path):
    """The file's samples averaged over its channels and, from 44100 Hz, over pairs of frames."""
    with wave.open(path, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        frames = w.readframes(w.getnframes())
    if width != 2:
        raise SystemExit(f"{path}: only 16-bit PCM is read")
    values = struct.unpack(f"<{len(frames) // 2}h", frames)
    group = channels * (2 if rate == 2 * RATE else 1)
    if rate not in (RATE, 2 * RATE):
        raise SystemExit(f"{path}: {rate} Hz is neither {RATE} nor {2 * RATE}")
    return [sum(values[i : i + group]) // group for i in range(0, len(values) - group + 1, group)]


def encode_block(samples):
    """One IMA ADPCM block: the first sample and step index, then a nibble per later sample."""
    predictor, index = samples[0], 0
    out = bytearray(struct.pack("<hBB", predictor, index, 0))
    nibbles = []
    for sample in samples[1:]:
        step = STEPS[index]
        diff = sample - predictor
        nibble = 8 if diff < 0 else 0
        diff = abs(diff)
        delta = step >> 3
        for bit in (4, 2, 1):
            if diff >= step:
                nibble |= bit
                diff -= step
                delta += step
            step >>= 1
        predictor = max(-32768, min(32767, predictor - delta if nibble & 8 else predictor + delta))
        index = max(0, min(88, index + INDEX_MOVES[nibble & 7]))
        nibbles.append(nibble)
    for i in range(0, len(nibbles), 2):
        out.append(nibbles[i] | (nibbles[i + 1] << 4))
    return bytes(out)


def write_adpcm(path, samples):
    count = len(samples)
    blocks = max(1, -(-count // SAMPLES_PER_BLOCK))
    samples = samples + [0] * (blocks * SAMPLES_PER_BLOCK - count)  # the last block is filled with silence
    data = b"".join(encode_block(samples[b * SAMPLES_PER_BLOCK : (b + 1) * SAMPLES_PER_BLOCK]) for b in range(blocks))
    byte_rate = RATE * BLOCK_BYTES // SAMPLES_PER_BLOCK
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, RATE, byte_rate, BLOCK_BYTES, 4, 2, SAMPLES_PER_BLOCK)
    fact = struct.pack("<I", count)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<I", 4) + fact
    body += b"data" + struct.pack("<I", len(data)) + data
    with open(path + ".part", "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    os.replace(path + ".part", path)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    os.makedirs(dst, exist_ok=True)
    for name in sorted(os.listdir(src)):
        if name.endswith(".wav"):
            write_adpcm(os.path.join(dst, name), mono_half_rate(os.path.join(src, name)))


if __name__ == "__main__":
    main()
