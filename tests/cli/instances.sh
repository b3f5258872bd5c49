#!/usr/bin/env bash
# 起動中: a run sees another process of the same program. (Only the positive case is checked:
# other tests may run the same binary at the same time.)
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
other=
at_exit '[ -n "$other" ] && kill "$other" 2>/dev/null'

printf '待て　20\n' > sleeper.wgt
printf '起動中を表示\n' > probe.wgt
"$wagoto" --headless sleeper.wgt > /dev/null 2>&1 &
other=$!
sleep 0.3
seen=$("$wagoto" --headless probe.wgt 2>&1)
if [ "$seen" != 1 ]; then
  echo "FAIL another instance runs, but 起動中 gave '$seen'"
  exit 1
fi
echo "ok   another instance is seen"
