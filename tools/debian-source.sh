#!/usr/bin/env bash
# debian-source.sh PACKAGE FOLDER: fetches the Debian source package PACKAGE with apt-get
# (Debian's patches applied) and unpacks it into FOLDER/PACKAGE, unless it is there already.
# apt works on a state of its own in FOLDER, with the source indexes of the machine's own
# Debian package sources: the system's apt set-up is left as it is.
set -euo pipefail
package="$1"
folder="$(mkdir -p "$2" && cd "$2" && pwd)"
[ -d "$folder/$package" ] && exit 0

apt_dir="$folder/apt"
options=(-q -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
         -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User=root)

if [ ! -f "$apt_dir/updated" ]; then
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null >"$apt_dir/sources.list" || true
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
    done
    # A package source without source indexes fails alone; the others still update.
    apt-get "${options[@]}" update >/dev/null 2>&1 || true
    touch "$apt_dir/updated"
fi

# The newest version listed whose files can be fetched (an index may name a version
# that its archive no longer serves).
work="$folder/.fetch-$package"
rm -rf "$work" && mkdir -p "$work"
for version in $(apt-cache "${options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    if (cd "$work" && apt-get "${options[@]}" --download-only source "$package=$version" >/dev/null 2>&1); then
        dpkg-source --no-check --no-copy -x "$work"/*.dsc "$folder/$package" >/dev/null
        rm -rf "$work"
        exit 0
    fi
    rm -f "$work"/*
done

echo "debian-source.sh: could not fetch the Debian source package $package" >&2
exit 1
