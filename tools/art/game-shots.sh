# What the screenshot scripts share; sourced by them, not run on its own.

# The script lines that tap through the start screen of a WIDTH x HEIGHT window into the lobby.
pass_start() {
  local x=$(($1 / 2)) y=$(($2 / 2))
  printf 'wait 1\ntapxy %d %d\nwait 1\ntapxy %d %d\nwait 8\n' "$x" "$y" "$x" "$y"
}

# run_game GAME SIZE LANG DATA SCRIPT LOG: the game in a SIZE window ("WxH") under Xvfb, in LANG,
# with its data folder DATA, playing SCRIPT, its output in LOG. A run that fails shows the end of
# its log and ends the calling script.
run_game() {
  local game=$1 size=$2 lang=$3 data=$4 script=$5 log=$6
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
    "$game" --size "$size" --lang "$lang" --data-dir "$data" --script "$script" > "$log" 2>&1 \
    || { echo "$(basename "$0"): the $lang $size run failed; the end of its log:" >&2; tail -20 "$log" >&2; exit 1; }
}
