#!/usr/bin/env bash
# Installs the Debian package that scripts/package-linux.sh made (dist/
# korvane-tools_*.deb) with dpkg -i, as root or through sudo, and runs two of
# its programs from PATH as a user would: palgen (its usage) and
# kv_wexel settings (on a settings folder of its own). Removes the package
# again afterwards when it was not installed before. With --root DIR it
# installs into DIR instead of the system (its own dpkg database, the
# dependencies taken as present), for a machine that must stay as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

root=""
if [ "${1:-}" = "--root" ]; then
  root="$(realpath -m "$2")"
fi
shopt -s nullglob
debs=(dist/korvane-tools_*.deb)
if ((${#debs[@]} != 1)); then
  echo "check-linux-package: expected one dist/korvane-tools_*.deb, found ${#debs[@]}; run scripts/package-linux.sh" >&2
  exit 1
fi
deb="$(realpath "${debs[0]}")"
package="$(dpkg-deb --field "$deb" Package)"

work="$(mktemp -d "${TMPDIR:-/tmp}/kv-package.XXXXXX")"
sudo=""
if [ "$(id -u)" -ne 0 ] && [ -z "$root" ]; then
  sudo=sudo
fi
installed_before=false
if [ -z "$root" ] && dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
  installed_before=true
fi
finish() {
  if [ -z "$root" ] && ! $installed_before; then
    $sudo dpkg -r "$package" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap finish EXIT

if [ -n "$root" ]; then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
  # Its dpkg database knows no other package: the dependencies are taken as
  # present (they are the system's), and dpkg's complaints are shown only
  # when the installation fails.
  dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; exit 1; }
  export PATH="$root/usr/bin:$PATH"
else
  $sudo dpkg -i "$deb" >/dev/null
fi
echo "Installed $(basename "$deb")${root:+ into $root}"

status=0
palgen_status=0
(cd "$work" && palgen >"$work/palgen.out" 2>&1) || palgen_status=$?
if [ "$(command -v palgen)" = "${root}/usr/bin/palgen" ] && grep -q '^usage: palgen' "$work/palgen.out"; then
  echo "ok      palgen from PATH ($(command -v palgen)) prints its usage (status $palgen_status)"
else
  echo "FAILED  palgen from PATH:"
  sed 's/^/        /' "$work/palgen.out"
  status=1
fi
if (cd "$work" && XDG_CONFIG_HOME="$work/config" kv_wexel settings >"$work/settings.out" 2>&1) &&
   [ "$(command -v kv_wexel)" = "${root}/usr/bin/kv_wexel" ]; then
  echo "ok      kv_wexel settings from PATH prints $(wc -l <"$work/settings.out") settings"
else
  echo "FAILED  kv_wexel settings from PATH:"
  sed 's/^/        /' "$work/settings.out"
  status=1
fi
for page in palgen kv_wexel kvbat; do
  if [ ! -f "${root}/usr/share/man/man1/$page.1" ]; then
    echo "FAILED  no manual page $page.1"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "check-linux-package: the package works from PATH"
exit "$status"
