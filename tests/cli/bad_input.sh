#!/usr/bin/env bash
# Hostile scripts: each must prepare and run to its end without a crash or a hang.
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
failures=0

# Deterministic pseudo-random bytes (no dependence on the machine's generator).
random_bytes() {
  awk -v n="$1" -v seed="$2" 'BEGIN { x = seed; for (i = 0; i < n; i++) { x = (x * 1103515245 + 12345) % 2147483648; printf "%c", int(x / 65536) % 256 } }' LC_ALL=C
}

make_case() {
  case $1 in
    empty) : ;;
    random) random_bytes 200000 7 ;;
    random_lines) random_bytes 50000 11 | tr '\000' '\n' ;;
    invalid_sjis) printf '\x81\x75\x81\x76\x82\xf0\x95\x5c\x8e\xa6\n\x81\n\xfd\xfe\xff\x80\xa0\x82' ;;
    long_open) head -c 3000000 /dev/zero | tr '\0' '(' ; printf '\n' ;;
    long_fullwidth) for i in $(seq 1 20000); do printf '（（「をを」）'; done; printf 'を表示\n' ;;
    nested_parens) for i in $(seq 1 20000); do printf '（'; done; printf '1'; for i in $(seq 1 20000); do printf '）'; done; printf 'を表示\n' ;;
    nested_blocks) for i in $(seq 1 50000); do printf 'もし、1＝1なら\n'; done ;;
    block_ends) for i in $(seq 1 50000); do printf 'もし終わり\n'; done ;;
    long_chain) for i in $(seq 1 20000); do printf 'ふが。'; done; printf '終了\n' ;;
    long_concat) printf '「'; for i in $(seq 1 20000); do printf 'あ」＆「'; done; printf 'い」を表示\n' ;;
    continuation_at_end) for i in $(seq 1 50000); do printf 'あ、\n'; done ;;
    particle_marks) printf '\x03を\x03\x03表示\x03\n「\x03」を表示\n' ;;
    nul_bytes) printf '「a\0b」を表示\n\0\0\0\n' ;;
    many_particles) for i in $(seq 1 30000); do printf 'をへにで'; done; printf '\n' ;;
    deep_embedding) printf '「'; for i in $(seq 1 20000); do printf '［'; done; printf 'x'; for i in $(seq 1 20000); do printf '］'; done; printf '」を表示\n' ;;
    recursion) printf 'あ\n手順は　あ\nあ\n終わり\n' ;;
    mutual_recursion) printf 'あ\n手順は　あ\nい\n終わり\n手順は　い\n「（」＆あ＆「）」を表示\n終わり\n' ;;
  esac
}

for name in empty random random_lines invalid_sjis long_open long_fullwidth nested_parens \
            nested_blocks block_ends long_chain long_concat continuation_at_end particle_marks \
            nul_bytes many_particles deep_embedding recursion mutual_recursion; do
  make_case "$name" > "$name.wgt"
  timeout 60 "$wagoto" --headless "$name.wgt" < /dev/null > "$name.log" 2>&1
  status=$?
  # 0: the run ended; 1: stopped by Cancel; 3: it ran to its end after showing error boxes.
  if [ $status -ne 0 ] && [ $status -ne 1 ] && [ $status -ne 3 ]; then
    echo "FAIL $name: exit status $status"
    tail -c 300 "$name.log"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done
[ $failures -eq 0 ]
