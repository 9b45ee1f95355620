#!/bin/sh
# Runs the check named $1 with the arguments after it, for ctest (tests/CMakeLists.txt), in the
# source folder. One whose tools are missing is skipped, saying which, or with ANTORDER_NO_SKIP, as
# the strict test presets set it, fails.
set -eu
check=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Stops the check unless every tool given, as <program or path>=<what installs it>, is there.
needs() {
    missing=
    for tool; do
        command -v "${tool%%=*}" >/dev/null || test -e "${tool%%=*}" ||
            missing="$missing, ${tool%%=*} (${tool#*=})"
    done
    test -z "$missing" && return
    verdict=skipped
    test -z "${ANTORDER_NO_SKIP+set}" || verdict=failed
    echo "$verdict: this check needs ${missing#, }"
    test $verdict = skipped
    exit
}

# The shell's status $1 of a command in words: its exit status, or the signal that ended it.
ended() {
    if [ "$1" -gt 128 ] && signal=$(kill -l "$1"); then echo "the signal SIG$signal"
    else echo "exit status $1"; fi
}

# The C++ sources: what the analysis and the formatting read.
sources="common model cli colony trace study tests bench"

# The command $@ prints the recorded report, or the report $expected ($recorded), and exits with 0.
prints_report() {
    expected=${expected:-tests/expected_report.txt}
    "$@" </dev/null >"$scratch/printed" ||
        { echo "$* ended with $(ended $?), not exit status 0, after its report" >&2; return 1; }
    difference=$(cmp "$scratch/printed" "$expected") || { echo "$* printed a report other than \
${recorded:-$expected}, from ${difference##*differ: }" >&2; return 1; }
}

# The programs the command $1, a name and $2 run answer --version with $version; antorder-trace's
# trace follows the schema $schema, as python3-jsonschema reads it; antorder-study runs seeds 1-2.
# shellcheck disable=SC2086
tools_run() {
    needs /usr/bin/python3=python3 /usr/lib/python3/dist-packages/jsonschema=python3-jsonschema
    for name in antorder-trace antorder-study; do
        answer=$($1$name${2-} --version </dev/null | tr -d '\r')
        test "$answer" = "$name $version" ||
            { echo "$name: --version prints \"$answer\", not \"$name $version\"" >&2; return 1; }
    done
    $1antorder-trace${2-} --iterations 2 </dev/null >"$scratch/trace.json" ||
        { echo "antorder-trace: $(ended $?)" >&2; return 1; }
    /usr/bin/python3 -m jsonschema -i "$scratch/trace.json" --error-format "antorder-trace: its \
trace breaks $schema at {error.json_path}: {error.message}
" "$schema"
    seeds=$($1antorder-study${2-} --seeds 1-2 --iterations 2 </dev/null | cut -d, -f1 | xargs)
    test "$seeds" = "seed 1 2" || { echo "antorder-study: the study of seeds 1-2 has $seeds" >&2; return 1; }
}

# The gzip-compressed tar $1 follows the archive rules: its top folder first, then names in sorted
# order, each owned by 0/0 and dated $2's midnight, folders and programs 0755, other files 0644.
follows_archive_rules() {
    LC_ALL=C TZ=UTC tar --numeric-owner -tvzf "$1" >"$scratch/listing"
    awk -v date="$2" -v archive="${1##*/}" '
        function broken(rule) { print archive ": the archive entry " $6 " " rule; bad = 1 }
        NR == 1 && $6 !~ /^[^\/]+\/$/ { broken("comes first; the top folder must") }
        $2 != "0/0" { broken("is owned by " $2 "; entries must be owned by 0/0") }
        $4 " " $5 != date " 00:00" { broken("is dated " $4 " " $5 "; entries must be dated " date " 00:00") }
        $1 ~ /^.....w/ { broken("is group-writable; entries must be 0755 or 0644"); next }
        $1 ~ /^........w/ { broken("is writable by all; entries must be 0755 or 0644"); next }
        $1 !~ /^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--)$/ { broken("has mode " $1 "; entries must be 0755 or 0644") }
        END { exit bad }' "$scratch/listing" >&2 || return 1
    awk '{ print $6 }' "$scratch/listing" | tr / '\001' | LC_ALL=C sort -c 2>/dev/null || {
        echo "${1##*/}: its entries are not in sorted order, a folder's own names first" >&2
        return 1
    }
}

