#!/usr/bin/env bash
# Shows that tools/check-owners.sh finds a release by hand in every shape it
# can take, learns what a release is from the owners' release steps, and
# lets alone what only looks like one: each case is a small tree of its own,
# holding copies of the owners' files, that the check must fail or pass.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/check-owners.sh
repo=$(cd "$here/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The owners' files, as the check lists them.
mapfile -t owners < <(sed -n '/^owners=(/,/^)/p' "$check" | sed '1d;$d;/^ *#/d;s/^ *//')
[[ ${#owners[@]} -gt 0 ]] || { echo "check-owners-test: no owners' files found in $check" >&2; exit 1; }

failures=0
# tree NAME: a tree with the owners' files and a clean source; prints its path.
tree() {
  local tree="$work/$1" owner
  for owner in "${owners[@]}"; do
    mkdir -p "$tree/$(dirname "$owner")"
    cp "$repo/$owner" "$tree/$owner"
  done
  printf 'int Clean() { return 0; }\n' > "$tree/clean.cpp"
  echo "$tree"
}
# run want NAME TREE [FILE]: the check on TREE must fail (naming FILE:line
# when given) or pass.
run() {
  local want=$1 name=$2 tree=$3 file=${4:-} got
  if "$check" "$tree" > "$tree.out" 2>&1; then got=pass; else got=fail; fi
  if [[ $got != "$want" ]]; then
    echo "check-owners-test: $name: expected the check to $want, it did $got" >&2
    sed 's/^/    /' "$tree.out" >&2
    failures=$((failures + 1))
  elif [[ -n $file ]] && ! grep -q "^$file:[0-9]*: " "$tree.out"; then
    echo "check-owners-test: $name: the failure does not name $file:line" >&2
    sed 's/^/    /' "$tree.out" >&2
    failures=$((failures + 1))
  fi
}
# expect fail|pass NAME FILE TEXT: a tree holding FILE with TEXT must make
# the check fail (naming FILE:line) or pass.
expect() {
  local want=$1 name=$2 file=$3 text=$4 tree
  tree=$(tree "$name")
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$text" > "$tree/$file"
  run "$want" "$name" "$tree" "$([[ $want == fail ]] && echo "$file")"
}

# Releases by hand, in every disguise.
expect fail plain-call a.cpp 'void F(HDC dc) { DeleteDC(dc); }'
expect fail other-release a.cpp 'void F(HGLOBAL h) { GlobalFree(h); }'
expect fail window a.cpp 'void F(HWND w) { ::DestroyWindow(w); }'
expect fail macro-alias a.h '#define GIVE_BACK CloseHandle
void F(HANDLE h) { GIVE_BACK(h); }'
expect fail deleter-type a.h 'using TCloser = decltype(&CloseHandle);'
expect fail function-pointer a.cpp 'auto* release = &ReleaseDC;'
expect fail split-call a.cpp 'void F(HGDIOBJ o) {
    DeleteObject
        (o);
}'
expect fail comment-before-parenthesis a.cpp 'void F(HGDIOBJ o) { DeleteObject /* why */ (o); }'
expect fail after-url-string a.cpp 'const char* u = "http://example"; void F(HKEY k) { RegCloseKey(k); }'
expect fail after-closed-comment a.cpp '/* note */ void F(HDC dc) { RestoreDC(dc, -1); }'
expect fail continued-line a.cpp '#define RELEASE(h) \
    CloseHandle(h)'
expect fail inc-file a.inc 'FindClose(search);'
expect fail inl-file a.inl 'CoTaskMemFree(block);'
expect fail after-char-literal a.cpp "char c = '\"'; void F(HANDLE h) { CloseHandle(h); }"
expect fail after-digit-separator a.cpp "int n = 1'000; void F(HANDLE h) { CloseHandle(h); }"
expect fail after-raw-string a.cpp 'auto t = R"x(a ")" b)x"; void F(HANDLE h) { CloseHandle(h); }'

# Names that only look like releases.
expect pass line-comment a.cpp '// CloseHandle(h) is done by the owner
int G() { return 1; }'
expect pass block-comment a.cpp '/* DeleteDC(dc);
   DestroyWindow(w); */ int G() { return 1; }'
expect pass continued-comment a.cpp '// the owner calls \
   CloseHandle(h)
int G() { return 1; }'
expect pass string a.cpp 'const char* n = "CloseHandle(h)";'
expect pass escaped-string a.cpp 'const char* n = "say \"DeleteDC(dc)\"";'
expect pass raw-string a.cpp 'const char* n = R"(DeleteDC(dc) ")" )";'
expect pass longer-name a.cpp 'void MyDeleteDC(); void F() { MyDeleteDC(); DeleteDCLater(); }'
expect pass member-name a.cpp 'struct S { int CloseHandleCount; };'
expect pass not-a-source a.txt 'CloseHandle(h);'

# Releases the owners gave the check lately: timers, window properties and
# classes, OLE and COM, global atoms, theme data through the library's
# table, COM references and the shell allocator's blocks.
expect fail kill-timer a.cpp 'void F(HWND w) { KillTimer(w, 1); }'
expect fail remove-property a.cpp 'void F(HWND w) { RemovePropA(w, "Owner"); }'
expect fail unregister-class a.cpp 'void F(HINSTANCE i) { UnregisterClassA("Panel", i); }'
expect fail unregister-wide-class a.cpp 'void F(HINSTANCE i) { if (!UnregisterClassW(L"Panel", i)) Raise(); }'
expect fail ole-uninitialize a.cpp 'void Stop() { OleUninitialize(); }'
expect fail co-uninitialize a.cpp 'void Work() { TScopeExit done([] { CoUninitialize(); }); }'
expect fail global-atom a.cpp 'void F(ATOM a) { if (a) GlobalDeleteAtom(std::exchange(a, ATOM(0))); }'
expect fail theme-table a.cpp 'void F(HTHEME t) { if (ThemesActive()) ThemeEntries.CloseThemeData(t); }'
expect fail com-release a.cpp 'void F(IShellFolder* folder) { if (folder) folder->Release(); }'
expect fail com-release-split a.cpp 'void F(IMalloc* m) { std::exchange(m, nullptr)
    -> Release(); }'
expect fail allocator-free a.cpp 'void F(IMalloc* m, void* block) { m->Free(block); }'

# A release step called by hand, in the shapes a call can take.
expect fail step-by-hand a.cpp 'void F(void* block) { TTaskMemFree{}(block); }'
expect fail step-by-hand-parentheses a.cpp 'void F(HANDLE h) { TCloseHandleStep()(h); }'
expect fail step-with-context a.cpp 'void F(HWND w, HDC dc) { TReleaseDCStep{w}
    (dc); }'
expect fail step-template a.cpp 'void F(HINSTANCE i) { TUnregisterClassStep<char>{i}("Panel"); }'
expect fail step-defined-apart a.cpp 'void F(TCanvas* c) { TGiveCanvasBackStep{nullptr}(c); }'
# What only looks like one: a step handed to an owner, an owner made at
# once, a call object of our own.
expect pass step-handed-over a.cpp 'TTimerHandle F(HWND w) { return TTimerHandle(TScopedHandle(1, TKillTimerStep{w})); }
using TBlock = std::unique_ptr<void, TTaskMemFree>;
void G(void* block) { TTaskMemory<void> owned(block); }'
expect pass own-call-object a.cpp 'struct TCount { void operator()(int) const {} };
void F() { TCount{}(1); TCount()(2); }'

# What only looks like one of those: an owner handing its handle over, our
# objects' Free(), what a release step does beside its release.
expect pass hand-over a.cpp 'HDC F(TCreatedDC& dc) { return dc.Release(); }'
expect pass object-free a.cpp 'void F(TObject* o) { o->Free(); o->FreeNotification(o); }'
expect pass step-conditions a.cpp 'bool F(TCanvas* c) { c->SetHandle(nullptr); return ThemesActive(); }'

# A new owner's release is looked for at once.
tree=$(tree new-owner)
printf 'struct TFreeWidgetStep {\n    void operator()(HWIDGET w) const noexcept { FreeWidget(w); }\n};\n' \
  >> "$tree/classlib/gui/scoped_win32.h"
printf 'void F(HWIDGET w) { FreeWidget(w); }\n' > "$tree/a.cpp"
run fail new-owner "$tree" a.cpp

# An exception covers its one function: the rest of its file is checked, and
# an exception whose function is gone or names no release fails the check.
expect pass allowed-function classlib/gui/canvas.cpp 'HGDIOBJ TCanvas::SwapObject(HGDIOBJ object) {
    return SelectObject(dc_, object);
}'
expect fail allowed-file-other-function classlib/gui/canvas.cpp 'HGDIOBJ TCanvas::SwapObject(HGDIOBJ object) {
    return SelectObject(dc_, object);
}
void TCanvas::Realize() { SelectObject(dc_, font); }'
expect fail allowed-file-other-call classlib/gui/canvas.cpp 'HGDIOBJ TCanvas::SwapObject(HGDIOBJ object) {
    return SelectObject(dc_, object);
}
void TCanvas::Clear() { DeleteDC(dc_); }'
for case in 'gone|void TCanvas::Realize() { Swap(font); }|names no function' \
            'unused|HGDIOBJ TCanvas::SwapObject(HGDIOBJ object) { return object; }|is no longer needed'; do
  IFS='|' read -r name text says <<< "$case"
  tree=$(tree "exception-$name")
  mkdir -p "$tree/classlib/gui"
  printf '%s\n' "$text" > "$tree/classlib/gui/canvas.cpp"
  run fail "exception-$name" "$tree"
  grep -q "TCanvas::SwapObject $says" "$tree.out" ||
    { echo "check-owners-test: exception-$name: the check does not say the exception $says" >&2; failures=$((failures + 1)); }
done

# Without an owners' file the check cannot know its releases: it fails.
tree=$(tree owner-missing)
rm "$tree/classlib/gui/scoped_win32.h"
run fail owner-missing "$tree"

# A source that cannot be read fails the check rather than passing it.
tree=$(tree unreadable)
ln -s missing.cpp "$tree/gone.cpp"
run fail unreadable "$tree"

if [[ $failures -ne 0 ]]; then
  echo "Resource check test FAILED: $failures case(s)" >&2
  exit 1
fi
echo "Resource check test passed: every planted release found, every look-alike let alone"
