#!/usr/bin/python3
"""Writes the notes of the game's eight music tracks as MIDI files.

Each track is a short loop: its last bar leads back into its first, and make-sounds.sh renders it
with fluidsynth, folds the reverb tail back onto the start and trims it to the exact loop length
written to loops.txt (name and length in samples at 44.1 kHz).

Usage: make_music.py OUT_DIR
"""
import os
import random
import sys

import mido

RATE = 44100
TICKS = 480          # ticks per beat
TAIL_SECONDS = 6     # rendered after the loop point so the reverb can ring out and be folded back

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """MIDI note number of a name such as C4 (middle C, 60), F#5 or Bb3."""
    base = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


class Part:
    """One instrument of a song: a General MIDI program on its own channel and its notes."""

    def __init__(self, channel, program, volume=100, pan=64, reverb=60, chorus=0):
        self.channel, self.program = channel, program
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.notes = []  # (start beat, length in beats, MIDI note, velocity)

    def note(self, start, length, name, velocity):
        self.notes.append((start, length, pitch(name), max(1, min(127, int(velocity)))))

    def line(self, start, text, velocity, rng=None, spread=0):
        """Plays a melody written as 'E5:1.5 D5:0.5 r:1 ...' (name:beats, r for a rest) from
        beat start; returns the beat after its end. Notes are held legato to their full length."""
        t = start
        for token in text.split():
            name, beats = token.split(":")
            beats = float(beats)
            if name != "r":
                v = velocity + (rng.randint(-spread, spread) if rng else 0)
                self.note(t, beats * 0.98, name, v)
            t += beats
        return t


class Song:
    """A loop of whole bars at one tempo, written as one type-1 MIDI file."""

    def __init__(self, name, bpm, beats_per_bar, bars):
        self.name, self.bpm, self.beats_per_bar, self.bars = name, bpm, beats_per_bar, bars
        self.parts = []
        beats = beats_per_bar * bars
        samples = beats * 60 * RATE / bpm
        if abs(samples - round(samples)) > 1e-6:
            raise ValueError(f"{name}: loop of {samples} samples is not whole; pick another tempo")
        self.loop_samples = round(samples)

    def part(self, *args, **kwargs):
        p = Part(len(self.parts) if len(self.parts) < 9 else len(self.parts) + 1, *args, **kwargs)
        self.parts.append(p)
        return p

    def save(self, folder):
        mid = mido.MidiFile(type=1, ticks_per_beat=TICKS)
        tempo = mido.MidiTrack()
        tempo.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(self.bpm), time=0))
        tempo.append(mido.MetaMessage("time_signature", numerator=self.beats_per_bar,
                                      denominator=4, time=0))
        loop_beats = self.beats_per_bar * self.bars
        end_tick = int((loop_beats + TAIL_SECONDS * self.bpm / 60) * TICKS)
        tempo.append(mido.MetaMessage("end_of_track", time=end_tick))
        mid.tracks.append(tempo)
        for p in self.parts:
            track = mido.MidiTrack()
            ch = p.channel
            events = [(0, 0, mido.Message("program_change", channel=ch, program=p.program)),
                      (0, 0, mido.Message("control_change", channel=ch, control=7, value=p.volume)),
                      (0, 0, mido.Message("control_change", channel=ch, control=10, value=p.pan)),
                      (0, 0, mido.Message("control_change", channel=ch, control=91, value=p.reverb)),
                      (0, 0, mido.Message("control_change", channel=ch, control=93, value=p.chorus))]
            for start, length, note, velocity in p.notes:
                on = int(round(start * TICKS))
                off = max(on + 1, int(round((start + length) * TICKS)))
                # Offs sort before ons at the same tick so repeated notes retrigger cleanly.
                events.append((on, 2, mido.Message("note_on", channel=ch, note=note,
                                                   velocity=velocity)))
                events.append((off, 1, mido.Message("note_off", channel=ch, note=note,
                                                    velocity=0)))
            events.sort(key=lambda e: (e[0], e[1]))
            now = 0
            for tick, _, msg in events:
                track.append(msg.copy(time=tick - now))
                now = tick
            track.append(mido.MetaMessage("end_of_track", time=max(0, end_tick - now)))
            mid.tracks.append(track)
        mid.save(os.path.join(folder, self.name + ".mid"))


