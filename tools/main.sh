#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs the main job: the
# calling program starts Plenix on the round pipe (figure 001000) and takes
# its hand-over.  On a display the window is the user's; with --headless, or
# without a display, the calling program works it under a virtual X server
# and leaves PXTmp.dxf, a photograph of each view and a summary of the DXF
# in build/main-job/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only what the main job runs; the tests and the bench are left to tools/test.sh.
cmake --build "$root/build" -j "$(nproc)" --target plenix_main_job

work="$root/build/main-job"
caller=("$root/build/bin/plenix-caller" --figure 001000 --name "Round pipe" --work "$work")
if [[ "${1:-}" == --headless || -z "${DISPLAY:-}" ]]; then
  rm -rf "$work"
  status=0
  # One edit of a value and one of a technology option, as a user makes them.
  xvfb-run -a -s "-screen 0 1920x1080x24" "${caller[@]}" --drive \
    --set "Length=600" --set "Bend lines=Yes" || status=$?
  echo "main job: $work/ holds PXTmp.dxf, the photographs 1-scheme.png, 2-3d.png, 2-3d-turned.png, 3-development.png, 5-handed-over.png and summary.txt"
  cat "$work/summary.txt" 2>/dev/null || echo "no hand-over arrived"
  exit "$status"
else
  exec "${caller[@]}"
fi
