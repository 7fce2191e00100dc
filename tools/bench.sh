#!/usr/bin/env bash
# Prints benchmark figures for this machine (not a test; no goal fails it).
# Every figure is the median of several runs with the least and the most
# beside it: "median (min-max)". Where two things are set beside each other
# (a ratio), both are timed the same way, as the heading of each says: both
# whole processes, or both inside a process around the same work on the same
# data by the same clock; and they run in pairs (or rounds) whose order
# alternates, so that both meet the same load; the ratio is taken in each
# pair and its median, least and most printed. Each measurement prints the
# 1-minute load average at its start and its end ("load A -> B").
#   BENCH_PAIRS=N tools/bench.sh [entries...]
# - BENCH_PAIRS (default 7): the runs, pairs or rounds of every measurement.
# - BENCH_PARTS (default "documents gif utf wine"): which measurements.
# - entries: the native document sizes (default 10000 100000 1000000).
# - UTF_BENCH_MB (default 100): the size of the UTF texts.
# The measurements:
# - documents: writing, reading and replacing menu documents of 10,000,
#   100,000 and 1,000,000 entries, flat and nested, natively from an
#   optimised build without sanitizers (build/bench), each run in a process
#   of its own. Goals: 100,000 entries read and replaced within 1 s each;
#   written within 0.3 s, and 1,000,000 within 3 s.
# - gif: decoding and encoding a 1024 x 1024 picture of 256 colours and a
#   200-frame animation natively beside giflib (goal: decoding at least as
#   fast, encoding within 1.5x). build/bench/bin/gif_bench also takes GIF
#   files: gif_bench [--dump DIR] [--encode DIR] file.gif ...
# - utf: UTF-8 and UTF-7 encoding and decoding of 100 MB of mixed text
#   beside CPython's codecs, natively and from the 64-bit build under Wine
#   (goal: at least CPython's speed, cold, under Wine, all four directions).
#   utf_convert also converts files on its own (run it for its usage).
# - wine, from the 64-bit build (build/x86_64): the runtime's start until its
#   player window and its child windows are painted beside a bare program
#   showing one window (goal: within 1.5x), and the editor's until its tree
#   shows a document of 10,000 entries (goal: within 2 s); building a menu
#   executable beside copying its bytes (goal: within 2x); the editor on
#   documents of 25,000, 50,000 and 100,000 entries (goal: 100,000 within
#   3 s, the time growing in step with the entries); File/New confirmed in
#   the editor showing each of those, until its tree shows the root alone
#   (goal: 100,000 within 1 s, in step with the entries), and File/Open of
#   the 10,000-entry document in the editor showing the 100,000-entry one,
#   from confirming the file dialog until the tree shows it (goal: within
#   1 s). build/x86_64/bin/wine_bench.exe runs each alone (see its usage).
# Exits 1, saying which and why, when a side of a measurement failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
x64=$root/build/x86_64
pairs=${BENCH_PAIRS:-7}
parts=" ${BENCH_PARTS:-documents gif utf wine} "
if ! [[ $pairs =~ ^[1-9][0-9]*$ ]]; then
  echo "bench: BENCH_PAIRS must be a whole number above 0, not '$pairs'" >&2
  exit 2
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/failures"

wanted() { [[ $parts == *" $1 "* ]]; }
load() { cut -d' ' -f1 /proc/loadavg; }

# Says that a side of a measurement failed, and why; the bench then exits 1.
fail() {
  echo "  FAILED: $1"
  echo "$1" >>"$tmp/failures"
}

# The last line a failed program left in FILE, for saying why.
why() { tr -d '\r' <"$1" | grep -v '^wine: ' | sed -n '$p'; }

