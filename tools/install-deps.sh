#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need,
# when any of them is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins qt6-translations-l10n
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libsqlite3-dev sqlite3 libexpat1-dev libpq-dev unixodbc unixodbc-dev odbc-mdbtools libsqliteodbc file
  xvfb xauth x11-utils xdotool openbox fonts-liberation fonts-wqy-microhei locales desktop-file-utils
  python3 python3-ezdxf librecad poppler-utils valgrind
  postgresql-15 postgresql-client-15 postgresql-common libexpat1-dev
  samba samba-common-bin strace avahi-daemon libavahi-client-dev dbus-daemon iproute2 util-linux systemd
)
# libFuzzer for the fuzz targets, where clang is installed (the runtime of
# the default clang).
command -v clang >/dev/null && packages+=(libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The German locale, for the tests that check locale-independent numbers.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
