#!/usr/bin/env bash
# Regenerates every sound effect and music track of the game, and the sound bank listing.
#
# Tools (Debian 12), installed on demand when run as root:
#   apt-get install -y sox libsox-fmt-all fluidsynth fluid-soundfont-gm python3-mido python3-numpy
#
# Run by hand from anywhere:  tools/audio/make-sounds.sh [effects|music|bank|report]...
# With no arguments it does all four. The results are committed content:
#   content/resources/Sound/<name>.ogg   one-shot effects (mono, 44.1 kHz, peaks near -3 dBFS)
#   content/resources/Music/<name>.ogg   looping music (stereo, 44.1 kHz, -19.5 LUFS, peaks <= -5 dBFS)
#   content/resources/Sound/bank.json    every clip by name, with its resource path and kind
# Every effect is synthesised here with sox; the music is written as notes by make_music.py and
# rendered with fluidsynth and the FluidR3 GM sound font.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
SOUND_DIR="$ROOT/content/resources/Sound"
MUSIC_DIR="$ROOT/content/resources/Music"
SOUNDFONT=/usr/share/sounds/sf2/FluidR3_GM.sf2
PY=/usr/bin/python3      # Debian's python, where python3-mido and python3-numpy live
RATE=44100
MUSIC_LUFS=-19.5   # integrated loudness of every music track (the peakiest tracks reach it under the ceiling)
MUSIC_CEILING=-5   # no music peak above this (dBFS); effects peak near -3

TOOLS=(sox libsox-fmt-all fluidsynth fluid-soundfont-gm python3-mido python3-numpy)
missing=()
for p in "${TOOLS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "make-sounds: missing packages: ${missing[*]} (run: sudo apt-get install ${missing[*]})" >&2
    exit 1
  fi
  echo "make-sounds: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# sox's noise generators and dither take the same random numbers on every run, so regenerating
# gives the same files.
export SOX_OPTS="-R"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$SOUND_DIR" "$MUSIC_DIR"

# ---------------------------------------------------------------------------------------------
# Building blocks. Every voice is written as a 32-bit float mono file so that mixing never clips;
# the finished effect is normalised once at the end.

# voice OUT DELAY GAIN_DB -- SYNTH_AND_EFFECTS...
#   one synthesised voice, starting DELAY seconds into the effect, at GAIN_DB.
voice() {
  local out=$1 delay=$2 gain=$3
  shift 4
  # 12 dB of headroom so that sums of voices stay far from full scale.
  sox -r $RATE -c 1 -n -e floating-point -b 32 "$WORK/$out.wav" "$@" gain "$((gain - 12))" pad "$delay"
}

# bell OUT DELAY GAIN_DB NOTE LENGTH
#   a soft sine bell: fundamental plus a quiet octave and twelfth, a 4 ms attack and a long
#   logarithmic decay, so it never starts with a click.
bell() {
  local out=$1 delay=$2 gain=$3 note=$4 len=$5
  voice "$out.a" 0 0 -- synth "$len" sine "$note" fade q 0.005 fade l 0 "$len" "$len"
  voice "$out.b" 0 -12 -- synth "$len" sine "%$(($(semis "$note") + 12))" fade q 0.005 fade l 0 "$len" "$len"
  voice "$out.c" 0 -20 -- synth "$len" sine "%$(($(semis "$note") + 19))" fade q 0.005 fade l 0 "$len" "$len"
  mix "$out.m" "$out.a" "$out.b" "$out.c"
  sox "$WORK/$out.m.wav" "$WORK/$out.wav" gain "$gain" pad "$delay"
}

# pluck OUT DELAY GAIN_DB NOTE LENGTH [LOWPASS_HZ]
#   sox's plucked string, its bright edge taken off by a low-pass, faded out to silence.
pluck() {
  local out=$1 delay=$2 gain=$3 note=$4 len=$5 lp=${6:-4500}
  voice "$out" "$delay" "$gain" -- synth "$len" pluck "$note" lowpass "$lp" fade q 0.003 "$len" "$(echo "$len * 0.6" | bc -l)"
}

# semis NOTE: semitones of a note name (C4..B7, sharps as C#5) relative to A4, for sox's %n form.
semis() {
  local n=$1 name oct idx
  name=${n%[0-9]}; oct=${n: -1}
  case $name in
    C) idx=0;; C#) idx=1;; D) idx=2;; D#) idx=3;; E) idx=4;; F) idx=5;; F#) idx=6;;
    G) idx=7;; G#) idx=8;; A) idx=9;; A#) idx=10;; B) idx=11;;
    *) echo "make-sounds: bad note $n" >&2; exit 1;;
  esac
  echo $(( (oct - 4) * 12 + idx - 9 ))
}