# ------------------------------------------------------------------------------------------------
# Chords as note names; the first is the bass (played by the bass part), the rest the upper voices.

def arpeggio(part, start, beats, tones, step, velocity, rng, spread=6, order=None):
    """Broken chord: tones in the given order (indices into tones), one every step beats."""
    order = order or list(range(len(tones)))
    t, i = start, 0
    while t < start + beats - 1e-9:
        v = velocity + rng.randint(-spread, spread) - (0 if i % 2 == 0 else 6)
        part.note(t, step * 1.9, tones[order[i % len(order)]], v)
        t += step
        i += 1


def morning_meadow():
    """Light and pastoral: G major, flute over a nylon guitar, 96 bpm, 12 bars of 4, played twice (60 s)."""
    rng = random.Random(11)
    song = Song("bgm_morning_meadow", 96, 4, 12)
    flute = song.part(73, volume=96, pan=70, reverb=70)
    guitar = song.part(24, volume=92, pan=50, reverb=55)
    bass = song.part(32, volume=84, pan=64, reverb=30)
    strings = song.part(48, volume=74, pan=80, reverb=80)
    chords = [
        ("G2", "D3", "G3", "B3", "D4"), ("F#2", "D3", "A3", "D4", "F#4"),
        ("E2", "B2", "G3", "B3", "E4"), ("C3", "G3", "C4", "E4", "G4"),
        ("G2", "D3", "G3", "B3", "D4"), ("C3", "G3", "C4", "E4", "G4"),
        ("A2", "E3", "A3", "C4", "E4"), ("D3", "A3", "D4", "F#4", "A4"),
        ("E2", "B2", "G3", "B3", "E4"), ("C3", "G3", "C4", "E4", "G4"),
        ("A2", "E3", "G3", "C4", "E4"), ("D3", "A3", "C4", "F#4", "A4"),
    ]
    for bar, c in enumerate(chords):
        t = bar * 4
        arpeggio(guitar, t, 4, c, 0.5, 70, rng, order=[0, 2, 3, 4, 3, 2, 4, 1])
        bass.note(t, 1.9, c[0], 80)
        bass.note(t + 2, 1.9, c[1] if bar % 2 == 0 else c[0], 70)
        for n in c[2:]:
            strings.note(t, 4, n, 54)
    flute.line(0, "B5:1.5 A5:0.5 G5:1 D5:1 "
                  "A5:1.5 G5:0.5 F#5:1 D5:1 "
                  "G5:1 B5:1 E6:1.5 D6:0.5 "
                  "C6:1 B5:0.5 A5:0.5 G5:2 "
                  "B5:1.5 C6:0.5 D6:1 B5:1 "
                  "C6:1 E6:1 D6:1 C6:1 "
                  "A5:1.5 B5:0.5 C6:1 E5:1 "
                  "F#5:2 r:0.5 D5:0.5 E5:0.5 F#5:0.5 "
                  "G5:1.5 F#5:0.5 E5:1 B5:1 "
                  "C6:1.5 B5:0.5 A5:1 G5:1 "
                  "E5:1 A5:1 G5:1 E5:1 "
                  "D5:1 F#5:1 A5:1 C6:1", 84, rng, 6)
    # The second time round the oboe takes the tune an octave lower.
    second_pass(song, flute, song.part(68, volume=88, pan=60, reverb=70), octave=-1, velocity=-4)
    return song


