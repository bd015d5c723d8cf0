#!/bin/bash
# Installs the Debian 12 packages that building, running and testing need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config git clang-format ccache
  # clang's libFuzzer for scripts/fuzz.sh
  clang
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-svg-dev qt6-multimedia-dev
  qt6-l10n-tools qt6-translations-l10n libgl-dev
  # database
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils
  # libraries
  libgsf-1-dev libical-dev libcurl4-openssl-dev libgtest-dev
  # barcodes and QR codes on labels and in printed lists
  libzint-dev
  # independent readers and peers used by the tests, and a display for tray tests
  iproute2 file python3 python3-xlrd python3-aiosmtpd python3-icalendar python3-vobject poppler-utils xvfb xauth
  fonts-dejavu-core trayer
  # barcode reader, a notification service and a private D-Bus session for the companion's tests
  zbar-tools dmtx-utils dunst dbus-daemon
  # the X window list (xwininfo) and GLib's desktop-entry launcher (gio) that the tray tests read back with
  x11-utils libglib2.0-bin
  # the pointer, moved and pressed through the X server, for the tray tests that drag and click
  xdotool
  # sound of the tray companion's reminders (Qt Multimedia's GStreamer back end)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libreoffice-calc-nogui
  # Arial-metric fonts, so that printed layouts measure as they were designed
  fonts-liberation2
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  # The Firebird server package would start a system-wide service; our programs run their own.
  policy=/usr/sbin/policy-rc.d
  created_policy=0
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' > "$policy"; chmod +x "$policy"; created_policy=1
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
  if ((created_policy)); then rm -f "$policy"; fi
fi