case $check in
report) # The program after $1 and $2, under the emulator before it if any, prints the recorded
    # report $1, with CR LF line ends where $2 is crlf, and exits with status 0.
    expected=$scratch/expected recorded=$1
    if [ "$2" = crlf ]; then sed 's/$/\r/; $s/\r$//' "$1"; else cat "$1"; fi >"$expected"
    shift 2
    if [ $# -gt 1 ]; then
        needs "$1=$(echo "${1##*/}" | sed 's/^qemu-.*/qemu-user/; s/^node$/nodejs/')"
    fi
    prints_report "$@" ;;
one_write | one_write_unbuffered) # The report of the program $@ in one write, however buffered.
    needs strace=strace
    # LeakSanitizer cannot run under strace; the sanitizer build's other checks look for leaks.
    ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=write -o "$scratch/writes" "$@" \
        </dev/null >/dev/null || { echo "antorder ended with $(ended $?) after its report" >&2; exit 1; }
    writes=$(grep -c 'write(1,' "$scratch/writes")
    test "$writes" = 1 || {
        echo "the report took $writes writes to standard output; it must take one:"
        grep 'write(1,' "$scratch/writes"
        exit 1
    } >&2 ;;
node) # node's tests of antorder-trace $1 and antorder-study $2, in tests/trace/ and tests/study/.
    needs node=nodejs
    ANTORDER_TRACE=$1 ANTORDER_STUDY=$2 node --test tests/trace/ tests/study/ ;;
page) # node's tests of the page's modules, with antorder-trace $1 and antorder-study $2, and of the
    # documents of the build $3.
    needs node=nodejs node_modules/@stdlib="npm ci" \
        /usr/lib/python3/dist-packages/scipy=python3-scipy
    ANTORDER_TRACE=$1 ANTORDER_STUDY=$2 ANTORDER_DOCUMENTS=$3 node --test tests/*.test.js ;;
trace_schema) # The traces of antorder-trace $1 follow the trace's schema; altered ones do not.
    needs node=nodejs node_modules/ajv="npm ci"
    ANTORDER_TRACE=$1 node --test tests/schema/ ;;
documents) # The Windows build's documents, in $1.
    needs node=nodejs
    ANTORDER_DOCUMENTS=$1 node --test tests/documents.test.js ;;
browsers) # The page $1 in the three browsers, with antorder-trace $2 and antorder-study $3; what
    # the browsers keep goes to the check's scratch folder.
    needs node=nodejs node_modules/puppeteer-core="npm ci" chromium=chromium \
        firefox-esr=firefox-esr WebKitWebDriver=webkit2gtk-driver xvfb-run=xvfb
    HOME=$scratch TMPDIR=$scratch ANTORDER_PAGE=$1 ANTORDER_TRACE=$2 ANTORDER_STUDY=$3 \
        xvfb-run -a node --test tests/browser/ ;;
deb) # The .deb $1: Debian's layout, the README linking the licence by its name there, its programs
    # hardened and running, and lintian accepting it, its dependencies and changelog among the rest.
    needs dpkg-deb=dpkg lintian=lintian hardening-check=devscripts man=man-db
    dpkg-deb -x "$1" "$scratch/deb"
    usr=$scratch/deb/usr
    doc=$usr/share/doc/antorder
    for file in bin/antorder bin/antorder-trace bin/antorder-study share/man/man1/antorder.1.gz \
        share/man/man1/antorder-trace.1.gz share/man/man1/antorder-study.1.gz \
        share/antorder/antorder-trace.schema.json; do
        test -f "$usr/$file" || { echo "$file is missing" >&2; exit 1; }
    done
    zcat "$doc/README.md.gz" | grep -q '](copyright)' ||
        { echo "the .deb's README links the licence by a name other than copyright" >&2; exit 1; }
    prints_report "$usr/bin/antorder"
    version=$(dpkg-deb --field "$1" Version) schema=$usr/share/antorder/antorder-trace.schema.json \
        tools_run "$usr/bin/"
    hardening-check --quiet --nocfprotection "$usr"/bin/*
    lintian --fail-on error,warning "$1" ;;
linux_archive) # The Linux archive $1 of the release $2 dated $3: the archive rules; its files;
    # its programs with no interpreter and no shared library, running where nothing else is:
    # chrooted into the unpacked archive alone in a user namespace, or under the emulator $4.
    needs readelf=binutils unshare=util-linux
    follows_archive_rules "$1" "$3"
    mkdir "$scratch/root"
    tar -xzf "$1" -C "$scratch/root"
    top=$(cd "$scratch/root" && echo antorder-*)
    for file in bin/antorder bin/antorder-trace bin/antorder-study share/man/man1/antorder.1 \
        share/man/man1/antorder-trace.1 share/man/man1/antorder-study.1 \
        share/antorder/antorder-trace.schema.json share/doc/antorder/README.md \
        share/doc/antorder/CHANGELOG.md share/doc/antorder/LICENSE; do
        test -f "$scratch/root/$top/$file" || { echo "$1: $file is missing" >&2; exit 1; }
    done
    for program in antorder antorder-trace antorder-study; do
        ! readelf -ld "$scratch/root/$top/bin/$program" | grep -qE 'INTERP|NEEDED' ||
            { echo "$1: $program has an interpreter or needs a shared library" >&2; exit 1; }
    done
    version=$2 schema=$scratch/root/$top/share/antorder/antorder-trace.schema.json
    shift 3
    if [ $# -gt 0 ]; then
        needs "$1=qemu-user"
        run="env -u QEMU_LD_PREFIX $1 $scratch/root/$top/bin/"
    else
        run="unshare -r chroot $scratch/root /$top/bin/"
    fi
    # shellcheck disable=SC2086 # a command and its arguments, before the program's name
    prints_report ${run}antorder
    tools_run "$run" ;;
source_archive) # The source archive $1 dated $2: the archive rules; the files git does not ignore.
    follows_archive_rules "$1" "$2"
    if [ -e .git ]; then
        needs git=git
        tar -tzf "$1" | grep -v '/$' | sed 's|^[^/]*/||' | LC_ALL=C sort >"$scratch/packed"
        git ls-files --cached --others --exclude-standard | LC_ALL=C sort |
            diff "$scratch/packed" - >&2 || {
            echo "the source archive must hold the files git does not ignore, no more, no fewer" >&2
            exit 1
        }
    fi ;;
