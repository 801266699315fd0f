#!/bin/sh
# Runs a test program with a secret service: a private session bus with an
# unlocked gnome-keyring. Start it as: dbus-run-session -- sh with_keyring.sh PROGRAM [ARGS]
set -e
export XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/keyring-run-$$"
export HOME="${TMPDIR:-/tmp}/keyring-home-$$"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
eval "$(printf 'test\n' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
"$@"
status=$?
kill "$GNOME_KEYRING_PID" 2>/dev/null || true
rm -rf "$XDG_RUNTIME_DIR" "$HOME"
exit $status
