#!/usr/bin/env bash
# Win32 resources are held by the scoped owners, never released by hand.
# The owners are the files listed below: their release steps (the call
# operators they define in place) name the functions that give a resource
# back, and that list, with the few releases no owner gives yet, is what the
# check looks for, so that a new owner's release is looked for at once.
#
# The check reads every C and C++ source and header of the tree (or of the
# folder given as the first argument, which must hold the owners' files too)
# as tokens, with comments, strings and character literals taken out and
# lines joined where they continue, and fails, naming file:line, wherever a
# release is named outside its owners: a call, also one split across lines,
# its address, a deleter type or a macro standing for it all count.
#
# Two releases are methods whose names are also those of our own objects'
# methods, so only these shapes count: a COM reference released through a
# pointer (`p->Release()`; an owner handing its handle over is called on the
# owner itself, `owner.Release()`, and is not one), and a block given back
# to a COM allocator (`allocator->Free(block)`; our objects' Free() takes
# nothing). A release step of the owners' files called by hand
# (`TTaskMemFree{}(p)`, `TReleaseDCStep{window}(dc)`) counts too. Not seen:
# such a release through a reference or `(*p).`, through a member pointer,
# or a step defined outside the owners' files called by hand.
# tools/check-owners-test.sh shows what the check finds and lets alone.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

# The owners: files whose release steps say what a release is; they may
# name any release.
owners=(
  # The family of owners, and the owners of kernel handles.
  classlib/owners/scoped_handle.h
  classlib/owners/kernel_handle.h
  # Device contexts, GDI objects and their selections, painting, memory,
  # windows, menus, icons, modules, hooks, timers, window properties and
  # classes, OLE and COM, global atoms.
  classlib/gui/scoped_win32.h
  classlib/gui/scoped_win32.cpp
  # Theme data of the visual-style library, released through its table.
  controls/theme_library.h
  # COM references and our own interfaces' references.
  classlib/core/com_ptr.h
)

# Releases no owner gives yet: naming one fails the check until it has one.
unowned=(
  DeleteEnhMetaFile DeleteMetaFile CloseEnhMetaFile CloseMetaFile RegCloseKey UnmapViewOfFile LocalUnlock HeapFree
  HeapDestroy SHFree ILFree SysFreeString DestroyCursor DestroyAcceleratorTable RemovePropW
)

# Each exception: file:function, a function whose body may name releases
# (written as at its definition, Class::Method for a method), and why.
allowed=(
  # The canvas owns the selections of its font, pen and brush: it selects
  # them anew whenever they change and puts the context's own objects back
  # when it lets the context go, all through this one function.
  classlib/gui/canvas.cpp:TCanvas::SwapObject
  # The untyped file's close: the handle reaches it as a number through the
  # platform-free file layer, and a failed close is an I/O error its caller
  # must get.
  classlib/core/file_backend_win32.cpp:Close
  # The file stream owns the handle it opened but keeps it as the number its
  # platform-free base class reads and writes through.
  classlib/core/streams_win32.cpp:TFileStream::~TFileStream
  # Closing a file handle the caller holds as a number is this routine's
  # whole job.
  unicode/wide_sysutils_win32.cpp:WideFileClose
  # Pixwell's exported call that frees a palette it handed out; the library
  # stands alone and uses nothing of the class library.
  pixwell/palette_win32.cpp:DeletePaletteHandle
  # Owners of a kind of their own, each giving its handle back when it goes
  # or makes the handle anew: the icon picture, the menu, the image list,
  # the windowed control (whose window may also end by itself first).
  classlib/graphics/icon.cpp:TIcon::Clear
  classlib/gui/menus.cpp:TMenuItem::DestroyHandle
  classlib/comctrls/imglist.cpp:TCustomImageList::DestroyHandle
  classlib/gui/wincontrol.cpp:TWinControl::DestroyWindowHandle
  # The Unicode unit's hook: a failed unhook is reported to the caller,
  # which an owner's quiet release would hide.
  unicode/uc_application.cpp:StopUcApplication
  # The shell's allocator gives the runtime's item-ID lists back here; their
  # owner (TShellMallocFree) and the lists' allocator table call it.
  runtime/older_shell_unit.cpp:ShellFree
)

# Each name once in either list, so that a slip shows at once.
for list in owners unowned allowed; do
  declare -n names=$list
  printf '%s\n' "${names[@]}" | sort | uniq -d | sed "s/^/check-owners: listed twice in $list: /" | grep . >&2 && exit 2
done
for owner in "${owners[@]}"; do
  [[ -f $owner ]] || { echo "check-owners: the owners' file $owner is missing; its releases would go unseen" >&2; exit 2; }
done

if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [[ $(git rev-parse --show-toplevel) == "$root" ]]; then
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard)
else
  mapfile -d '' files < <(find . \( -name 'build' -o -name 'build-*' -o -name '.git' \) -prune -o \( -type f -o -type l \) -print0 |
    sed -z 's|^\./||')
fi