# mix OUT IN... : sums the voices at unit gain; the result is as long as the longest voice.
mix() {
  local out=$1 args=()
  shift
  for f in "$@"; do args+=(-v 1 "$WORK/$f.wav"); done
  if [ $# -eq 1 ]; then cp "$WORK/$1.wav" "$WORK/$out.wav"; return; fi
  sox -m "${args[@]}" "$WORK/$out.wav"
}

# finish IN NAME PEAK_DB [EFFECTS...]
#   the last step of every effect: optional colour (reverb etc.), a rumble filter, the silent tail
#   cut below -70 dB, 3 ms fade-in and 15 ms fade-out against clicks, 4 ms of silence in front
#   (the codec smears a sharp attack a little earlier), peak normalisation, OGG.
finish() {
  local in=$1 name=$2 peak=$3
  shift 3
  sox "$WORK/$in.wav" "$WORK/$name.colour.wav" "$@" highpass 60 \
    reverse silence 1 0.002 -70d reverse
  sox "$WORK/$name.colour.wav" "$WORK/$name.final.wav" fade q 0.003 -0 0.015 pad 0.004 gain -n "$peak"
  sox "$WORK/$name.final.wav" -r $RATE -c 1 -C 4 "$SOUND_DIR/$name.ogg"
  echo "make-sounds: Sound/$name.ogg"
}

# ---------------------------------------------------------------------------------------------
make_effects() {
  # se_click: the default button click; a short rounded tick, a wooden tap rather than a snap.
  voice click.a 0 0 -- synth 0.045 sine 1500/900 fade q 0.001 fade l 0 0.045 0.04
  pluck click.b 0 -10 E6 0.06 3500
  mix click click.a click.b
  finish click se_click -6 lowpass 6000

  # se_coin_arrive: a coin reaching the counter; very short, high and soft.
  bell coinarr.a 0 0 E6 0.2
  bell coinarr.b 0.025 -6 B6 0.18
  mix coinarr coinarr.a coinarr.b
  finish coinarr se_coin_arrive -8 lowpass 7000

  # se_cardopen: a card flicks over (a short airy swish) and two rising plucks answer.
  voice card.swish 0 -8 -- synth 0.16 pinknoise highpass 1200 lowpass 6000 fade h 0.06 0.16 0.10
  pluck card.a 0.05 -2 G5 0.45
  pluck card.b 0.12 0 D6 0.55
  mix card card.swish card.a card.b
  finish card se_cardopen -3 reverb 25 60 40 pad 0 0.2

  # popup_natural: a friendly 70 ms pop with a light bell above it.
  voice popn.pop 0 0 -- synth 0.07 sine 320/880 fade q 0.003 0.07 0.05
  bell popn.bell 0.04 -8 A5 0.3
  mix popn popn.pop popn.bell
  finish popn popup_natural -3 reverb 20 60 30 pad 0 0.15

  # popup_negative: the same pop, lower, and a soft falling minor third instead of the bell.
  voice popx.pop 0 -2 -- synth 0.07 sine 260/520 fade q 0.003 0.07 0.05
  voice popx.a 0.04 -6 -- synth 0.16 triangle G4 lowpass 2500 fade q 0.01 0.16 0.08
  voice popx.b 0.17 -6 -- synth 0.30 triangle E4 lowpass 2200 fade q 0.01 fade l 0 0.30 0.26
  mix popx popx.pop popx.a popx.b
  finish popx popup_negative -3 reverb 20 60 30 pad 0 0.15

  # se_menuopen: a soft paper swish with a tiny tick at its top.
  voice menu.swish 0 0 -- synth 0.24 pinknoise highpass 700 lowpass 4500 fade h 0.10 0.24 0.13
  pluck menu.tick 0.08 -12 A5 0.15 3000
  mix menu menu.swish menu.tick
  finish menu se_menuopen -4

  # se_equip: a bright, quick major strum of three plucks.
  pluck eq.a 0 -2 C6 0.6
  pluck eq.b 0.035 -2 E6 0.6
  pluck eq.c 0.07 0 G6 0.7
  bell eq.d 0.07 -12 C7 0.5
  mix eq eq.a eq.b eq.c eq.d
  finish eq se_equip -3 reverb 30 60 40 pad 0 0.3

  # se_exit: a soft falling pop, a step down.
  voice exit.pop 0 0 -- synth 0.09 sine 760/300 fade q 0.003 0.09 0.06
  pluck exit.low 0.02 -9 G4 0.25 2500
  mix exit exit.pop exit.low
  finish exit se_exit -3 reverb 15 60 30 pad 0 0.1

  # se_success: the picture is whole: a rising C major arpeggio of plucks over bells.
  local i=0 notes=(C5 E5 G5 C6 E6) parts=()
  for n in "${notes[@]}"; do
    pluck "succ.p$i" "$(echo "$i * 0.075" | bc -l)" -3 "$n" 1.0
    parts+=("succ.p$i"); i=$((i + 1))
  done
  bell succ.b1 0.30 -6 C6 1.5
  bell succ.b2 0.30 -10 G6 1.4
  voice succ.pad 0.05 -20 -- synth 1.4 triangle C4 lowpass 1200 fade h 0.3 1.4 0.8
  mix succ "${parts[@]}" succ.b1 succ.b2 succ.pad
  finish succ se_success -3 reverb 45 60 60 pad 0 0.6

  # se_getcoin: the two-tone coin ding, B5 then E6.
  voice coin.a 0 -1 -- synth 0.08 sine B5 fade q 0.002 0.08 0.02
  voice coin.a2 0 -14 -- synth 0.08 triangle B6 lowpass 5000 fade q 0.002 0.08 0.02
  bell coin.b 0.07 0 E6 0.7
  mix coin coin.a coin.a2 coin.b
  finish coin se_getcoin -3 lowpass 7000

  # se_appear: a rounded "bloop" upwards and a little two-note chime as the decoration springs up.
  voice app.pop 0 0 -- synth 0.14 sine 180/700 fade q 0.004 0.14 0.06
  pluck app.a 0.12 -4 G5 0.5
  pluck app.b 0.20 -3 C6 0.6
  bell app.c 0.20 -12 G6 0.6
  mix app app.pop app.a app.b app.c
  finish app se_appear -5 reverb 30 60 50 pad 0 0.3

  # se_landchange: a bird takes off (four soft wing beats) and a pentatonic run rises after it.
  parts=()
  for i in 0 1 2 3; do
    voice "land.w$i" "$(echo "$i * 0.11" | bc -l)" "-$((2 + i * 2))" -- \
      synth 0.07 pinknoise highpass 500 lowpass 2500 fade h 0.025 0.07 0.04
    parts+=("land.w$i")
  done
  i=0
  for n in D5 E5 G5 A5 D6 E6; do
    pluck "land.p$i" "$(echo "0.35 + $i * 0.07" | bc -l)" -5 "$n" 0.9
    parts+=("land.p$i"); i=$((i + 1))
  done
  bell land.b 0.72 -10 D6 0.9
  mix land "${parts[@]}" land.b
  finish land se_landchange -3 reverb 40 60 60 pad 0 0.5

  # se_shutter: a gentle camera shutter, "ka-chk": two damped clicks, each with a small body
  # thump under it, the second longer and lower, in a little room.
  voice shut.a 0 0 -- synth 0.05 whitenoise bandpass 3000 1q fade q 0.001 fade l 0 0.05 0.05
  voice shut.t 0 -4 -- synth 0.05 sine 240/110 fade q 0.002 fade l 0 0.05 0.05
  voice shut.b 0.075 0 -- synth 0.08 whitenoise bandpass 1800 1q fade q 0.001 fade l 0 0.08 0.08
  voice shut.t2 0.075 -3 -- synth 0.07 sine 200/90 fade q 0.002 fade l 0 0.07 0.07
  mix shut shut.a shut.t shut.b shut.t2
  finish shut se_shutter -3 lowpass 6500 compand 0.002,0.08 -70,-70,-40,-22,-10,-10,0,-7 -4 -90 0.002 \
    reverb 20 70 20 pad 0 0.12

  # se_sparkle: the shards line up: a shimmer of quick high bells on a pentatonic scale.
  parts=(); i=0
  for n in E6 G6 C7 A6 D7 G6 E7 C7; do
    bell "spk.$i" "$(echo "$i * 0.055" | bc -l)" "-$((4 + (i % 3) * 2))" "$n" 0.35
    parts+=("spk.$i"); i=$((i + 1))
  done
  mix spk "${parts[@]}"
  finish spk se_sparkle -4 lowpass 9000 reverb 50 50 70 pad 0 0.6

  # se_hint: a soft rising question, three bells with a gentle shimmer.
  bell hint.a 0 -2 E5 0.5
  bell hint.b 0.12 -2 B5 0.5
  bell hint.c 0.24 0 E6 0.8
  mix hint hint.a hint.b hint.c
  finish hint se_hint -3 tremolo 9 20 reverb 40 60 60 pad 0 0.4

  # se_star: one star lights up on the result panel: a pluck and a bell together.
  pluck star.a 0 0 A5 0.6
  bell star.b 0 -4 E6 0.7
  bell star.c 0.02 -12 A6 0.5
  mix star star.a star.b star.c
  finish star se_star -3 reverb 35 60 50 pad 0 0.3
}

# ---------------------------------------------------------------------------------------------
make_music() {
  "$PY" "$HERE/make_music.py" "$WORK"
  local name loop
  while read -r name loop; do
    # Render the notes (with fluidsynth's reverb and chorus) and fold everything that sounds past
    # the loop point back onto the start, so the loop joins without a gap or a cut-off tail.
    fluidsynth -ni -q -F "$WORK/$name.raw.wav" -r $RATE -g 0.6 -o synth.reverb.room-size=0.5 \
      "$SOUNDFONT" "$WORK/$name.mid" >/dev/null
    sox "$WORK/$name.raw.wav" -e floating-point -b 32 "$WORK/$name.body.wav" trim 0 "${loop}s"
    sox "$WORK/$name.raw.wav" -e floating-point -b 32 "$WORK/$name.tail.wav" trim "${loop}s"
    local tail
    tail=$(soxi -s "$WORK/$name.tail.wav")
    if [ "$tail" -ge "$loop" ]; then
      echo "make-sounds: $name rings on for longer than one loop; shorten its tail" >&2
      exit 1
    fi
    sox -m -v 1 "$WORK/$name.body.wav" -v 1 "$WORK/$name.tail.wav" "$WORK/$name.loop.wav"
    sox "$WORK/$name.loop.wav" "$WORK/$name.cut.wav" trim 0 "${loop}s"
    # Take out the DC and low rumble as if the loop had already been playing: filter it with its
    # own last two seconds in front, then drop them, so the filter has no start-up step at the seam.
    sox "$WORK/$name.cut.wav" "$WORK/$name.pre.wav" trim "$((loop - 2 * RATE))s"
    sox "$WORK/$name.pre.wav" "$WORK/$name.cut.wav" "$WORK/$name.hp.wav" highpass 30 trim "$((2 * RATE))s"
    # Same loudness for every track, under the effects, with the peaks kept low.
    local gain
    gain=$("$PY" "$HERE/loudness.py" --gain "$MUSIC_LUFS" "$MUSIC_CEILING" "$WORK/$name.hp.wav")
    sox "$WORK/$name.hp.wav" "$WORK/$name.final.wav" gain "$gain"
    sox "$WORK/$name.final.wav" -r $RATE -c 2 -C 3 "$MUSIC_DIR/$name.ogg"
    echo "make-sounds: Music/$name.ogg ($loop samples)"
  done < "$WORK/loops.txt"
}

# ---------------------------------------------------------------------------------------------
make_bank() {
  "$PY" - "$SOUND_DIR" "$MUSIC_DIR" <<'EOF'
import json, os, sys
sound_dir, music_dir = sys.argv[1], sys.argv[2]
def names(folder):
    return sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".ogg"))
bank = [{"name": n, "file": "Sound/" + n, "kind": "effect"} for n in names(sound_dir)]
bank += [{"name": n, "file": "Music/" + n, "kind": "music"} for n in names(music_dir)]
with open(os.path.join(sound_dir, "bank.json"), "w") as out:
    out.write("[\n" + ",\n".join("  " + json.dumps(e) for e in bank) + "\n]\n")
print("make-sounds: Sound/bank.json (%d clips)" % len(bank))
EOF
}

make_report() {
  "$PY" "$HERE/loudness.py" "$SOUND_DIR"/*.ogg
  "$PY" "$HERE/loudness.py" --loop "$MUSIC_DIR"/*.ogg
}

steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(effects music bank report)
for s in "${steps[@]}"; do
  case $s in
    effects) make_effects;;
    music) make_music;;
    bank) make_bank;;
    report) make_report;;
    *) echo "make-sounds: unknown step $s (effects, music, bank, report)" >&2; exit 1;;
  esac
done