def tide_pool():
    """Gentle and watery: D major seventh chords, a harp flowing under vibraphone, kalimba drops;
    64 bpm, 8 bars of 4, played twice (60 s)."""
    rng = random.Random(23)
    song = Song("bgm_tide_pool", 64, 4, 8)
    vibes = song.part(11, volume=118, pan=72, reverb=85, chorus=30)
    harp = song.part(46, volume=78, pan=48, reverb=75)
    bass = song.part(35, volume=80, pan=64, reverb=40)
    pad = song.part(89, volume=92, pan=64, reverb=90, chorus=50)
    drops = song.part(108, volume=84, pan=90, reverb=100)
    chords = [
        ("D2", "A2", "D3", "F#3", "A3", "C#4", "E4"), ("B1", "F#2", "B2", "D3", "F#3", "A3", "D4"),
        ("G1", "D2", "G2", "B2", "D3", "F#3", "A3"), ("A1", "E2", "A2", "C#3", "E3", "B3", "C#4"),
        ("D2", "A2", "D3", "F#3", "A3", "C#4", "E4"), ("F#1", "C#2", "F#2", "A2", "C#3", "E3", "A3"),
        ("G1", "D2", "G2", "B2", "D3", "F#3", "A3"), ("A1", "E2", "A2", "D3", "E3", "G3", "D4"),
    ]
    for bar, c in enumerate(chords):
        t = bar * 4
        # A rising and falling wave over two octaves of the chord.
        wave = sorted(list(c[2:]) + [pitch_name_up(n, 12) for n in c[2:]], key=pitch)
        arpeggio(harp, t, 4, wave, 0.5, 66, rng, order=[0, 2, 4, 6, 8, 6, 4, 2])
        bass.note(t, 3.9, c[0], 78)
        for n in c[3:6]:
            pad.note(t, 4, pitch_name_up(n, 12), 52)
    # Drops on the pool: a few high kalimba notes from the D major pentatonic, placed by chance.
    drop_notes = ["D6", "E6", "F#6", "A6", "B6", "D7"]
    for eighth in range(8 * 8):
        if eighth % 8 != 0 and rng.random() < 0.16:
            drops.note(eighth * 0.5, 0.4, rng.choice(drop_notes), rng.randint(52, 74))
    vibes.line(0, "F#5:2 A5:1 C#6:1 "
                  "D6:3 B5:1 "
                  "A5:2 F#5:1 D5:1 "
                  "E5:3 r:1 "
                  "F#5:1 A5:1 D6:1 E6:1 "
                  "C#6:2 A5:1 F#5:1 "
                  "B5:1.5 A5:0.5 G5:1 F#5:1 "
                  "D5:1 E5:1 r:2", 96, rng, 5)
    # The second time round the celesta sings the tune an octave higher over the same tide.
    second_pass(song, vibes, song.part(8, volume=92, pan=58, reverb=95), octave=1, velocity=-18)
    return song


def lantern_town():
    """Warm, an evening waltz: F major, clarinet over piano, pizzicato bass and soft strings;
    96 bpm, 16 bars of 3, played twice (60 s)."""
    rng = random.Random(37)
    song = Song("bgm_lantern_town", 96, 3, 16)
    clarinet = song.part(71, volume=80, pan=70, reverb=65)
    piano = song.part(0, volume=104, pan=54, reverb=60)
    bass = song.part(45, volume=84, pan=60, reverb=40)
    strings = song.part(49, volume=72, pan=84, reverb=85)
    celesta = song.part(8, volume=76, pan=40, reverb=90)
    chords = [
        ("F2", "A3", "C4", "F4"), ("C3", "A3", "C4", "F4"), ("D2", "A3", "D4", "F4"),
        ("A2", "A3", "D4", "F4"), ("Bb1", "Bb3", "D4", "F4"), ("C2", "Bb3", "C4", "E4"),
        ("F2", "A3", "C4", "F4"), ("C2", "Bb3", "C4", "E4"), ("F2", "A3", "C4", "F4"),
        ("A2", "G3", "C#4", "E4"), ("D2", "A3", "D4", "F4"), ("D2", "A3", "C4", "F4"),
        ("Bb1", "Bb3", "D4", "F4"), ("C2", "Bb3", "C4", "E4"), ("F2", "A3", "C4", "F4"),
        ("C2", "G3", "Bb3", "E4"),
    ]
    for bar, c in enumerate(chords):
        t = bar * 3
        piano.note(t, 0.95, c[0], 84 + rng.randint(-4, 4))
        for beat in (1, 2):
            for n in c[1:]:
                piano.note(t + beat, 0.7, n, 68 + rng.randint(-4, 4) - (beat - 1) * 4)
        bass.note(t, 1, pitch_name_up(c[0], 12) if c[0][-1] == "1" else c[0], 78)
        for n in c[1:]:
            strings.note(t, 3, n, 50)
    melody = ["A4:1.5 G4:0.5 A4:1", "C5:2 A4:1", "D5:1.5 C5:0.5 A4:1", "F4:3",
              "D5:1.5 C5:0.5 Bb4:1", "G4:1 A4:1 Bb4:1", "A4:1.5 G4:0.5 F4:1", "E4:2 G4:1",
              "A4:1.5 G4:0.5 A4:1", "C#5:2 E5:1", "F5:1.5 E5:0.5 D5:1", "A4:3",
              "Bb4:1 D5:1 F5:1", "E5:1.5 D5:0.5 C5:1", "C5:1 A4:1 F4:1", "G4:1.5 A4:0.5 Bb4:1"]
    clarinet.line(0, " ".join(melody), 82, rng, 6)
    # The second half sparkles: the celesta doubles the tune two octaves up, quietly.
    celesta.line(8 * 3, transpose_line(" ".join(melody[8:]), 24), 52)
    # The second time round a flute takes the waltz an octave up.
    second_pass(song, clarinet, song.part(73, volume=82, pan=64, reverb=70), octave=1, velocity=-10)
    return song


