#!/usr/bin/env bash
# Runs a command on an Xvfb of its own and exits with the command's status:
#   InXvfb.sh [--screen WxHxD] COMMAND [ARG...]
# Where xvfb-run -a picks a display by the lock files it sees, and so can meet another server
# starting at the same moment, Xvfb here chooses its own display.
set -euo pipefail
screen=1280x1024x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi
source "$(dirname "$0")/StartXvfb.sh"
log=$(mktemp)
trap 'cleanup; rm -f "$log"' EXIT
start_xvfb "$log" "$screen"
status=0
"$@" || status=$?
exit "$status"
