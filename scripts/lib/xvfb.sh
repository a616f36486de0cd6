# Sourced by the scripts that show the real window on a virtual screen.

# start_xvfb DIR [SIZE]: starts Xvfb (its process id in $xvfb) on a display it picks itself,
# noted in DIR, with a screen of SIZE (default 800x600), and exports DISPLAY. Set xvfb before
# the caller's trap, which kills it. -noreset: by default an X server resets when its last client
# leaves, and a program started during the reset cannot connect; a test that starts the window
# after another one has closed would fail now and then on a loaded machine. Under the
# sanitizers, libxkbcommon (read by every Qt program on the display) takes a keymap name with
# strndup from a buffer that has no terminating NUL, which the strict string check reports though
# strndup stops at its length: that check is turned off for what runs after.
start_xvfb() {
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0
  Xvfb -displayfd 3 -screen 0 "${2:-800x600}x24" -nolisten tcp -noreset 3>"$1/display" \
    2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [[ -s $1/display ]] && break; sleep 0.1; done
  [[ -s $1/display ]] || { echo "Xvfb did not start within 10 s" >&2; return 1; }
  DISPLAY=:$(cat "$1/display")
  export DISPLAY
  return 0
}

# wait_for_window NAME: writes the id of the first window whose name holds NAME, once one has
# appeared; fails after 10 s.
wait_for_window() {
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || { echo "no window named '$1' appeared within 10 s" >&2; return 1; }
  echo "$window"
  return 0
}
