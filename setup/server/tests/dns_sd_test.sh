#!/usr/bin/env bash
# Runs the DNS-SD cases of a test program in a network and mount namespace
# of their own: a veth pair as the only network, a private /run with a
# private system D-Bus and Avahi daemon, and a private /etc/avahi/services
# where the cases put their announcements.  Nothing outside the namespaces
# changes, and everything started here ends with them.
#   dns_sd_test.sh TEST_PROGRAM
set -euo pipefail
program="$1"
for tool in unshare ip dbus-daemon avahi-daemon; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/install-deps.sh" >&2; exit 1; }
done
exec unshare --net --mount --fork bash -s "$program" <<'INNER'
set -euo pipefail
program="$1"
mount --make-rprivate /
work="$(mktemp -d /tmp/taldrin-dnssd-XXXXXX)"
cleanup() {
  avahi-daemon -k 2>/dev/null || true
  [[ -f "$work/dbus.pid" ]] && kill "$(cat "$work/dbus.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mount -t tmpfs tmpfs /run
mkdir -p /run/dbus /run/avahi-daemon "$work/services"
mount --bind "$work/services" /etc/avahi/services
ip link set lo up
ip link add taldrin0 type veth peer name taldrin1
ip link set taldrin1 up
ip link set taldrin0 multicast on up
cat >"$work/dbus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
cat >"$work/avahi.conf" <<CONF
[server]
use-ipv4=no
use-ipv6=yes
allow-interfaces=taldrin0
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
dbus-daemon --config-file="$work/dbus.conf" --fork --print-pid >"$work/dbus.pid"
avahi-daemon -f "$work/avahi.conf" --no-drop-root --no-chroot --no-rlimits --no-proc-title -D
for _ in $(seq 100); do avahi-daemon -c 2>/dev/null && break; sleep 0.1; done
TALDRIN_TEST_AVAHI_SERVICES=/etc/avahi/services "$program" --gtest_filter='DnsSdTest.*'
INNER
