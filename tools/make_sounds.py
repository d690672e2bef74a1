#!/usr/bin/env python3
"""Synthesizes the game's sound effects and the wheel tune into assets/Brevo/Sounds/.

Every sound is built from oscillators, noise and simple filters with a fixed random seed, so the
same script always writes the same files. Output: 44.1 kHz, 16-bit, mono WAV, peak-normalized,
with short fades so nothing clicks; the wheel tune is rendered as a seamless loop.

    python3 tools/make_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

SR = 44100
PEAK = 0.89  # about -1 dBFS
MAX_RMS = 0.3  # keeps dense tones (buzzers, sweeps) from sounding louder than the rest
TWO_PI = 2.0 * math.pi


def note(name):
    """Frequency of a note name such as 'C5' or 'F#4' (A4 = 440 Hz)."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
             "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def samples(sec):
    return int(round(sec * SR))


def blank(sec):
    return [0.0] * samples(sec)


def mix(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds src into dst from `at` seconds; grows dst, or wraps around it for loops."""
    start = samples(at)
    if not wrap and start + len(src) > len(dst):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if wrap:
            j %= n
        dst[j] += v * gain
    return dst


def envelope(n, attack=0.004, decay=0.2, hold=0.0):
    """Quick linear attack, optional hold, then exponential decay."""
    a, h = max(1, samples(attack)), samples(hold)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay * SR)))
    return out


def tone(freq, sec, partials=((1.0, 1.0),), attack=0.004, decay=0.25, hold=0.0, freq_end=None,
         vibrato=(0.0, 0.0), partial_decay=0.0):
    """Additive tone. partials: (frequency ratio, gain). Higher partials can die faster."""
    n = samples(sec)
    env = envelope(n, attack, decay, hold)
    end = freq_end if freq_end else freq
    phases = [0.0] * len(partials)
    vib_rate, vib_depth = vibrato
    out = []
    for i in range(n):
        t = i / SR
        f = freq * (end / freq) ** (i / max(1, n - 1))
        if vib_depth:
            f *= 1.0 + vib_depth * math.sin(TWO_PI * vib_rate * t)
        v = 0.0
        for k, (ratio, gain) in enumerate(partials):
            phases[k] += TWO_PI * f * ratio / SR
            g = gain * (math.exp(-t * partial_decay * k) if partial_decay else 1.0)
            v += g * math.sin(phases[k])
        out.append(v * env[i])
    return out


def noise(sec, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(sec))]


def lowpass(x, cutoff):
    a = 1.0 - math.exp(-TWO_PI * cutoff / SR)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, low)]


def bandpass_sweep(x, f_start, f_end, q=0.35):
    """State-variable band-pass whose centre glides exponentially from f_start to f_end."""
    low = band = 0.0
    out, n = [], len(x)
    for i, v in enumerate(x):
        fc = f_start * (f_end / f_start) ** (i / max(1, n - 1))
        f = 2.0 * math.sin(math.pi * min(fc, SR / 7.0) / SR)
        low += f * band
        high = v - low - q * band
        band += f * high
        out.append(band)
    return out


def shape(x, attack, release):
    """Multiplies by a smooth rise and fall (seconds), for swishes and creaks."""
    n, a, r = len(x), max(1, samples(attack)), max(1, samples(release))
    out = []
    for i, v in enumerate(x):
        g = 1.0
        if i < a:
            g = math.sin(0.5 * math.pi * i / a) ** 2
        elif i > n - r:
            g = math.sin(0.5 * math.pi * (n - i) / r) ** 2
        out.append(v * g)
    return out


def bell(freq, sec, decay=0.35, brightness=1.0):
    """A struck metal bar: inharmonic partials, the high ones fading first."""
    parts = ((1.0, 1.0), (2.76, 0.45 * brightness), (5.40, 0.22 * brightness), (8.93, 0.10 * brightness))
    return tone(freq, sec, parts, attack=0.002, decay=decay, partial_decay=6.0)


def chime(freq, sec, decay=0.3):
    """Bright, nearly harmonic coin tone."""
    return tone(freq, sec, ((1.0, 1.0), (2.0, 0.35), (3.0, 0.12), (4.2, 0.06)), attack=0.002, decay=decay,
                partial_decay=5.0)


def soft_square(freq, sec, decay=0.3, attack=0.01, hold=0.0, vibrato=(0.0, 0.0), freq_end=None):
    """A rounded square: odd harmonics rolled off, friendly for jingles."""
    parts = ((1.0, 1.0), (3.0, 0.22), (5.0, 0.08), (7.0, 0.03))
    return tone(freq, sec, parts, attack=attack, decay=decay, hold=hold, vibrato=vibrato, freq_end=freq_end)


def finish(x, fade_in=0.002, fade_out=0.012):
    """Removes DC, normalizes to PEAK and fades both ends."""
    mean = sum(x) / len(x)
    x = [v - mean for v in x]
    peak = max(abs(v) for v in x) or 1.0
    x = [v * PEAK / peak for v in x]
    x = limit_loudness(x)
    a, r = max(1, samples(fade_in)), max(1, samples(fade_out))
    n = len(x)
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(r, n)):
        x[n - 1 - i] *= i / r
    return x


def limit_loudness(x):
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    return [v * MAX_RMS / rms for v in x] if rms > MAX_RMS else x


def normalize_loop(x):
    peak = max(abs(v) for v in x) or 1.0
    return limit_loudness([v * PEAK / peak for v in x])


# --- the sounds ---------------------------------------------------------------------------------

def button(rng):
    out = tone(1250.0, 0.07, ((1.0, 1.0), (2.0, 0.2)), attack=0.001, decay=0.018, freq_end=900.0)
    tick = lowpass(noise(0.01, rng), 3500.0)
    mix(out, [v * math.exp(-i / 60.0) for i, v in enumerate(tick)], 0.0, 0.5)
    return finish(out, 0.0005, 0.01)


SLICES = {
    # sweep start, sweep end, "shing" pitch, length
    "Slice_01": (700.0, 4200.0, 1760.0, 0.26),
    "Slice_02": (4000.0, 900.0, 2093.0, 0.24),
    "Slice_03": (1000.0, 5200.0, 2349.0, 0.28),
    "Slice_04": (3200.0, 700.0, 1976.0, 0.30),
}


def slice_sound(key, rng):
    f0, f1, ring, length = SLICES[key]
    swish = shape(bandpass_sweep(noise(length * 0.7, rng), f0, f1, 0.5), 0.05, length * 0.45)
    out = blank(length)
    mix(out, swish, 0.0, 1.0)
    shing = bell(ring, length - 0.04, decay=0.08, brightness=0.8)
    mix(out, shing, 0.04, 0.35)
    return finish(out)


def pick_diamonds(rng):
    out = blank(0.45)
    mix(out, chime(note("E6"), 0.35, 0.11), 0.0, 0.8)
    mix(out, chime(note("B6"), 0.38, 0.15), 0.065, 1.0)
    sparkle = highpass(noise(0.05, rng), 6000.0)
    mix(out, [v * math.exp(-i / 400.0) for i, v in enumerate(sparkle)], 0.065, 0.15)
    return finish(out)


def add_diamonds(rng):
    out = blank(0.55)
    for k, (name, at) in enumerate((("C6", 0.0), ("E6", 0.055), ("G6", 0.11), ("C7", 0.165))):
        mix(out, chime(note(name), 0.36, 0.09 + 0.03 * k), at, 0.7 + 0.1 * k)
    return finish(out)


def wood_broken(rng):
    out = blank(0.42)
    mix(out, tone(150.0, 0.3, ((1.0, 1.0), (2.3, 0.4)), attack=0.001, decay=0.06, freq_end=95.0), 0.0, 1.0)
    burst = lowpass(noise(0.25, rng), 1800.0)
    mix(out, [v * math.exp(-i / (0.045 * SR)) for i, v in enumerate(burst)], 0.0, 1.4)
    for at in (0.035, 0.08, 0.14):  # splinters
        crack = bandpass_sweep(noise(0.03, rng), 2500.0, 1500.0, 0.6)
        mix(out, [v * math.exp(-i / (0.006 * SR)) for i, v in enumerate(crack)], at, 0.8 * rng.uniform(0.6, 1.0))
    return finish(out)


def dash_up(rng):
    out = tone(330.0, 0.34, ((1.0, 1.0), (2.0, 0.3), (3.0, 0.1)), attack=0.01, decay=0.12, hold=0.12,
               freq_end=990.0, vibrato=(18.0, 0.01))
    air = shape(bandpass_sweep(noise(0.3, rng), 800.0, 3500.0, 0.7), 0.03, 0.15)
    mix(out, air, 0.0, 0.25)
    return finish(out)


def dash_down(rng):
    out = tone(720.0, 0.36, ((1.0, 1.0), (2.0, 0.25), (3.0, 0.12)), attack=0.008, decay=0.12, hold=0.12,
               freq_end=190.0)
    air = shape(bandpass_sweep(noise(0.3, rng), 2800.0, 500.0, 0.7), 0.02, 0.15)
    mix(out, air, 0.0, 0.25)
    return finish(out)


def ink_pot(rng):
    out = tone(260.0, 0.09, ((1.0, 1.0), (2.0, 0.15)), attack=0.003, decay=0.05, hold=0.03, freq_end=620.0)
    mix(out, tone(560.0, 0.16, ((1.0, 1.0),), attack=0.003, decay=0.05, freq_end=430.0), 0.07, 0.6)
    del rng
    return finish(out)


def level_win(rng):
    out = blank(1.3)
    for name, at in (("C5", 0.0), ("E5", 0.1), ("G5", 0.2), ("C6", 0.3)):
        mix(out, soft_square(note(name), 0.28, decay=0.12), at, 0.55)
    for name in ("C5", "E5", "G5", "C6"):  # final chord
        mix(out, soft_square(note(name), 0.85, decay=0.35, hold=0.15), 0.42, 0.35)
    mix(out, bell(note("G6"), 0.8, decay=0.3), 0.42, 0.25)
    sparkle = highpass(noise(0.6, rng), 7000.0)
    mix(out, [v * math.exp(-i / (0.15 * SR)) for i, v in enumerate(sparkle)], 0.42, 0.05)
    return finish(out)


def die(rng):
    out = tone(420.0, 0.6, ((1.0, 1.0), (2.0, 0.5), (3.0, 0.25), (4.0, 0.12)), attack=0.005, decay=0.22,
               hold=0.15, freq_end=110.0, vibrato=(9.0, 0.03))
    thump = lowpass(noise(0.12, rng), 400.0)
    mix(out, [v * math.exp(-i / (0.03 * SR)) for i, v in enumerate(thump)], 0.0, 2.5)
    return finish(out)


def level_failed(rng):
    out = blank(1.4)
    for k, (name, at) in enumerate((("G4", 0.0), ("F#4", 0.22), ("F4", 0.44))):
        mix(out, soft_square(note(name), 0.3, decay=0.12, hold=0.08, vibrato=(6.0, 0.006)), at, 0.7)
    mix(out, soft_square(note("E4"), 0.8, decay=0.3, hold=0.25, vibrato=(5.0, 0.012)), 0.66, 0.8)
    mix(out, soft_square(note("E3"), 0.8, decay=0.3, hold=0.25), 0.66, 0.35)
    del rng
    return finish(out)


def scroll(rng):
    out = blank(0.95)
    at, gap, k = 0.0, 0.085, 0
    while at < 0.62:  # accelerating ticks with rising pitch
        mix(out, tone(900.0 + 90.0 * k, 0.03, ((1.0, 1.0), (2.5, 0.3)), attack=0.0005, decay=0.008), at, 0.6)
        at += gap
        gap = max(0.03, gap * 0.86)
        k += 1
    mix(out, bell(note("A6"), 0.33, decay=0.15), 0.62, 0.9)
    mix(out, chime(note("E7"), 0.3, decay=0.1), 0.66, 0.4)
    del rng
    return finish(out)


def get_items(rng):
    out = blank(0.85)
    for k, name in enumerate(("G5", "C6", "E6", "G6", "C7")):
        mix(out, bell(note(name), 0.45, decay=0.16, brightness=0.7), 0.07 * k, 0.5)
    shimmer = highpass(noise(0.6, rng), 6500.0)
    mix(out, shape(shimmer, 0.1, 0.4), 0.05, 0.06)
    return finish(out)


def creak(rng, base, length, wobble):
    n = samples(length)
    phase, out = 0.0, []
    for i in range(n):
        t = i / SR
        f = base * (1.0 + wobble * math.sin(TWO_PI * 3.3 * t) + 0.25 * t / length) + rng.uniform(-4.0, 4.0)
        phase += f / SR
        out.append(2.0 * (phase % 1.0) - 1.0)  # a rough saw, like a hinge
    return shape(bandpass_sweep(out, 900.0, 1400.0, 0.25), 0.04, 0.1)


def sparkle_bells(rng, start, count, spread, low, high):
    out = blank(start + spread + 0.6)
    for _ in range(count):
        f = low * (high / low) ** rng.random()
        mix(out, bell(f, 0.4, decay=0.12, brightness=0.6), start + rng.uniform(0.0, spread), rng.uniform(0.25, 0.45))
    return out


def open_box(rng):
    out = blank(0.95)
    mix(out, creak(rng, 170.0, 0.32, 0.12), 0.0, 0.6)
    mix(out, sparkle_bells(rng, 0.28, 7, 0.3, 1800.0, 4200.0), 0.0, 0.7)
    return finish(out)


def open_chest(rng):
    out = blank(1.1)
    mix(out, creak(rng, 120.0, 0.4, 0.16), 0.0, 0.6)
    for name in ("C5", "E5", "G5", "B5"):
        mix(out, tone(note(name), 0.7, ((1.0, 1.0), (2.0, 0.2)), attack=0.08, decay=0.25, hold=0.1), 0.33, 0.22)
    mix(out, sparkle_bells(rng, 0.36, 10, 0.4, 2000.0, 5000.0), 0.0, 0.6)
    return finish(out)


def warning(rng):
    out = blank(0.5)
    for k in range(4):
        f = 440.0 if k % 2 == 0 else 330.0
        mix(out, soft_square(f, 0.12, decay=0.06, attack=0.005, hold=0.05), 0.12 * k, 0.7)
    del rng
    return finish(out)


def scatter(rng):
    out = tone(2400.0, 0.06, ((1.0, 1.0), (1.5, 0.3)), attack=0.001, decay=0.014, freq_end=3000.0)
    del rng
    return finish(out, 0.0005, 0.008)


def wheel_pin(rng):
    out = tone(1800.0, 0.045, ((1.0, 1.0), (2.7, 0.35)), attack=0.0005, decay=0.007)
    click = highpass(noise(0.006, rng), 3000.0)
    mix(out, click, 0.0, 0.3)
    return finish(out, 0.0003, 0.006)


def wheel_stop(rng):
    out = blank(0.7)
    thunk = lowpass(noise(0.08, rng), 700.0)
    mix(out, [v * math.exp(-i / (0.02 * SR)) for i, v in enumerate(thunk)], 0.0, 1.2)
    mix(out, bell(note("A5"), 0.65, decay=0.25), 0.0, 0.7)
    mix(out, bell(note("E6"), 0.6, decay=0.2), 0.01, 0.35)
    return finish(out)


def wheel_bg(rng):
    """Sixteen eighth notes at 120 beats a minute; notes near the end ring over the loop point."""
    del rng
    beat = 0.5
    out = blank(8 * beat)
    melody = ["C6", "E6", "G6", "E6", "F6", "A6", "G6", "E6",
              "D6", "F6", "E6", "C6", "D6", "B5", "C6", None]
    for k, name in enumerate(melody):
        if name:
            mix(out, bell(note(name), 1.2, decay=0.16, brightness=0.5), k * beat / 2, 0.5, wrap=True)
    bass = ["C4", "G3", "F3", "G3"]
    for k, name in enumerate(bass):
        for hit in (0.0, beat):
            mix(out, tone(note(name), 0.9, ((1.0, 1.0), (2.0, 0.3), (3.0, 0.1)), attack=0.006, decay=0.13),
                k * 2 * beat + hit, 0.4, wrap=True)
    for k in range(8):  # soft off-beat shaker
        shaker = highpass(noise_fixed(k), 5000.0)
        mix(out, [v * math.exp(-i / (0.012 * SR)) for i, v in enumerate(shaker)], k * beat + beat / 2, 0.08,
            wrap=True)
    return normalize_loop(out)


def noise_fixed(k):
    return noise(0.05, random.Random(1000 + k))


SOUNDS = {
    "button": button,
    "Slice_01": lambda rng: slice_sound("Slice_01", rng),
    "Slice_02": lambda rng: slice_sound("Slice_02", rng),
    "Slice_03": lambda rng: slice_sound("Slice_03", rng),
    "Slice_04": lambda rng: slice_sound("Slice_04", rng),
    "pick_diamonds": pick_diamonds,
    "wood_broken": wood_broken,
    "DashUp02": dash_up,
    "DashDown": dash_down,
    "InkPot": ink_pot,
    "level_win": level_win,
    "die": die,
    "level_failed": level_failed,
    "scroll": scroll,
    "add_diamonds": add_diamonds,
    "get_items": get_items,
    "open_box": open_box,
    "open_chest": open_chest,
    "warning": warning,
    "scatter_1": scatter,
    "wheel_bg": wheel_bg,
    "wheel_pin": wheel_pin,
    "wheel_stop": wheel_stop,
}


def write_wav(path, x):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0))))) for v in x)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "Brevo", "Sounds")
    os.makedirs(target, exist_ok=True)
    total = 0
    for index, (key, make) in enumerate(SOUNDS.items()):
        x = make(random.Random(7919 * (index + 1)))
        path = os.path.join(target, key + ".wav")
        write_wav(path, x)
        total += os.path.getsize(path)
        print(f"{key}.wav {len(x) / SR:.2f} s")
    print(f"{len(SOUNDS)} sounds, {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
