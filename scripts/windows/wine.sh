#!/usr/bin/env bash
# Shared by the scripts that run Windows programs (sourced, not run): a private Wine prefix made
# for this run and removed at its end.

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# Makes a fresh prefix, exports what Wine needs and sets WINE_PREFIX_DIR; start_wine_prefix's
# caller removes it with end_wine_prefix (set the trap before calling this).
start_wine_prefix() {
  WINE_PREFIX_DIR=$(mktemp -d /tmp/authclient-wine.XXXXXX)
  export WINEPREFIX=$WINE_PREFIX_DIR WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
  # Never offer to download Mono or Gecko.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine turns arguments, file names and logins from Unix text by the Unix locale: make it UTF-8,
  # whatever locale (or none) the run was started with.
  export LC_ALL=C.UTF-8
  timeout 180 "$WINE" wineboot --init >/dev/null 2>&1 ||
    { echo "Wine did not make its prefix within 180 s" >&2; return 1; }
  timeout 60 "$WINESERVER" -w ||
    { echo "Wine's server did not settle within 60 s" >&2; return 1; }
  # Without Wine's own fonts in the prefix, text in Latin letters is not drawn at all.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  return 0
}

# Ends this prefix's server (only ours: it is found by the prefix) and removes the prefix.
end_wine_prefix() {
  [[ -n ${WINE_PREFIX_DIR:-} && -d $WINE_PREFIX_DIR ]] || return 0
  WINEPREFIX=$WINE_PREFIX_DIR timeout 30 "$WINESERVER" -k 2>/dev/null || true
  rm -rf "$WINE_PREFIX_DIR"
  return 0
}
