#!/bin/bash
# Set up (see setup.sh) and start the main program from the program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec "${LORVAN_BUILD_DIR:-build}/program/Lorvan20"