# report SAMPLES NOUN LOAD SPEC...
# Prints one line a SPEC from SAMPLES, lines of "name value" pairs, one a
# run (NOUN: run, pair, round). A SPEC is "kind|label|a|b|goal|unit":
#   time|label|key|-|seconds at most        seconds
#   rate|label|key|amount or its key|-|unit    amount over seconds
#   ratio|label|key|key|<=X or >=X           the first over the second, in each line
#   value|label|key|-|-|unit
# A goal says whether the median meets it and whether every run does;
# a ratio's line ends with the load average at the measurement's start and
# end. Lines without the keys of a SPEC do not count for it.
report() {
  local samples=$1 noun=$2 loads=$3
  shift 3
  printf '%s\n' "$@" | awk -v noun="$noun" -v loads="$loads" '
    function sort(a, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j] < a[j - 1]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t } }
    function num(x) { return x >= 100 ? sprintf("%.0f", x) : x >= 10 ? sprintf("%.1f", x) : sprintf("%.2f", x) }
    function met(ok_median, ok_all) {
      return ok_all ? "met in every " noun : ok_median ? "met by the median, not in every " noun : "NOT met" }
    NR == FNR { spec[++specs] = $0; next }
    { ++rows; for (i = 1; i < NF; i += 2) { v[rows, $i] = $(i + 1); has[rows, $i] = 1 } }
    END {
      for (s = 1; s <= specs; ++s) {
        split(spec[s], f, "|")
        kind = f[1]; a = f[3]; b = f[4]; goal = f[5]; unit = f[6]; limit = goal + 0
        n = 0; delete x
        for (r = 1; r <= rows; ++r) {
          if (!((r, a) in has) || (kind == "ratio" && !((r, b) in has))) continue
          if (kind == "rate" && b !~ /^[0-9.]+$/ && !((r, b) in has)) continue
          if ((kind == "rate" || kind == "ratio") && v[r, kind == "rate" ? a : b] <= 0) continue
          if (kind == "rate") x[++n] = (b ~ /^[0-9.]+$/ ? b : v[r, b]) / v[r, a]
          else if (kind == "ratio") x[++n] = v[r, a] / v[r, b]
          else x[++n] = v[r, a]
        }
        if (!n) continue
        sort(x, n)
        med = n % 2 ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
        line = ""
        if (kind == "time") {
          scale = med >= 1 ? 1 : 1000; unit = med >= 1 ? "s" : "ms"
          line = sprintf("%s %s (%s-%s)", num(med * scale), unit, num(x[1] * scale), num(x[n] * scale))
          if (goal != "" && goal != "-")
            line = line sprintf("; goal within %s s: %s", goal, met(med <= limit, x[n] <= limit))
        } else if (kind == "ratio") {
          line = sprintf("%.2fx (%.2f-%.2f)", med, x[1], x[n])
          g = substr(goal, 3) + 0
          if (goal ~ /^<=/) line = line sprintf("; goal at most %sx: %s", g, met(med <= g, x[n] <= g))
          if (goal ~ /^>=/) line = line sprintf("; goal at least %sx: %s", g, met(med >= g, x[1] >= g))
          line = line "; load " loads
        } else {
          line = sprintf("%s %s (%s-%s)", num(med), unit, num(x[1]), num(x[n]))
        }
        printf "    %-46s %s\n", f[2], line
      } }' - "$samples"
}

native_build() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=Release -DQUILLORY_SANITIZE=OFF || return
  fi
  cmake --build "$build" --target document_bench gif_bench utf_convert
}

windows_build() {
  if [ ! -f "$x64/build.ninja" ]; then "$root/tools/build.sh" x86_64 || return; fi
  ninja -C "$x64" wine_bench utf_convert
}

documents() {
  echo "Menu documents, natively ($(nproc) cores, $(uname -m)): each run a process of its own, timed inside it"
  echo "  around writing, reading and replacing (the document to write built in memory before), $pairs runs a case:"
  local entries shape run l0 samples goal_write goal_read
  for entries in "${sizes[@]}"; do
    goal_write=-; goal_read=-
    [ "$entries" = 100000 ] && goal_write=0.3 && goal_read=1
    [ "$entries" = 1000000 ] && goal_write=3
    for shape in flat nested; do
      samples=$tmp/documents
      : >"$samples"
      l0=$(load)
      for ((run = 0; run < pairs; ++run)); do
        if ! "$build/bin/document_bench" "$shape" "$entries" >>"$samples" 2>"$tmp/error"; then
          fail "documents, $shape, $entries entries: document_bench failed: $(why "$tmp/error")"
          continue 2
        fi
      done
      echo "  $shape, $entries entries ($(awk '{ print $NF; exit }' "$samples") nodes; load $l0 -> $(load)):"
      report "$samples" run "" \
        "time|write|write|-|$goal_write" "time|write, processor time|write-cpu" \
        "time|read|read|-|$goal_read" "time|read replacing the same|replace|-|$goal_read" \
        "time|processor time: capture|capture-cpu" "time|processor time: serialise|serialise-cpu" \
        "time|processor time: parse|parse-cpu" "time|processor time: build the tree|build-cpu" \
        "value|memory of the tree read, per node|bytes-per-node|-|-|bytes"
    done
  done
  echo "    (memory: heap in use after the read less before, over the nodes below the root)"
}

