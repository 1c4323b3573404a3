#!/bin/bash
# A program started as from a bare login: an environment of PATH, the sanitizers' options and the
# NAME=VALUE pairs given, nothing else (no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM). Passes
# when it exits with STATUS and writes exactly one line to STREAM (stdout or stderr), matching the
# extended regular expression LINE.
#   ScrubbedRun.sh STATUS STREAM LINE [NAME=VALUE...] PROGRAM [ARG...]
set -uo pipefail

status=$1 stream=$2 line=$3
shift 3
# A failure bound, never a measure: a program that took an option it should not have may wait.
readonly LIMIT_S=20

environment=(PATH=/usr/bin:/bin)
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -n "${!name:-}" ] && environment+=("$name=${!name}")
done
while [[ $# -gt 0 && $1 == *=* ]]; do environment+=("$1"); shift; done

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
timeout "$LIMIT_S" env -i "${environment[@]}" "$@" >"$out" 2>"$err"
actual=$?
[ "$stream" = stdout ] && written=$out || written=$err

ok=true
[ "$actual" -eq "$status" ] || { echo "exit status $actual, not $status"; ok=false; }
[ "$(wc -l <"$written")" -eq 1 ] && grep -Eq -- "$line" "$written" \
  || { echo "$stream is not one line matching: $line"; ok=false; }
$ok || { echo "--- stdout:"; cat "$out"; echo "--- stderr:"; cat "$err"; exit 1; }
