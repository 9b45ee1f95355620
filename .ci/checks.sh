#!/usr/bin/env bash
# The steps of CI's gates that are more than a command, each a function run by its name, as in
# `bash .ci/checks.sh release_in_dist`; those that run something as the user nobody need root.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh

# The release, made by its one command with no warning in its log: the compilers', the linkers',
# CMake's or esbuild's, which the release's builds would otherwise let pass.
release_made() {
    cmake -P cmake/dist.cmake 2>&1 | tee "$SCRATCH/release.log"
    ! grep -iE 'warning:|cmake warning|\[warning\]' "$SCRATCH/release.log" ||
        { echo "the release's log holds the warnings above" >&2; return 1; }
}

# build/dist holds each release file with its checksum, SHA256SUMS, and nothing else; all hold.
release_in_dist() {
    diff <(ls -A build/dist) <(cut -d' ' -f3 build/dist/SHA256SUMS |
        sed 'p; s/$/.sha256/; $a SHA256SUMS' | LC_ALL=C sort) >&2 || {
        echo "build/dist must hold the files SHA256SUMS lists, each with its .sha256, and no other" >&2
        return 1
    }
    (cd build/dist && sha256sum --check --strict --quiet SHA256SUMS ./*.sha256)
}

# Runs the shell script $2, with no input, in the folder $1, as the user nobody, with no home and
# no network but loopback, in the environment after them; npm reads a copy of CI's npm cache.
as_nobody() {
    mkdir -p "$SCRATCH/npm" && cp -r "$(npm config get cache)/_cacache" "$SCRATCH/npm" &&
        chown -R nobody:nogroup "$1" "$SCRATCH/npm"
    (cd "$1" && unshare -n sh -c 'ip link set lo up && exec "$@"' unshare runuser -u nobody -- \
        env HOME=/nonexistent npm_config_cache="$SCRATCH/npm" npm_config_offline=true "${@:3}" \
        sh -ex "$2" </dev/null)
}

# The release, made after npm ci from the source archive unpacked under umask 077, with no git,
# at a path with characters special to regular expressions, by the user nobody on one processor
# in another time zone and locale, prints the recorded report and is build/dist's, itself among
# the files. It is then reprotest's control: reprotest makes the release again in a clone with
# npm's packages, a change to README.md and untracked files, varying all it can here, and compares
# every file of build/dist; the release leaves the change out, and its last line says so.
release_reproduced() {
    local home=$SCRATCH/build.c++ control=$SCRATCH/control/source-root/build clone=$SCRATCH/clone
    local source
    (umask 077 && mkdir "$home" && tar -xzf build/dist/antorder-*-Source.tar.gz -C "$home") &&
        chown nobody:nogroup "$home" && source=$(echo "$home"/antorder-*-Source) &&
        test ! -e "$source/.git" &&
        echo 'umask 077 && npm ci --no-audit --no-fund && taskset -c 0 cmake -P cmake/dist.cmake' \
            >"$SCRATCH/release.sh" &&
        as_nobody "$source" "$SCRATCH/release.sh" TZ=Asia/Tokyo LC_ALL=C &&
        "$source/build/release/antorder" </dev/null | cmp - tests/expected_report.txt &&
        diff -r build/dist "$source/build/dist" &&
        mkdir -p "$control" && cp -r "$source/build/dist" "$control" &&
        git clone -q . "$clone" && ln -s "$PWD/node_modules" "$clone" && mkdir "$clone/.vscode" &&
        echo "A change." >>"$clone/README.md" \
        && touch "$clone/notes.txt" "$clone/.vscode/settings.json" "$clone/README.md~" &&
        (cd "$clone" && reprotest --vary=+all,-user_group,-kernel \
            --control-build "$SCRATCH/control" 'cmake -P cmake/dist.cmake' 'build/dist/*') |
        tee "$SCRATCH/reprotest.log" || return 1
    grep -q "^-- The release is commit $(git rev-parse HEAD), .*, without the changes" \
        "$SCRATCH/reprotest.log" || { echo "the release did not say it left out a change" >&2
        return 1; }
}

# README.md's commands but the installs, which CI made, and the report and synopses it shows, run
# in order by nobody with no network: on a clean clone, those that build, test and run the programs
# (the release build's on the PATH); in a copy of build/dist, those that check and unpack a
# download, with the release's version for <version>.
readme_commands() {
    local deb version
    git clone -q . "$SCRATCH/clone" && cp -r build/dist "$SCRATCH/dist"
    deb=$(cd build/dist && echo antorder_*_amd64.deb) && version=${deb#antorder_}
    sed '/^<!-- begin about -->$/,/^<!-- end about -->$/d; /^    [^ ]/!d; s/^    //' README.md |
        grep -v -e '^apt-get ' -e ' \[--' >"$SCRATCH/commands"
    grep -v '<version>' "$SCRATCH/commands" >"$SCRATCH/build.sh"
    sed -n "s/<version>/${version%_amd64.deb}/gp" "$SCRATCH/commands" >"$SCRATCH/download.sh"
    as_nobody "$SCRATCH/clone" "$SCRATCH/build.sh" PATH="$SCRATCH/clone/build/release:$PATH" &&
        as_nobody "$SCRATCH/dist" "$SCRATCH/download.sh"
}

"$@"