def starlight():
    """Dreamy and slow: E major sevenths, a music box over a warm pad and a slow harp, with the
    odd celesta star; 60 bpm, 8 bars of 4, played twice (64 s)."""
    rng = random.Random(53)
    song = Song("bgm_starlight", 60, 4, 8)
    box = song.part(10, volume=116, pan=66, reverb=95)
    harp = song.part(46, volume=80, pan=46, reverb=90)
    pad = song.part(89, volume=80, pan=64, reverb=100, chorus=60)
    low = song.part(49, volume=74, pan=64, reverb=80)
    stars = song.part(8, volume=72, pan=92, reverb=110)
    chords = [
        ("E2", "E3", "B3", "D#4", "G#4"), ("G#2", "G#3", "B3", "D#4", "F#4"),
        ("A2", "A3", "C#4", "E4", "G#4"), ("B2", "B3", "E4", "F#4", "A4"),
        ("E2", "E3", "B3", "D#4", "G#4"), ("C#2", "C#3", "G#3", "B3", "E4"),
        ("A2", "A3", "C#4", "E4", "G#4"), ("B2", "A3", "C#4", "F#4", "B4"),
    ]
    for bar, c in enumerate(chords):
        t = bar * 4
        arpeggio(harp, t, 4, c[1:], 1, 58, rng, order=[0, 1, 2, 3])
        low.note(t, 4, c[0], 60)
        for n in c[2:]:
            pad.note(t, 4, n, 58)
    star_notes = ["E6", "F#6", "G#6", "B6", "C#7", "E7"]
    for eighth in range(8 * 8):
        if eighth % 4 != 0 and rng.random() < 0.12:
            stars.note(eighth * 0.5, 1.5, rng.choice(star_notes), rng.randint(42, 60))
    box.line(0, "G#5:1 B5:1 D#6:2 "
                "B5:2 F#5:2 "
                "E6:1.5 C#6:0.5 B5:2 "
                "A5:2 F#5:2 "
                "G#5:1 B5:1 E6:1 D#6:1 "
                "E6:2 D#6:1 C#6:1 "
                "C#6:2 G#5:2 "
                "F#5:3 r:1", 96, rng, 5)
    # The second time round the vibraphone answers the music box an octave lower.
    second_pass(song, box, song.part(11, volume=96, pan=56, reverb=95), octave=-1, velocity=-16)
    return song


def second_pass(song, lead, voice=None, octave=0, velocity=-6):
    """Doubles the loop: every part plays its bars again; the lead's tune moves to voice (a new
    part, another instrument) and octave, a little softer, so the loop's second half answers the
    first instead of repeating it."""
    length = song.beats_per_bar * song.bars
    for p in song.parts:
        if p is lead:
            continue
        p.notes += [(start + length, ln, note, v) for start, ln, note, v in list(p.notes)]
    target = voice or lead
    target.notes += [(start + length, ln, note + 12 * octave, max(1, v + velocity)) for start, ln, note, v in list(lead.notes)
                     if start < length]
    song.bars *= 2
    song.loop_samples *= 2


