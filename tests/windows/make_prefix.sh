#!/bin/sh
# A fresh wine prefix for one run of the Windows edition's tests (WINEPREFIX): wine's
# first start in it is the slow one, done here once, and its server stays up for the
# tests that follow (a minute after the last of them, or until the cleanup stops it).
set -eu
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# The server and what wineboot leaves running hold no stream of ours: the test is over
# when this script is.
wineserver -p60 </dev/null >/dev/null 2>&1
log=$WINEPREFIX/../wineboot.log
if ! wineboot -i </dev/null >"$log" 2>&1; then
    cat "$log"
    echo "FAIL: wineboot could not make the prefix $WINEPREFIX"
    exit 1
fi
echo "wine prefix ready: $WINEPREFIX"
