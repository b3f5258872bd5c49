#!/usr/bin/env bash
# Scripts that nest, recurse or grow without measure: each must end on its own, within its time
# and output bounds, with the message that says what went wrong, never with a crash or a flood.
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder

# N copies of a line.
lines() { yes "$2" | head -n "$1"; }

# A block nested N deep around one statement: the opening line, the statement, the closing line.
nested() { lines "$1" "$2"; printf '%s\n' "$3"; lines "$1" "$4"; printf '「after」を表示\n'; }

# A procedure that calls itself up to LIMIT with its call inside K nested loops.
recursion_in_loops() {
  printf '1を下る\n「done」を表示\n手順は　下る（Ｎ）\n'
  lines "$1" '1回繰り返す'
  printf 'もし Ｎ＜%s なら （Ｎ＋1）を下る\n' "$2"
  lines "$1" '繰り返し終わり'
  printf '終わり\n'
}

# A value nested in N pairs of brackets.
brackets() {
  printf 'Ａ＝'
  for ((i = 0; i < $1; i++)); do printf '（'; done
  printf '1'
  for ((i = 0; i < $1; i++)); do printf '）'; done
  printf '\n「A=［Ａ］」を表示\n'
}

make_case() {
  case $1 in
    # Deep but within the stack: the body runs and the statements after the blocks too.
    loops_20000) nested 20000 '1回繰り返す' '「x」を表示' '繰り返し終わり' ;;
    ifs_60000) nested 60000 'もし 1＝1 なら' '「x」を表示' 'もし終わり' ;;
    branches_20000) nested 20000 '1について分岐' '「x」を表示' '分岐終わり' | sed '/について分岐/a 1の場合' ;;
    # The same nesting against a stack of 16 MiB: stopped with the message instead of a crash.
    small_stack_loops) nested 100000 '1回繰り返す' '「x」を表示' '繰り返し終わり' ;;
    small_stack_ifs) nested 100000 'もし 1＝1 なら' '「x」を表示' 'もし終わり' ;;
    small_stack_branches) nested 100000 '1について分岐' '「x」を表示' '分岐終わり' | sed '/について分岐/a 1の場合' ;;
    # The script's error procedure still runs when the nesting has used up the stack.
    small_stack_error_procedure)
      printf 'エラーは、エラー処理\n'
      nested 100000 '1回繰り返す' '「x」を表示' '繰り返し終わり'
      printf '手順は　エラー処理\n「handler」を表示\n終わり\n' ;;
    # 2,000 nested calls are allowed, also with bodies several blocks deep; more are refused.
    recursion_1999) recursion_in_loops 4 1999 ;;
    recursion_deep_bodies) recursion_in_loops 40 1999 ;;
    recursion_endless) recursion_in_loops 4 100000 ;;
    # A procedure used as a value recurses under the same limit, once or twice per level.
    value_recursion) printf 'Ｃ＝0\n処理\n「calls=［Ｃ］」を表示\n手順は　処理\nＣ＝Ｃ＋1\nＢは　処理\n終わり\n' ;;
    value_recursion_twice) printf 'Ｃ＝0\n処理\n「calls=［Ｃ］」を表示\n手順は　処理\nＣ＝Ｃ＋1\nＢは　処理＋処理\n終わり\n' ;;
    function_recursion) printf 'Ｃ＝f（1）\n「C=［Ｃ］」を表示\n手順は　f（x）\nもし x＞5000 なら 「ok」で抜ける\nf（x＋1）で抜ける\n終わり\n' ;;
    # Brackets nest as far as an expression may, and no further.
    brackets_300) brackets 300 ;;
    brackets_500) brackets 500 ;;
    # Blocks left open report once, however many there are.
    unclosed_ifs_20) lines 20 'もし 1＝1 なら' ;;
    unclosed_ifs_500) lines 500 'もし 1＝1 なら' ;;
    unclosed_branches_20) lines 20 '1について分岐' | sed '/について分岐/a 1の場合' ;;
    # Jumps back in front of running blocks, 100,000 times on a small stack: each jump leaves
    # the blocks it was in, so the stack stays as it is and the run ends where the script says.
    jump_back_over_loop)
      printf 'Ｎ＝0\n＊最初：\nＮ＝Ｎ＋1\nもし Ｎ＞100000 なら ＊最後へ飛べ\n3回繰り返す\n'
      printf '＊最初へ飛べ\n繰り返し終わり\n＊最後：\n「jumps=［Ｎ］」を表示\n' ;;
    jump_back_over_blocks)
      printf 'Ｎ＝0\n＊最初：\nＮ＝Ｎ＋1\nもし Ｎ＞100000 なら ＊最後へ飛べ\n3回繰り返す\n'
      printf 'もし 1＝1 なら\n1について分岐\n1の場合\n永遠に繰り返す\n＊最初へ飛べ\n'
      printf '繰り返し終わり\n分岐終わり\nもし終わり\n繰り返し終わり\n＊最後：\n「jumps=［Ｎ］」を表示\n' ;;
    jump_back_in_procedure)
      printf '処理\n「done=［Ｎ］」を表示\n手順は　処理\nＮ＝0\n＊上：\nＮ＝Ｎ＋1\n'
      printf 'もし Ｎ＞100000 なら 抜ける\n2回繰り返す\n＊上へ飛べ\n繰り返し終わり\n終わり\n' ;;
    # Long expressions are prepared in one pass.
    long_sum) printf 'Ａ＝1'; lines 200000 '＋1' | tr -d '\n'; printf '\nＡを表示\n' ;;
    long_signs) printf 'Ａ＝'; lines 200000 '－' | tr -d '\n'; printf '1\nＡを表示\n' ;;
    # Indexes far beyond any text: the index messages, no conversion overflow.
    huge_indexes) printf 'Ａ＝「a,b」\nＡ（1E+40）＝1\nＡ（-1E+40）＝1\n「［Ａ（1E+40）］.」を表示\nＡを表示\n' ;;
  esac
}