gif() {
  local about figure l0 samples
  if ! about=$("$build/bin/gif_bench" --about 2>&1); then
    fail "GIF: gif_bench failed: $about"
    return
  fi
  echo "GIF coding, natively, beside $(sed -n 1p <<<"$about") (goal: decoding at least as fast, encoding within 1.5x):"
  echo "  both inside one process, timed by the same clock around the same work on the same pictures, after one"
  echo "  untimed run of each; $pairs pairs a figure, which side goes first alternating; speed: giflib's time / ours"
  for figure in decode-still encode-still decode-animation encode-animation; do
    samples=$tmp/gif
    l0=$(load)
    if ! "$build/bin/gif_bench" --pairs "$pairs" "$figure" >"$samples" 2>"$tmp/error"; then
      fail "GIF, $figure: gif_bench failed: $(why "$tmp/error")"
      continue
    fi
    local goal='>=1' what
    [[ $figure == encode-* ]] && goal='>=0.667'
    case $figure in
      decode-still) what="decode 1024x1024, 256 colours" ;;
      encode-still) what="encode 1024x1024, 256 colours" ;;
      decode-animation) what="decode 200 frames of 160x120" ;;
      encode-animation) what="encode 200 frames of 160x120" ;;
    esac
    echo "  $what:"
    report "$samples" pair "$l0 -> $(load)" \
      "rate|ours|ours|megapixels|-|MP/s" "rate|giflib|giflib|megapixels|-|MP/s" \
      "ratio|speed beside giflib's|giflib|ours|$goal"
  done
  echo "  ($(sed -n 2p <<<"$about"))"
}