def tune(part, rng, start, chords, beats_per_bar, rhythm, scale, velocity, low, high, spread=5):
    """A melody over a chord per bar: strong beats take a tone of the bar's chord, the others a step
    of the scale next to the last note, so the line moves by small steps and leans on the harmony.
    rhythm is a list of bars, each a list of note lengths in beats (0 or less is a rest)."""
    prev = pitch(scale[len(scale) // 2])
    lo, hi = pitch(low), pitch(high)
    scale_notes = sorted({pitch(n) + 12 * k for n in scale for k in (-2, -1, 0, 1, 2)})
    for bar, chord in enumerate(chords):
        t = start + bar * beats_per_bar
        tones = sorted({pitch(n) + 12 * k for n in chord[1:] for k in (-2, -1, 0, 1, 2, 3)})
        for i, length in enumerate(rhythm[bar % len(rhythm)]):
            if length <= 0:
                t += -length
                continue
            pool = tones if i == 0 or length >= 1 else scale_notes
            near = [n for n in pool if lo <= n <= hi and 0 < abs(n - prev) <= (7 if pool is tones else 2)]
            if not near:
                near = [n for n in pool if lo <= n <= hi] or [prev]
            note = rng.choice(sorted(near, key=lambda n: abs(n - prev))[:3])
            part.notes.append((t, length * 0.96, note, max(1, min(127, velocity + rng.randint(-spread, spread)))))
            prev = note
            t += length


def paper_boats():
    """Rainy and cosy: C major sevenths on an electric piano, a marimba tune, soft muted bass;
    80 bpm, 20 bars of 4 (60 s)."""
    rng = random.Random(61)
    song = Song("bgm_paper_boats", 80, 4, 20)
    keys = song.part(4, volume=96, pan=52, reverb=70, chorus=40)
    marimba = song.part(12, volume=104, pan=74, reverb=60)
    bass = song.part(33, volume=86, pan=64, reverb=25)
    pad = song.part(89, volume=66, pan=64, reverb=95, chorus=50)
    drops = song.part(9, volume=58, pan=30, reverb=100)   # glockenspiel rain
    prog = [("C3", "E4", "G4", "B4"), ("A2", "C4", "E4", "G4"), ("D3", "F4", "A4", "C5"), ("G2", "F4", "B4", "D5"),
            ("E3", "G4", "B4", "D5"), ("A2", "G4", "C5", "E5"), ("F2", "A4", "C5", "E5"), ("G2", "F4", "A4", "D5"),
            ("C3", "E4", "G4", "B4"), ("E2", "G#4", "B4", "D5"), ("A2", "C4", "E4", "G4"), ("F2", "A4", "C5", "E5"),
            ("D3", "F4", "A4", "C5"), ("G2", "F4", "B4", "D5"), ("E3", "G4", "B4", "D5"), ("A2", "G4", "C5", "E5"),
            ("F2", "A4", "C5", "E5"), ("G2", "F4", "B4", "D5"), ("F2", "A4", "C5", "E5"), ("G2", "F4", "G4", "D5")]
    for bar, c in enumerate(prog):
        t = bar * 4
        for beat, v in ((0, 64), (1.5, 52), (2.5, 56)):   # a lazy, off-beat comp
            for n in c[1:]:
                keys.note(t + beat, 0.9 if beat else 1.4, n, v + rng.randint(-4, 4))
        bass.note(t, 2.4, c[0], 78)
        bass.note(t + 2.5, 1.4, c[0] if bar % 2 else pitch_name_up(c[0], 12), 64)
        for n in c[2:]:
            pad.note(t, 4, n, 44)
    rhythm = [[1.5, 0.5, 1, 1], [2, -1, 0.5, 0.5], [1, 1, 1.5, 0.5], [3, -1]]
    tune(marimba, rng, 0, prog, 4, rhythm, ["C5", "D5", "E5", "G5", "A5"], 84, "E5", "C7")
    for eighth in range(20 * 8):
        if rng.random() < 0.1:
            drops.note(eighth * 0.5, 0.5, rng.choice(["E6", "G6", "A6", "C7", "D7"]), rng.randint(34, 50))
    return song


def mountain_air():
    """Open and airy, for the high peaks: D dorian, pan flute over harp and a string pad with a
    low drone; 72 bpm, 18 bars of 4 (60 s)."""
    rng = random.Random(71)
    song = Song("bgm_mountain_air", 72, 4, 18)
    flute = song.part(75, volume=92, pan=70, reverb=90)
    harp = song.part(46, volume=80, pan=44, reverb=85)
    strings = song.part(49, volume=66, pan=64, reverb=100)
    drone = song.part(42, volume=60, pan=64, reverb=70)   # cello
    prog = [("D2", "D3", "A3", "E4", "F4"), ("C2", "C3", "G3", "E4", "G4"), ("G2", "G3", "D4", "F4", "B4"), ("D2", "D3", "A3", "F4", "A4"),
            ("Bb1", "Bb2", "F3", "D4", "A4"), ("C2", "C3", "G3", "E4", "G4"), ("A1", "A2", "E3", "C4", "E4"), ("D2", "D3", "A3", "D4", "F4"),
            ("F2", "F3", "C4", "A4", "C5"), ("C2", "C3", "G3", "E4", "G4"), ("G2", "G3", "D4", "B4", "D5"), ("A1", "A2", "E3", "C#4", "E4"),
            ("D2", "D3", "A3", "F4", "A4"), ("Bb1", "Bb2", "F3", "D4", "F4"), ("G2", "G3", "D4", "F4", "B4"), ("C2", "C3", "G3", "E4", "G4"),
            ("A1", "A2", "E3", "C#4", "G4"), ("D2", "D3", "A3", "E4", "F4")]
    for bar, c in enumerate(prog):
        t = bar * 4
        arpeggio(harp, t, 4, c[1:], 0.5, 60, rng, order=[0, 1, 2, 3, 2, 1, 3, 1])
        drone.note(t, 4, c[0], 58)
        for n in c[2:4]:
            strings.note(t, 4, pitch_name_up(n, 12), 48)
    rhythm = [[2, 1, 1], [3, 1], [1, 1, 2], [4], [1.5, 0.5, 2], [2, -2]]
    tune(flute, rng, 0, prog, 4, rhythm, ["D5", "E5", "F5", "G5", "A5", "B5", "C6"], 82, "D5", "D6")
    return song


def clockwork_garden():
    """Curious and light: A minor to C major, pizzicato strings and a celesta ticking along, a
    bassoon answering; 90 bpm, 24 bars of 4 (64 s)."""
    rng = random.Random(83)
    song = Song("bgm_clockwork_garden", 90, 4, 24)
    celesta = song.part(8, volume=100, pan=72, reverb=70)
    pizz = song.part(45, volume=92, pan=50, reverb=50)
    bassoon = song.part(70, volume=76, pan=60, reverb=60)
    bass = song.part(45, volume=84, pan=64, reverb=35)
    woodblock = song.part(115, volume=44, pan=36, reverb=40)
    strings = song.part(49, volume=64, pan=70, reverb=90)
    prog = [("A2", "A3", "C4", "E4"), ("E2", "G#3", "B3", "E4"), ("A2", "A3", "C4", "E4"), ("G2", "G3", "B3", "D4"),
            ("F2", "F3", "A3", "C4"), ("C2", "G3", "C4", "E4"), ("D2", "F3", "A3", "D4"), ("E2", "G#3", "B3", "E4"),
            ("C2", "G3", "C4", "E4"), ("G2", "G3", "B3", "D4"), ("A2", "A3", "C4", "E4"), ("E2", "G3", "B3", "E4"),
            ("F2", "F3", "A3", "C4"), ("C2", "G3", "C4", "E4"), ("D2", "F3", "A3", "D4"), ("G2", "F3", "B3", "D4"),
            ("C2", "G3", "C4", "E4"), ("A2", "A3", "C4", "E4"), ("F2", "F3", "A3", "C4"), ("G2", "G3", "B3", "D4"),
            ("E2", "G#3", "B3", "E4"), ("A2", "A3", "C4", "E4"), ("D2", "F3", "A3", "D4"), ("E2", "G#3", "B3", "D4")]
    for bar, c in enumerate(prog):
        t = bar * 4
        for beat in range(4):   # the clockwork: plucked chord tones on every beat
            pizz.note(t + beat, 0.5, c[1 + (beat % 3)], 62 + (6 if beat == 0 else 0) + rng.randint(-3, 3))
            woodblock.note(t + beat + 0.5, 0.2, "E5", 30 + rng.randint(0, 8))
        bass.note(t, 0.9, c[0], 76)
        bass.note(t + 2, 0.9, c[0], 66)
        for n in c[2:]:
            strings.note(t, 4, n, 46)
    rhythm = [[0.5, 0.5, 1, 0.5, 0.5, 1], [1, 1, 2], [0.5, 0.5, 0.5, 0.5, 2], [3, -1]]
    tune(celesta, rng, 0, prog, 4, rhythm, ["A5", "B5", "C6", "D6", "E6", "F6", "G6"], 80, "A5", "A6")
    # The bassoon answers every other phrase, low and slow.
    for phrase in range(6):
        if phrase % 2:
            tune(bassoon, rng, phrase * 16 + 8, prog[phrase * 4 + 2:phrase * 4 + 4], 4, [[2, 2], [3, -1]],
                 ["A2", "B2", "C3", "D3", "E3", "F3", "G3"], 70, "C3", "A3")
    return song


def quiet_snow():
    """Still and tender: a solo piano in E flat with soft strings underneath, like snow falling
    on a lantern; 70 bpm, 18 bars of 4 (61.7 s)."""
    rng = random.Random(97)
    song = Song("bgm_quiet_snow", 70, 4, 18)
    piano = song.part(0, volume=100, pan=58, reverb=85)
    left = song.part(0, volume=86, pan=50, reverb=85)
    strings = song.part(49, volume=84, pan=70, reverb=100)
    bells = song.part(14, volume=50, pan=86, reverb=110)   # tubular bells, far away
    prog = [("Eb2", "Eb3", "Bb3", "G4"), ("C2", "C3", "G3", "Eb4"), ("Ab1", "Ab2", "Eb3", "C4"), ("Bb1", "Bb2", "F3", "D4"),
            ("Eb2", "Eb3", "Bb3", "G4"), ("G1", "G2", "D3", "Bb3"), ("Ab1", "Ab2", "Eb3", "C4"), ("Bb1", "Bb2", "F3", "Ab3"),
            ("C2", "C3", "G3", "Eb4"), ("Ab1", "Ab2", "Eb3", "C4"), ("Eb2", "Eb3", "Bb3", "G4"), ("Bb1", "Bb2", "F3", "D4"),
            ("C2", "C3", "G3", "Eb4"), ("F2", "F3", "C4", "Ab4"), ("Ab1", "Ab2", "Eb3", "C4"), ("Bb1", "Bb2", "F3", "D4"),
            ("Eb2", "Eb3", "Bb3", "G4"), ("Bb1", "Bb2", "F3", "Ab3")]
    for bar, c in enumerate(prog):
        t = bar * 4
        arpeggio(left, t, 4, c[:3] + (c[2],), 1, 50, rng, spread=4, order=[0, 1, 2, 1])
        strings.note(t, 4, c[3], 52)
        strings.note(t, 4, c[2], 44)
        if bar % 6 == 0:
            bells.note(t, 3, pitch_name_up(c[1], 24), 40)
    rhythm = [[2, 1, 1], [3, -1], [1, 1, 1, 1], [4], [1.5, 0.5, 2], [2, -2]]
    tune(piano, rng, 0, prog, 4, rhythm, ["Eb5", "F5", "G5", "Ab5", "Bb5", "C6", "D6"], 70, "Bb4", "Eb6", spread=6)
    return song


def pitch_name_up(name, semitones):
    """The name of a note moved up by whole octaves (semitones is a multiple of 12)."""
    assert semitones % 12 == 0
    i = len(name) - 1
    while name[i - 1].isdigit() or name[i - 1] == "-":
        i -= 1
    return name[:i] + str(int(name[i:]) + semitones // 12)


def transpose_line(text, semitones):
    """A melody line moved up by whole octaves."""
    return " ".join(t if t.startswith("r:") else
                    pitch_name_up(t.split(":")[0], semitones) + ":" + t.split(":")[1]
                    for t in text.split())


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "loops.txt"), "w") as loops:
        for make in (morning_meadow, tide_pool, lantern_town, starlight,
                     paper_boats, mountain_air, clockwork_garden, quiet_snow):
            song = make()
            song.save(folder)
            loops.write(f"{song.name} {song.loop_samples}\n")
            print(f"make_music: {song.name}.mid, {song.loop_samples / RATE:.2f} s loop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
