#!/usr/bin/env bash
# Programs a script starts get the stack limit the runtime was started with, not the larger one
# the runtime gives itself for deep nesting: the C library would set that much aside for each of
# their threads.
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
printf '%s\n' "「sh -c 'ulimit -s > limit.txt'」を起動して待" > limit.wgt
for limit in 8192 4096; do
  rm -f limit.txt
  (ulimit -Ss "$limit" && "$wagoto" --headless limit.wgt < /dev/null > run.log 2>&1)
  actual=$(cat limit.txt 2>/dev/null)
  if [ "$actual" != "$limit" ]; then
    echo "FAIL stack limit $limit: the started program saw '$actual'"
    cat run.log
    failures=$((failures + 1))
  else
    echo "ok   stack limit $limit"
  fi
done
[ $failures -eq 0 ]