# UTF-8 and UTF-7 beside CPython. Each round starts utf_convert natively,
# the 64-bit build's utf_convert.exe under Wine (wide strings of 16-bit
# units, as in the programs; natively they are 32-bit) and CPython, one
# after the other, the first moving on by one each round; each a fresh
# process that times the conversion alone (see bench/utf_convert.cpp and
# bench/python_codecs.py). A ratio is CPython's time over ours in the same
# round.
utf() {
  local dir=$tmp/utf mb=${UTF_BENCH_MB:-100} convert=$build/bin/utf_convert py=$root/bench/python_codecs.py
  local wine_convert=$x64/bin/utf_convert.exe
  mkdir -p "$dir"
  if ! { python3 "$py" generate "$dir/text.utf16" "$mb" && "$convert" to-utf8 "$dir/text.utf16" "$dir/text.utf8" &&
         "$convert" to-utf7 "$dir/text.utf16" "$dir/text.utf7"; } 2>"$tmp/error"; then
    fail "UTF: making the texts failed: $(why "$tmp/error")"
    return
  fi
  local -A bytes=([utf16]=$(stat -c %s "$dir/text.utf16") [utf8]=$(stat -c %s "$dir/text.utf8")
                  [utf7]=$(stat -c %s "$dir/text.utf7"))
  echo "UTF-8 and UTF-7 conversions beside CPython's codecs ($(python3 --version)):"
  echo "  texts: $mb MB of UTF-16LE from bench/python_codecs.py generate (seeded lines of ASCII, accented Latin,"
  echo "    Greek, Cyrillic, Chinese, Japanese, Korean and symbols) and its UTF-8 (${bytes[utf8]} bytes) and UTF-7"
  echo "    (${bytes[utf7]} bytes) forms"
  echo "  method: per direction $pairs rounds, each a fresh process of native utf_convert, utf_convert.exe under"
  echo "    Wine and CPython, one after the other, the first moving on by one each round; each times the"
  echo "    conversion alone inside its process (text in memory to result, the same clock for wall time, file"
  echo "    reading and start-up left out on all sides); cold: the first conversion in the process, into memory"
  echo "    fresh from the system; warm: the median of 3 more. MB/s: input bytes over the time; speed: CPython's"
  echo "    time / ours in the same round, wall clock, and natively also processor time (under Wine a thread's"
  echo "    processor time counts in steps of 10 ms, too coarse to set beside CPython's)"
  (
    cd "$root"
    source tools/wine-session.sh
    wine_session_start "$root/build" >/dev/null 2>&1
    local row direction input name round k side out line l0 failed
    for row in "UTF-8 encoding:to-utf8:utf16" "UTF-8 decoding:from-utf8:utf8" \
               "UTF-7 encoding:to-utf7:utf16" "UTF-7 decoding:from-utf7:utf7"; do
      IFS=: read -r name direction input <<<"$row"
      local sides=(native wine cpython) samples=$dir/samples
      : >"$samples"
      l0=$(load)
      failed=
      for ((round = 0; round < pairs && !failed; ++round)); do
        declare -A times=()
        for ((k = 0; k < 3; ++k)); do
          side=${sides[(round + k) % 3]}
          case $side in
            native) "$convert" "$direction" "$dir/text.$input" "$dir/native.out" --time 3 ;;
            wine) "$WINE64" "$wine_convert" "$direction" "$dir/text.$input" "$dir/wine.out" --time 3 ;;
            cpython) python3 "$py" "$direction" "$dir/text.$input" "$dir/cpython.out" --time 3 ;;
          esac >"$dir/$side.times" 2>&1 || { failed=$side; break; }
          # Wine's processor times are left out: they count in steps of 10 ms.
          times[$side]=$(tr -d '\r' <"$dir/$side.times" | awk -v side="$side" '/^(cold|warm) / {
            for (i = 1; i < NF; i += 2) if (side != "wine" || $i !~ /-cpu$/) printf "%s-%s %s ", side, $i, $(i + 1) }')
        done
        [ -n "$failed" ] || echo "${times[native]}${times[wine]}${times[cpython]}" >>"$samples"
        unset times
      done
      if [ -n "$failed" ]; then
        fail "$name: the $failed side failed: $(why "$dir/$failed.times")"
        continue
      fi
      local same="same bytes as CPython's"
      for out in native wine; do
        cmp -s "$dir/$out.out" "$dir/cpython.out" || same="$out bytes DIFFER from CPython's"
      done
      rm -f "$dir"/*.out
      line=$(awk -v b="${bytes[$input]}" 'BEGIN { printf "%.1f", b / 1e6 }')
      echo "  $name ($line MB in; $same):"
      local specs=("rate|CPython, cold|cpython-cold|$line|-|MB/s" "rate|CPython, warm|cpython-warm|$line|-|MB/s")
      for side in wine native; do
        local label="under Wine (16-bit wchar_t)" goal='>=1'
        [ $side = native ] && label="natively (32-bit wchar_t)" && goal=-
        specs+=("rate|$label, cold|$side-cold|$line|-|MB/s"
                "ratio|  speed, cold|cpython-cold|$side-cold|$goal"
                "ratio|  speed, cold, processor time|cpython-cold-cpu|$side-cold-cpu"
                "rate|$label, warm|$side-warm|$line|-|MB/s"
                "ratio|  speed, warm|cpython-warm|$side-warm"
                "ratio|  speed, warm, processor time|cpython-warm-cpu|$side-warm-cpu")
      done
      report "$samples" round "$l0 -> $(load)" "${specs[@]}"
    done
  )
}

# Runs wine_bench.exe with the arguments into $tmp/wine, one line a round;
# says why and returns 1 when it failed.
wine_bench() {
  local what=$1
  shift
  if ! "$WINE64" wine_bench.exe "$@" 2>/dev/null | tr -d '\r' >"$tmp/wine"; then
    fail "$what: $(grep '^failed: ' "$tmp/wine" | sed 's/^failed: //' || echo "wine_bench.exe ended early")"
    return 1
  fi
}

# Adds to the caller's specs one time a size of large[] ("#" in LABEL
# stands for it; KEY-size its key), the largest within GOAL seconds, and the
# largest beside the smallest (in step with the entries at most).
sized_specs() {
  local label=$1 key=$2 goal=$3 growth_label=$4 entries
  for entries in "${large[@]}"; do
    specs+=("time|editor: ${label//#/$entries}|$key-$entries|-|$([ "$entries" = "$last" ] && echo "$goal" || echo -)")
  done
  specs+=("ratio|editor: $growth_label|$key-$last|$key-$first|<=$((last / first))")
}

windows() {
  echo "Windows programs under Wine ($(wine --version 2>/dev/null || echo wine), 64-bit build), $pairs rounds a"
  echo "  measurement, which side goes first moving on by one each round:"
  (
    cd "$root"
    source tools/wine-session.sh
    wine_session_start "$root/build" >/dev/null 2>&1
    cd "$x64/bin"
    local l0 large=(25000 50000 100000) first=25000 last=100000
    l0=$(load)
    echo "  starts: whole processes, each timed by wine_bench from its creation until its window and child"
    echo "    windows are painted (the editor's tree holding all entries); the runtime's menu holds 3 entries:"
    if wine_bench "starts" --starts "$pairs" 10000; then
      report "$tmp/wine" round "$l0 -> $(load)" \
        "time|bare window shown and painted|bare" "time|runtime: player window painted|runtime" \
        "ratio|runtime beside the bare window|runtime|bare|<=1.5" \
        "time|editor: 10000 entries shown in its tree|editor|-|2" \
        "ratio|editor beside the bare window|editor|bare"
    fi
    l0=$(load)
    echo "  building a menu executable beside copying its bytes: both inside one wine_bench process, timed by"
    echo "    the same clock around one call each, files in the page cache after one untimed run of each: the"
    echo "    builder (template and a 10,000-entry document in, the executable out, its closing message box"
    echo "    answered by the bench) and a copy of the built executable as cp does it (the target made anew,"
    echo "    read and written in blocks of 128 KiB; cp's own process cannot be timed the same way):"
    if wine_bench "building beside copying" --build "$pairs" 10000; then
      report "$tmp/wine" pair "$l0 -> $(load)" \
        "time|building a menu executable|build" \
        "time|copying its $(awk '$1 == "bytes" { print $2 }' "$tmp/wine") bytes|copy" \
        "ratio|building beside copying|build|copy|<=2"
    fi
    l0=$(load)
    echo "  the editor on large documents: whole processes, each timed from its creation until its tree holds"
    echo "    all entries, painted:"
    if wine_bench "the editor on large documents" --shown "$pairs" "${large[@]}"; then
      local specs=()
      sized_specs "# entries shown in its tree" shown 3 "growth from $first to $last entries"
      specs+=("time|editor: $last entries, categories of 100|categories-$last")
      report "$tmp/wine" round "$l0 -> $(load)" "${specs[@]}"
    fi
    l0=$(load)
    echo "  File/New and File/Open in the editor showing a large document, each in an editor started on it,"
    echo "    timed inside wine_bench from confirming until the tree shows the new document, painted:"
    if wine_bench "File/New and File/Open" --emptying "$pairs" 10000 "${large[@]}"; then
      local specs=()
      sized_specs "File/New after # entries" new 1 "File/New, growth from $first to $last"
      specs+=("time|editor: File/Open of 10000 after $last|open|-|1")
      report "$tmp/wine" round "$l0 -> $(load)" "${specs[@]}"
    fi
  )
}

echo "Each figure: median (min-max) over $pairs runs, pairs or rounds; load average at the start $(load)"
# Builds what the bench runs; says why and exits 1 when that fails.
built() {
  if ! "$1" >"$tmp/build.log" 2>&1; then
    echo "bench: $2 failed:" >&2
    tail -n 20 "$tmp/build.log" >&2
    exit 1
  fi
}
if wanted documents || wanted gif || wanted utf; then built native_build "building the native benchmarks"; fi
if wanted utf || wanted wine; then built windows_build "building the 64-bit programs and benchmarks"; fi
wanted documents && documents
wanted gif && gif
if wanted utf; then
  if command -v python3 >/dev/null; then utf; else fail "UTF: python3 is not installed"; fi
fi
wanted wine && windows
echo "Load average at the end $(load)"
if [ -s "$tmp/failures" ]; then
  echo "bench: $(wc -l <"$tmp/failures") measurement(s) failed:" >&2
  sed 's/^/  /' "$tmp/failures" >&2
  exit 1
fi
