#!/usr/bin/env python3
"""Writes assets/sounds/team-chat.wav: a soft two-note chime (16-bit mono, 22.05 kHz, under a second)."""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
NOTES = ((659.26, 0.0), (523.25, 0.28))  # E5 then C5, start in seconds
LENGTH = 0.95


def sample(t: float) -> float:
    value = 0.0
    for frequency, start in NOTES:
        if t < start:
            continue
        age = t - start
        envelope = min(1.0, age / 0.01) * math.exp(-age * 5.0)
        value += envelope * (math.sin(2 * math.pi * frequency * age) + 0.3 * math.sin(4 * math.pi * frequency * age))
    return value * 0.35


def main() -> int:
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets/sounds/team-chat.wav"
    frames = bytearray()
    for i in range(int(RATE * LENGTH)):
        level = max(-1.0, min(1.0, sample(i / RATE)))
        frames += struct.pack("<h", int(level * 32767))
    with wave.open(str(target), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))
    return 0


if __name__ == "__main__":
    sys.exit(main())