# name | stack limit in KiB for the run ("-" leaves it) | expected exit status | text the output
# must hold | text it must not hold ("-" for none) | most lines of output
cases=(
  "loops_20000|-|0|after|入れ子が深すぎ|3"
  "ifs_60000|-|0|after|入れ子が深すぎ|3"
  "branches_20000|-|0|after|入れ子が深すぎ|3"
  "small_stack_loops|16384|3|処理の入れ子が深すぎます。|after|4"
  "small_stack_ifs|16384|3|処理の入れ子が深すぎます。|after|4"
  "small_stack_branches|16384|3|処理の入れ子が深すぎます。|after|4"
  "small_stack_error_procedure|16384|0|handler|after|1"
  "recursion_1999|-|0|done|深すぎ|2"
  "recursion_deep_bodies|-|0|done|深すぎ|2"
  "recursion_endless|-|3|手順の呼び出しが深すぎます（2000段）|done|4"
  "value_recursion|-|3|手順の呼び出しが深すぎます（2000段）|calls=|4"
  "value_recursion_twice|-|3|手順の呼び出しが深すぎます（2000段）|calls=|4"
  "function_recursion|-|3|手順の呼び出しが深すぎます（2000段）|C=|4"
  "brackets_300|-|0|A=1|深すぎ|2"
  "brackets_500|-|3|式の入れ子が深すぎます（400段）|A=|4"
  "unclosed_ifs_20|-|3|「もし終わり」がありません。|-|3"
  "unclosed_ifs_500|-|3|「もし終わり」がありません。|-|3"
  "unclosed_branches_20|-|3|分岐終わり|-|3"
  "jump_back_over_loop|16384|0|jumps=100001|入れ子が深すぎ|1"
  "jump_back_over_blocks|16384|0|jumps=100001|入れ子が深すぎ|1"
  "jump_back_in_procedure|16384|0|done=100001|入れ子が深すぎ|1"
  "long_sum|-|0|200001|-|2"
  "long_signs|-|0|-1|-|2"
  "huge_indexes|-|3|エラー番号31|-|9"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name stack status wanted unwanted most <<< "$row"
  make_case "$name" > "$name.wgt"
  (
    [ "$stack" != - ] && ulimit -Ss "$stack" && ulimit -Hs "$stack"
    timeout 60 "$wagoto" --headless "$name.wgt" < /dev/null 2>&1 | head -c 20000 > "$name.log"
    exit "${PIPESTATUS[0]}"
  )
  actual=$?
  problem=
  if [ "$actual" != "$status" ]; then
    problem="exit status $actual, expected $status"
  elif ! grep -qF -- "$wanted" "$name.log"; then
    problem="no \"$wanted\" in the output"
  elif [ "$unwanted" != - ] && grep -qF -- "$unwanted" "$name.log"; then
    problem="\"$unwanted\" in the output"
  elif [ "$(wc -l < "$name.log")" -gt "$most" ]; then
    problem="$(wc -l < "$name.log") lines of output, at most $most expected"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem"
    head -c 600 "$name.log"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done

# A message 24 or 42 shown once: the count of the message itself, not only a bound on the output.
for name in unclosed_ifs_20 unclosed_ifs_500 unclosed_branches_20; do
  count=$(grep -c 'もし終わり\|分岐終わり' "$name.log")
  if [ "$count" != 1 ]; then
    echo "FAIL $name: the missing end reported $count times"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ]
