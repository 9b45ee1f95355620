# shellcheck shell=bash
# The scratch folder, the installs and the gate runner, which .ci/run and .ci/checks.sh source;
# what one file sets and another reads is in upper case.

SCRATCH=$(mktemp -d)
chmod 755 "$SCRATCH" # for the user nobody
# At the end, once the installs still running are done: an apt-get stopped halfway breaks dpkg.
trap 'wait; rm -rf "$SCRATCH"' EXIT
PASSED=0
GATE=0
LATER=
export GIT_OPTIONAL_LOCKS=0 # git only reads the maintainer's index, never refreshes it

# Installs the given Debian packages, but those they only recommend, and passes over those there.
install_packages() {
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "$@" >/dev/null
}

# The packages of the gates marked -later, logged in $SCRATCH/later.log: the packers, the
# emulators, the cross compilers of cmake/architectures.txt, the release's tools, the browsers.
later_packages() {
    mapfile -t cross_compilers < <(awk '!/^#/ { print "g++-" $1 }' cmake/architectures.txt)
    install_packages dpkg-dev man-db lintian devscripts strip-nondeterminism python3-jsonschema \
        qemu-user g++-mingw-w64-x86-64 wine "${cross_compilers[@]}" reprotest disorderfs faketime \
        emscripten esbuild chromium firefox-esr webkit2gtk-driver xvfb jq >"$SCRATCH/later.log" 2>&1
}

# The maintainer's work, which no step may change: HEAD, the index, the stash, every change and
# untracked file.
work_tree() {
    [[ -e .git ]] || return 0
    { git rev-parse HEAD && git ls-files --stage && git stash list && git diff &&
        git ls-files -z --others --exclude-standard | xargs -0 -r sha256sum; } | sha256sum
}

# The gate named $1, whose steps are the shell commands after it, "# as root" on those that need
# it. A gate given -later first waits for the later installs (LATER), which a gate run alone
# starts. With --list, prints the gate and its steps; with a gate number, runs that gate alone.
gate() {
    local name=$1 start=$SECONDS steps line
    GATE=$((GATE + 1))
    mapfile -t steps < <(printf '%s\n' "${@:2}" | grep -vx -- -later)
    if [[ $ONLY == --list ]]; then
        echo "$GATE. $name"
        printf '   %s\n' "${steps[@]}"
        return
    fi
    [[ -z $ONLY || $ONLY == "$GATE" ]] || return 0
    printf '\n== gate %s: %s\n' "$GATE" "$name"
    if [[ $2 == -later && $LATER != installed ]]; then
        [[ -n $LATER ]] || { later_packages & LATER=$!; }
        wait "$LATER" || { cat "$SCRATCH/later.log" >&2; gate_failed "$name: its installs failed"; }
        LATER=installed
    fi
    for line in "${steps[@]}"; do
        step "$line" || gate_failed "$name"
    done
    PASSED=$((PASSED + 1))
    echo "-- passed in $((SECONDS - start)) s"
}

# Ends the run: the gate named $1 failed.
gate_failed() {
    echo "CI gate $GATE failed: $1 (repeat it alone with: bash .ci/run $GATE)" >&2
    exit 1
}

# Runs a step, showing all it printed only where it fails, or changes the maintainer's work, with
# the command that repeats it; prints ctest's summaries and the tests it skipped.
step() {
    local log=$SCRATCH/step.log work status=0
    echo "- $1"
    work=$(work_tree)
    bash -c "$1" >"$log" 2>&1 || status=1
    if [[ $(work_tree) != "$work" ]]; then
        echo "the step changed the work tree, its index or its stash: $(git status -s | xargs)" \
            >>"$log"
        status=1
    fi
    if ((status)); then
        cat "$log" >&2
        echo "failed; repeat with: $1" >&2
        return 1
    fi
    sed -n -e 's/^[0-9]*% tests passed.*/  ctest: &/p' \
        -e 's/^.*Test *#[0-9]*: \([^ ]*\) .*Skipped .*/  skipped: \1/p' "$log"
}
