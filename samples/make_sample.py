#!/usr/bin/env python3
"""Renders the bundled sample picture: a sunset over hills and sea with a few balloons.

Pure Python, no dependencies; writes a binary PPM to stdout. The PNG in this folder was made with
    python3 samples/make_sample.py | convert ppm:- samples/sample.png
"""
import math
import random
import sys

W, H = 320, 240
random.seed(1984)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp(v):
    return max(0, min(255, int(round(v))))


def hill(x, base, amp, freq, phase):
    return base + amp * math.sin(x * freq + phase) + amp * 0.4 * math.sin(x * freq * 2.7 + phase * 1.3)


balloons = [(70, 60, 16, (230, 40, 60)), (250, 45, 12, (40, 120, 230)), (190, 85, 9, (250, 200, 30))]
horizon = 150
sun = (160, 128, 26)
pixels = bytearray()
for y in range(H):
    for x in range(W):
        # Sky: deep blue at the top to orange near the horizon, a warm glow around the sun.
        t = y / horizon
        c = mix((20, 40, 120), (250, 140, 60), min(1.0, t ** 1.4))
        d = math.hypot(x - sun[0], y - sun[1])
        glow = max(0.0, 1.0 - d / 120.0) ** 2
        c = mix(c, (255, 220, 120), glow * 0.8)
        if d < sun[2]:
            c = (255, 236, 170)
        # Sea with the sun's reflection broken into ripples.
        if y >= horizon:
            depth = (y - horizon) / (H - horizon)
            c = mix((40, 80, 140), (10, 30, 70), depth)
            ripple = math.sin(y * 1.7 + math.sin(x * 0.15) * 2.0)
            if abs(x - sun[0]) < 30 * (1 - depth * 0.5) and ripple > 0.2:
                c = mix(c, (255, 200, 110), 0.7 * (1 - depth))
        # Two ranges of hills, the near one greener and darker.
        far = hill(x, 128, 9, 0.035, 0.5)
        near = hill(x, 146, 12, 0.02, 2.0)
        if far <= y < horizon:
            c = mix((110, 90, 140), (80, 70, 110), (y - far) / 30)
        if near <= y < horizon + 8 and x < 140:
            c = mix((40, 110, 50), (20, 60, 30), (y - near) / 30)
            if (x * 7 + y * 3) % 11 == 0:
                c = mix(c, (200, 220, 80), 0.4)
        # Balloons with a highlight and a basket line.
        for bx, by, r, col in balloons:
            db = math.hypot((x - bx) * 1.0, (y - by) * 0.85)
            if db < r:
                shade = 0.55 + 0.45 * max(0.0, 1 - math.hypot(x - bx + r * 0.4, y - by + r * 0.4) / (r * 1.4))
                c = tuple(v * shade for v in col)
            elif abs(x - bx) <= 1 and by + r * 1.1 < y < by + r * 1.6:
                c = (60, 40, 20)
        # A little film grain so the picture is photo-like rather than flat.
        n = random.uniform(-6, 6)
        pixels += bytes(clamp(v + n) for v in c)

sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (W, H) + bytes(pixels))
