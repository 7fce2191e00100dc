#!/usr/bin/env bash
# The editor and the runtime on documents beyond what they take, in the
# 32-bit build we ship (build/i686), whose programs have 2 GB of address
# space, under Wine; each program is started from a Windows program
# (bench/wine_bench.cpp, --limits), as Explorer or a shortcut starts it:
# - too-big: documents of 10 and 43 million minimal nodes (70 and 301 MB),
#   opened by File/Open in an editor showing a small document and named on
#   the command line: refused with "Zu wenig Arbeitsspeicher.", the open
#   document (or the empty one) kept;
# - entries: 2,000,000 entries in one category, named on the command line,
#   shown whole in the tree (time and peak working set printed), then
#   emptied by File/New;
# - deep: 100,000 levels refused as damaged by the editor (the open
#   document kept) and by a menu executable (which still shows its player
#   and quits cleanly); the deepest document allowed (4,096 levels) opened
#   and emptied by File/New, and a menu of it shown and quit.
# Not part of the test suite: it takes about 3 minutes, most of it in
# File/New after 2,000,000 entries (the tree control takes its items out one
# by one). Fails when any case is not handled as it should be.
#   tools/large-documents.sh [too-big] [entries] [deep]   (default: all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source tools/wine-session.sh
[ -f build/i686/build.ninja ] || tools/build.sh i686 >/dev/null
ninja -C build/i686 wine_bench >/dev/null
wine_session_start "$root/build"
if ! wine32_usable; then
  echo "This machine starts no 32-bit Windows program: $(wine32_unusable_reason)"
  exit 1
fi
cd build/i686/bin
"$WINE32" wine_bench.exe --limits "$@" 2>/dev/null | tr -d '\r'
exit "${PIPESTATUS[0]}"