printf '%s\0' "${files[@]}" |
  OWNERS="${owners[*]}" UNOWNED="${unowned[*]}" ALLOWED="${allowed[*]}" perl -0 -e '
use strict;
use warnings;

my $sources = qr/\.(?:c|cc|cp|cpp|cxx|c\+\+|h|hh|hpp|hxx|h\+\+|inl|inc|ipp|tpp|tcc|ixx|cppm)$/i;

# The text with comments, string and character literals blanked out (their
# line breaks kept, so lines still count) and continued lines joined, each
# join moving its line break after the joined line.
sub code_of {
    my ($text) = @_;
    $text =~ s/\r\n?/\n/g;
    my $out = "";
    my $owed = 0;    # line breaks taken out by joins, given back at the next one
    my $i = 0;
    my $n = length $text;
    while ($i < $n) {
        my $c = substr($text, $i, 1);
        my $two = substr($text, $i, 2);
        if ($two eq "\\\n") {
            $owed++;
            $i += 2;
        } elsif ($c eq "\n") {
            $out .= "\n" x (1 + $owed);
            $owed = 0;
            $i++;
        } elsif ($two eq "//") {
            # To the end of the line; a backslash before it continues the comment.
            my $end = $i;
            while ($end < $n) {
                my $nl = index($text, "\n", $end);
                $nl = $n if $nl < 0;
                if ($nl > 0 && substr($text, $nl - 1, 1) eq "\\" && $nl < $n) {
                    $owed++;
                    $end = $nl + 1;
                } else {
                    $end = $nl;
                    last;
                }
            }
            $out .= " ";
            $i = $end;
        } elsif ($two eq "/*") {
            my $end = index($text, "*/", $i + 2);
            $end = $end < 0 ? $n : $end + 2;
            $out .= " " . ("\n" x (substr($text, $i, $end - $i) =~ tr/\n//));
            $i = $end;
        } elsif (substr($text, $i) =~ /^(?:u8|[uUL])?R"([^()\\\s]{0,16})\(/) {
            # A raw string: to its closing delimiter, escapes and all.
            my $close = ")$1\"";
            my $start = $i + length($&);
            my $end = index($text, $close, $start);
            $end = $end < 0 ? $n : $end + length $close;
            $out .= "\"\"" . ("\n" x (substr($text, $i, $end - $i) =~ tr/\n//));
            $i = $end;
        } elsif ($c eq "\"" || ($c eq "\x27" && ($i == 0 || substr($text, $i - 1, 1) !~ /[0-9A-Za-z_]/))) {
            # A string or character literal (a quote after a digit or letter
            # separates digits).
            my $j = $i + 1;
            while ($j < $n) {
                my $d = substr($text, $j, 1);
                if ($d eq "\\") { $owed++ if substr($text, $j + 1, 1) eq "\n"; $j += 2; next; }
                last if $d eq $c || $d eq "\n";
                $j++;
            }
            $out .= $c . $c;
            $i = $j < $n && substr($text, $j, 1) eq $c ? $j + 1 : $j;
        } elsif ($c =~ /[A-Za-z_0-9]/) {
            substr($text, $i) =~ /^[A-Za-z_0-9]+/;
            $out .= $&;
            $i += length $&;
        } else {
            $out .= $c;
            $i++;
        }
    }
    return $out;
}

sub read_code {
    my ($file) = @_;
    open(my $in, "<", $file) or die "check-owners: cannot read $file: $!\n";
    my $text = do { local $/; <$in> };
    close $in or die "check-owners: cannot read $file: $!\n";
    return code_of($text);
}

# The offset just past the bracket that closes the one at $open.
sub closing {
    my ($code, $open) = @_;
    my ($opening, $closing) = substr($code, $open, 1) eq "(" ? ("(", ")") : ("{", "}");
    my $depth = 0;
    for (my $i = $open; $i < length $code; $i++) {
        my $c = substr($code, $i, 1);
        if ($c eq $opening) { $depth++; }
        elsif ($c eq $closing) { return $i + 1 if --$depth == 0; }
    }
    return length $code;
}

# The bodies of the functions defined in $code under the name $pattern
# matches (followed by its parameters): [start of the name, end of the body].
sub definitions {
    my ($code, $pattern) = @_;
    my @found;
    while ($code =~ /$pattern\s*(?=\()/g) {
        my $start = $-[0];
        my $after = closing($code, pos($code));
        pos($code) = $after;
        next unless substr($code, $after) =~ /^\s*(?:(?:const|noexcept|override|final)\b\s*)*\{/;
        my $open = $after + $+[0] - 1;
        push @found, [$start, closing($code, $open)];
        pos($code) = $found[-1][1];
    }
    return @found;
}

# What a release is: every function the release steps of the owners call, plainly
# or through a table (`Entries.CloseThemeData(`); a call through a pointer
# there is a method of an object of ours.
my %owner = map { $_ => 1 } split " ", $ENV{OWNERS};
my %release;
my %step;    # the types of the release steps, which only the owners may call
my %keyword = map { $_ => 1 } qw(if while for switch return sizeof alignof decltype noexcept constexpr catch);
for my $file (sort keys %owner) {
    my $code = read_code($file);
    my @types;    # [name, start of its body, end]
    while ($code =~ /\b(?:struct|class)\s+([A-Za-z_][A-Za-z_0-9]*)\s*(?:final\s*)?(?::[^;{]*)?\{/g) {
        push @types, [$1, $+[0] - 1, closing($code, $+[0] - 1)];
        pos($code) = $+[0];
    }
    for my $step (definitions($code, qr/\boperator\s*\(\s*\)/)) {
        # The type of the step: the innermost one around it, or the one named
        # before it (`TStep::operator()`).
        if (substr($code, 0, $step->[0]) =~ /([A-Za-z_][A-Za-z_0-9]*)\s*::\s*$/) {
            $step{$1} = 1;
        } elsif (my @around = sort { $b->[1] <=> $a->[1] } grep { $_->[1] < $step->[0] && $step->[0] < $_->[2] } @types) {
            $step{$around[0][0]} = 1;
        }
        my $body = substr($code, $step->[0], $step->[1] - $step->[0]);
        $body =~ s/^.*?\{//s;
        while ($body =~ /(->\s*)?(?<![A-Za-z_0-9])([A-Za-z_][A-Za-z_0-9]*)\s*\(/g) {
            $release{$2} = 1 unless $1 || $keyword{$2};
        }
    }
}
die "check-owners: no release step found in the owners files\n" unless %release;
for (split " ", $ENV{UNOWNED}) {
    die "check-owners: $_ has an owner now; take it out of the unowned releases\n" if $release{$_};
    $release{$_} = 1;
}

my %allowed;    # file => { function => how often a release was named in it }
for (split " ", $ENV{ALLOWED}) {
    die "check-owners: the exception $_ names no function\n" unless /^([^:]+):((?:~?\w+::)*~?\w+)$/;
    $allowed{$1}{$2} = 0;
}

my $found = 0;
my $checked = 0;
local $/ = "\0";
while (my $file = <STDIN>) {
    chomp $file;
    next unless $file =~ $sources;
    my $code = read_code($file);
    $checked++;
    next if $owner{$file};
    my @ranges;    # [start, end, function] where releases may be named
    for my $function (sort keys %{$allowed{$file} // {}}) {
        my $name = join "\\s*::\\s*", map { quotemeta } split /::/, $function;
        my @bodies = definitions($code, qr/(?<![A-Za-z_0-9:~.>])$name/);
        unless (@bodies) {
            print STDERR "check-owners: the exception $file:$function names no function defined there; correct tools/check-owners.sh\n";
            $found = 1;
        }
        push @ranges, map { [@$_, $function] } @bodies;
    }
    my @named;    # [offset, name]
    while ($code =~ /(?<![A-Za-z_0-9])([A-Za-z_][A-Za-z_0-9]*)/g) {
        push @named, [$-[0], $1] if $release{$1};
    }
    while ($code =~ /->\s*(?:(Release)\b|(Free)\s*\(\s*[^\s)])/g) {
        push @named, [$-[0], "->" . ($1 // $2)];
    }
    # A release step called by hand: `TStep{}(h)`, `TStep()(h)`, also with
    # its context or template arguments (`TStep<char>{instance}(name)`).
    while ($code =~ /(?<![A-Za-z_0-9])([A-Za-z_][A-Za-z_0-9]*)\s*(?:<[^<>;{}()]*>\s*)?(?:\{[^{};]*\}|\([^();{}]*\))\s*\(/g) {
        next unless $step{$1};
        push @named, [$-[0], "the release step $1"];
        pos($code) = $+[0] - 1;
    }
    NAMED: for my $hit (sort { $a->[0] <=> $b->[0] } @named) {
        my ($offset, $name) = @$hit;
        for my $range (@ranges) {
            next unless $offset >= $range->[0] && $offset < $range->[1];
            $allowed{$file}{$range->[2]}++;
            next NAMED;
        }
        my $line = 1 + (substr($code, 0, $offset) =~ tr/\n//);
        print STDERR "$file:$line: $name named outside its owner; hold the resource in a scoped owner (classlib/owners/, classlib/gui/scoped_win32.h)\n";
        $found = 1;
    }
    # An exception whose function no longer names a release has outlived
    # its reason.
    for my $function (sort keys %{$allowed{$file} // {}}) {
        next if $allowed{$file}{$function} || !grep { $_->[2] eq $function } @ranges;
        print STDERR "check-owners: the exception $file:$function is no longer needed; take it out of tools/check-owners.sh\n";
        $found = 1;
    }
}
die "check-owners: no source file found\n" unless $checked;
exit $found;
' || {
  echo "Resource check FAILED: Win32 resources released by hand (see above)" >&2
  exit 1
}
echo "Resource check passed: no Win32 resource released by hand outside its owner"