windows_zip) # The Windows zip $1 of the release $2: its files, its programs running under $3.
    needs "$3=wine"
    contents=$(cmake -E tar tf "$1" | sed 's|^[^/]*/||' | LC_ALL=C sort | xargs)
    expected="CHANGELOG.txt LICENSE.txt README.txt antorder-study.exe antorder-trace.exe"
    test "$contents" = "$expected antorder-trace.schema.json antorder.exe" ||
        { echo "the zip holds $contents; it must hold $expected and the trace's schema" >&2; exit 1; }
    (cd "$scratch" && cmake -E tar xf "$1")
    top=$(cd "$scratch" && echo antorder-*-win64)
    version=$2 schema=$scratch/$top/antorder-trace.schema.json tools_run "$3 $scratch/$top/" .exe ;;
line_coverage)
    needs gcovr=gcovr
    gcovr --root . --print-summary "$1" ;;
clang_tidy)
    needs run-clang-tidy=clang-tidy
    run-clang-tidy -quiet -p "$1" "$PWD/($(echo "$sources" | tr ' ' '|'))/" ;;
cppcheck)
    needs cppcheck=cppcheck
    # shellcheck disable=SC2086 # the folders of the sources
    cppcheck --enable=warning,performance,portability --std=c++17 --language=c++ \
        --library=googletest --library=posix -I . --error-exitcode=1 --quiet $sources ;;
shellcheck)
    needs shellcheck=shellcheck
    shellcheck -x .ci/run .ci/*.sh bench/*.sh tests/*.sh ;;
eslint)
    needs node=nodejs node_modules/.bin/eslint="npm ci"
    node node_modules/.bin/eslint --max-warnings 0 . ;;
clang_format)
    needs clang-format=clang-format
    # shellcheck disable=SC2086 # the folders of the sources
    find $sources -name '*.[ch]pp' -exec clang-format --dry-run --Werror {} + ;;
prettier)
    needs node=nodejs node_modules/.bin/prettier="npm ci"
    node node_modules/.bin/prettier --check '**/*.js' ;;
cmake_setup) # In $1: a plain configure builds an optimised program alone, honouring BUILD_TESTING;
    # a parent project (tests/consumer) gets the program alone and keeps its build type; the cross
    # preset without its triple is refused, saying how to name one.
    rm -rf "$1"
    # Fails, saying which it has, where the build folder $1 has not the build type $2.
    build_type_is() {
        grep -qx "CMAKE_BUILD_TYPE:STRING=$2" "$1/CMakeCache.txt" && return
        echo "$1: not the build type \"$2\": $(grep '^CMAKE_BUILD_TYPE:' "$1/CMakeCache.txt")" >&2
        return 1
    }
    warnings_fail="-G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON"
    # shellcheck disable=SC2086 # a generator and an option
    cmake -S . -B "$1/plain" -DBUILD_TESTING=OFF $warnings_fail
    cmake --build "$1/plain"
    build_type_is "$1/plain" Release
    for made in tests colony_bench static; do
        test ! -e "$1/plain/$made" || { echo "a plain build made $made" >&2; exit 1; }
    done
    # shellcheck disable=SC2086 # a generator and an option
    cmake -S tests/consumer -B "$1/consumer" -DANTORDER_SOURCE_DIR="$PWD" $warnings_fail
    cmake --build "$1/consumer"
    build_type_is "$1/consumer" ""
    for made in tests bench; do
        test ! -e "$1/consumer/antorder/$made" || { echo "the parent got $made" >&2; exit 1; }
    done
    prints_report "$1/consumer/antorder/antorder"
    if ANTORDER_CROSS_TRIPLE='' cmake --workflow --preset cross >"$scratch/cross" 2>&1 ||
        ! grep -q 'ANTORDER_CROSS_TRIPLE=s390x-linux-gnu cmake' "$scratch/cross"; then
        echo "the cross workflow without a triple ran, or did not say how to name one" >&2
        exit 1
    fi
    rm -r build/cross- ;;
*)
    echo "no check named $check" >&2
    exit 2 ;;
esac
