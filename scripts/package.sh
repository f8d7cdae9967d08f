#!/usr/bin/env bash
# Builds the Debian package build/corvalin_VERSION_ARCH.deb from the build in ./build and checks
# it: desktop-file-validate, appstreamcli validate and lintian (no errors). Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the package's path goes to standard output; everything else to standard error.
scripts/install-deps.sh dpkg-dev lintian desktop-file-utils appstream >&2
scripts/build.sh corvalin >&2

version=$(sed -n 's/^project(Corvalin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
maintainer="Corvalin developers <packages@corvalin.org>"
stage=build/package-root
deb=build/corvalin_${version}_${arch}.deb
rm -rf "$stage" "$deb"

# The files, as CMake installs them; the executable without its debugging information.
DESTDIR="$PWD/$stage" cmake --install build --prefix /usr --strip >/dev/null
gzip -9n "$stage/usr/share/man/man1/corvalin.1"
doc="$stage/usr/share/doc/corvalin"
install -d "$doc"
install -m 0644 packaging/copyright "$doc/copyright"
{
    printf 'corvalin (%s) stable; urgency=medium\n\n  * Release %s.\n\n' "$version" "$version"
    printf ' -- %s  %s\n' "$maintainer" "$(date -R -d "$(sed -n 's/^set(CORVALIN_RELEASE_DATE \(.*\))/\1/p' CMakeLists.txt) 12:00 UTC")"
} | gzip -9n > "$doc/changelog.gz"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/bin/corvalin"

# Libraries the executable links, by dpkg-shlibdeps; Qt's plugins (SQL drivers, the window
# platform) and the fonts are loaded at run time, so they are named here.
shlibs=$(cd "$(mktemp -d)" && mkdir debian && printf 'Source: corvalin\n\nPackage: corvalin\nArchitecture: any\n' >debian/control &&
    dpkg-shlibdeps -O -e"$OLDPWD/$stage/usr/bin/corvalin" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
depends="$shlibs, libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, fonts-wqy-microhei, fonts-arphic-uming"

install -d "$stage/DEBIAN"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: corvalin
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Recommends: qt6-translations-l10n, xdg-utils
Section: misc
Priority: optional
Description: order and service management for household-appliance shops
 Corvalin keeps the business of a shop that delivers, installs and repairs the
 appliances it sells: customer orders with their goods lines, dispatch to
 installers, completion, return visits, repair orders with their parts, a goods
 catalogue with stock, statistics, reminders and printed forms. The interface
 is Chinese. Data lives in one SQLite file, or on a PostgreSQL server shared by
 several workstations.
CONTROL
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null

desktop-file-validate "$stage/usr/share/applications/org.corvalin.Corvalin.desktop" >&2
appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/org.corvalin.Corvalin.metainfo.xml" >&2
lintian --fail-on error --info "$deb" >&2
echo "$deb"
