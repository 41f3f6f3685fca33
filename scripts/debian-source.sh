#!/usr/bin/env bash
# Unpacks Debian source packages, each into <folder>/<package>/, once:
#
#     scripts/debian-source.sh <folder> <package>...
#     scripts/debian-source.sh --add-sources
#
# The second form only writes the archive's source lines where apt will see them (the
# same URIs and suites the machine installs from, in the file scripts/setup-web.sh
# writes too); the caller runs apt-get update after.
#
# The newest version the archive lists comes first; should its files be gone from
# the mirror, the older ones are tried. The web and the Windows builds both take
# their libraries' sources from here (scripts/setup-web.sh adds the source lines).
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

add_sources() {
    local file=/etc/apt/sources.list.d/brindlewick-sources.sources
    [ -f "$file" ] && return 0
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        # Every "Types: deb" stanza again, as "Types: deb-src".
        sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            $SUDO tee "$file" >/dev/null
    elif ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        # A classic sources.list: each deb line again as deb-src.
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            $SUDO tee /etc/apt/sources.list.d/brindlewick-sources.list >/dev/null
    fi
}

if [ "${1:-}" = --add-sources ]; then
    add_sources
    exit 0
fi
if [ $# -lt 2 ]; then
    echo "usage: $0 <folder> <package>..." >&2
    exit 2
fi
SOURCES=$1
shift
mkdir -p "$SOURCES"

fetch_source() {
    local package=$1
    local into=$SOURCES/$package
    [ -d "$into" ] && return 0
    local work
    work=$(mktemp -d "$SOURCES/.fetch.XXXXXX")
    local version
    for version in "" $(apt-cache madison "$package" | awk '/Sources/ {print $3}'); do
        local wanted=$package
        [ -n "$version" ] && wanted="$package=$version"
        if (cd "$work" && apt-get source -q "$wanted" >"$work.log" 2>&1); then
            local unpacked
            unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
            mv "$unpacked" "$into"
            rm -rf "$work" "$work.log"
            return 0
        fi
        rm -rf "${work:?}"/*
    done
    # Where the mirror has lost Debian's own part of the package (its patches and
    # packaging), the upstream tarball it was made from still builds the library.
    if (cd "$work" && apt-get source -q --tar-only "$package" >"$work.log" 2>&1); then
        local tarball
        tarball=$(find "$work" -maxdepth 1 -name '*.orig.tar.*' | head -n 1)
        if [ -n "$tarball" ]; then
            mkdir "$work/unpacked"
            tar -xf "$tarball" -C "$work/unpacked"
            local unpacked
            unpacked=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
            mv "$unpacked" "$into"
            echo "$package: Debian's patches are not on the mirror; built from the upstream source" >&2
            rm -rf "$work" "$work.log"
            return 0
        fi
    fi
    cat "$work.log" >&2
    rm -rf "$work" "$work.log"
    echo "Could not fetch the source package $package" >&2
    return 1
}

for package in "$@"; do
    fetch_source "$package"
done
