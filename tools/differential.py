#!/usr/bin/env python3
"""Runs two wagoto binaries on the same scripts and reports where they behave differently.

The scripts are every script test under tests/scripts (run the way tests/run_script_test.sh runs
it) and a number of generated programs that exercise the language core. For each script the
standard output, the standard error and the exit status of both binaries are compared; every
difference is reported with the first differing lines. The exit status is 1 when anything
differs, 0 otherwise.

Both binaries run one after the other in the same scratch folder, reset before every run, so the
paths a script sees are the same for both; the folder of each binary is replaced by <program> in
what they print, since it differs by construction.

    tools/differential.py REFERENCE CANDIDATE [--seed N] [--count N] [--save DIR]
"""

import argparse
import difflib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
TIMEOUT_SECONDS = 10
DIFF_LINES = 12


# --- Running -------------------------------------------------------------------------------------


class Run:
    """What one binary did with one script: its output, errors and exit status."""

    def __init__(self, stdout, stderr, status):
        self.stdout = stdout
        self.stderr = stderr
        self.status = status


class Runner:
    """Runs scripts in a scratch folder that is emptied and filled anew before every run."""

    def __init__(self, timeout):
        self.timeout = timeout
        self.root = Path(tempfile.mkdtemp(prefix="wagoto-differential-"))
        self.work = self.root / "work"
        self.config = self.root / "config"
        self.data = self.root / "data"

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def reset(self, source_tree=None):
        for folder in (self.work, self.config, self.data):
            shutil.rmtree(folder, ignore_errors=True)
        if source_tree is not None:
            shutil.copytree(source_tree, self.work, symlinks=True)
        else:
            self.work.mkdir()
        self.config.mkdir()
        self.data.mkdir()

    def environment(self):
        env = dict(os.environ)
        # The environment every script test gets: a fixed locale, requests to end the machine's
        # operation only printed, and a settings store of its own.
        env["LC_ALL"] = "C.UTF-8"
        env["WAGOTO_DRY_SYSTEM"] = "1"
        env["XDG_CONFIG_HOME"] = str(self.config)
        env["XDG_DATA_HOME"] = str(self.data)
        return env

    def run(self, binary, cwd, script, args=(), stdin_bytes=b""):
        command = [str(binary), "--headless", script, *args]
        # The run gets a process group of its own, so a timeout ends whatever the script started
        # too and nothing is left holding the pipes open.
        try:
            process = subprocess.Popen(
                command,
                cwd=cwd,
                env=self.environment(),
                stdin=subprocess.PIPE,
                stdout=subprocess.PIPE,
                stderr=subprocess.PIPE,
                start_new_session=True,
            )
        except OSError as error:
            # A binary that is being rebuilt cannot be run for a moment: that is reported as the
            # run's status instead of ending the whole comparison.
            return Run("", "", f"not started ({error.strerror})")
        try:
            stdout, stderr = process.communicate(stdin_bytes, timeout=self.timeout)
            status = process.returncode
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            stdout, stderr = process.communicate()
            status = "timeout"
        return Run(self.clean(stdout, binary), self.clean(stderr, binary), status)

    def clean(self, data, binary):
        text = data.decode("utf-8", errors="backslashreplace")
        # The binaries live in different folders; what a script prints of that folder is not a
        # difference of behaviour.
        program = str(Path(binary).resolve().parent)
        text = text.replace(program, "<program>")
        return text.replace(str(self.root), "<scratch>")


# --- Comparing -----------------------------------------------------------------------------------


def first_difference(reference, candidate):
    """A short unified diff starting near the first line where the two texts differ."""
    diff = list(
        difflib.unified_diff(
            reference.splitlines(),
            candidate.splitlines(),
            "reference",
            "candidate",
            n=1,
            lineterm="",
        )
    )
    shown = diff[:DIFF_LINES]
    if len(diff) > DIFF_LINES:
        shown.append(f"... ({len(diff) - DIFF_LINES} more diff lines)")
    if not diff:
        # Same lines, different line endings or a missing final newline.
        shown = [f"reference {reference[-40:]!r}", f"candidate {candidate[-40:]!r}"]
    return shown


def compare(reference, candidate):
    """The differences between two runs, as report lines; empty when they behaved alike."""
    if reference.status == candidate.status == "timeout":
        # What a script printed before it was stopped depends on timing only.
        return []
    lines = []
    if reference.status != candidate.status:
        lines.append(f"  exit status: reference {reference.status}, candidate {candidate.status}")
    for stream in ("stdout", "stderr"):
        left, right = getattr(reference, stream), getattr(candidate, stream)
        if left != right:
            lines.append(f"  {stream} differs:")
            lines.extend("    " + line for line in first_difference(left, right))
    return lines


# --- The script tests ----------------------------------------------------------------------------


def script_tests(tests_root):
    """Every script test: a .wgt with its expected output beside it (the others are fixtures)."""
    return sorted(p for p in tests_root.rglob("*.wgt") if p.with_suffix(".out").exists())


def run_script_test(runner, binary, tests_root, script):
    """Runs one script test as tests/run_script_test.sh does, in a fresh copy of the tests."""
    runner.reset(tests_root)
    relative = script.relative_to(tests_root)
    base = script.with_suffix("")
    stdin_file = base.with_suffix(".in")
    args_file = base.with_suffix(".args")
    stdin_bytes = stdin_file.read_bytes() if stdin_file.exists() else b""
    args = args_file.read_text(encoding="utf-8").splitlines() if args_file.exists() else []
    return runner.run(binary, runner.work / relative.parent, script.name, args, stdin_bytes)


# --- The generated programs ----------------------------------------------------------------------

# Variables come in pairs of spellings that name the same variable: full-width and half-width.
NAMES = [("Ａ", "A"), ("Ｂ", "B"), ("Ｘ", "X"), ("ｎ", "n"), ("値", "値"), ("合計", "合計")]
ARRAYS = [("配列", "配列"), ("Ｒ", "R")]
TABLES = [("表", "表"), ("Ｔ", "T")]
DICTS = [("辞", "辞"), ("Ｄ", "D")]
KEYS = ["色", "形", "k", "ａ", "1"]
WORDS = ["abc", "あいう", "Hello", "ＡＢＣ", "ｶﾀｶﾅ", "aXbXc", "", "１２３", "x y", "ぱぴぷ"]
COMPARISONS = ["＝", "＜", "＞", "＜＝", "＞＝", "＜＞"]
FULL_DIGITS = str.maketrans("0123456789.-", "０１２３４５６７８９．－")


class Generator:
    """Writes one random program: mostly valid, sometimes with an error the runtime must report.

    Loops run at most a few times and procedures never call procedures, so every program ends
    quickly. Nothing reads the clock, random numbers or the file system."""

    def __init__(self, rng):
        self.rng = rng
        self.lines = []
        self.depth = 0
        self.loop_variables = ["Ｉ", "Ｊ"]
        self.procedures = []

    # Pieces of expressions.

    def name(self, pairs=NAMES):
        return self.rng.choice(self.rng.choice(pairs))

    def number(self):
        r = self.rng.random()
        if r < 0.6:
            text = str(self.rng.randint(0, 20))
        elif r < 0.8:
            text = str(self.rng.randint(-50, 200))
        else:
            text = f"{self.rng.randint(-9, 9)}.{self.rng.choice([5, 25, 125, 4999])}"
        if self.rng.random() < 0.35:
            text = text.translate(FULL_DIGITS)
        return text

    def separator(self):
        return self.rng.choice([",", "、"])

    def text(self):
        word = self.rng.choice(WORDS)
        if self.rng.random() < 0.25:
            # A variable embedded in the text.
            at = self.rng.randint(0, len(word))
            word = word[:at] + "［" + self.name() + "］" + word[at:]
        return "「" + word + "」"

    def call(self, depth):
        s = self.separator()
        t = lambda: self.text() if self.rng.random() < 0.7 else self.expression(depth + 1)
        n = lambda: self.number() if self.rng.random() < 0.7 else self.name()
        forms = [
            lambda: f"文字数（{t()}）",
            lambda: f"左（{t()}{s}{n()}）",
            lambda: f"右（{t()}{s}{n()}）",
            lambda: f"真ん中（{t()}{s}{n()}{s}{n()}）",
            lambda: f"探せ（1{s}{t()}{s}「{self.rng.choice('abXあい')}」）",
            lambda: f"置き換え（{t()}{s}「X」{s}「-」）",
            lambda: f"大文字（{t()}）",
            lambda: f"小文字（{t()}）",
            lambda: f"全角（{t()}）",
            lambda: f"半角（{t()}）",
            lambda: f"繰り返せ（{self.rng.randint(0, 3)}{s}{t()}）",
            lambda: f"四捨五入（{n()}{s}{self.rng.randint(0, 2)}）",
            lambda: f"切り捨て（{n()}{s}{self.rng.randint(0, 2)}）",
            lambda: f"絶対値（{n()}）",
            lambda: f"判別（{self.condition()}{s}{t()}{s}{t()}）",
            lambda: f"日付計算（「{self.rng.choice(['日', '月', '年'])}」{s}{self.rng.randint(-40, 40)}"
            f"{s}「2005/0{self.rng.randint(1, 9)}/{self.rng.randint(10, 31)}」）",
            lambda: f"日付差（「日」{s}「2005/04/11」{s}「200{self.rng.randint(4, 6)}/0{self.rng.randint(1, 9)}/15」）",
            lambda: f"曜日（「2005/04/{self.rng.randint(10, 28)}」）",
            lambda: f"{self.name(ARRAYS)}（{self.rng.randint(0, 4)}）",
            lambda: f"{self.name(TABLES)}（{self.rng.randint(0, 3)}{s}{self.rng.randint(0, 3)}）",
            lambda: f"{self.name(DICTS)}（「{self.rng.choice(KEYS)}」）",
            lambda: f"辞書（{self.name(DICTS)}{s}「{self.rng.choice(KEYS)}」）",
        ]
        if self.procedures:
            name, count = self.rng.choice(self.procedures)
            args = s.join(self.simple() for _ in range(count))
            forms.append(lambda: f"{name}（{args}）" if count else name)
        return self.rng.choice(forms)()

    def simple(self):
        r = self.rng.random()
        if r < 0.4:
            return self.number()
        if r < 0.7:
            return self.name()
        return self.text()

    def expression(self, depth=0):
        r = self.rng.random()
        if depth >= 2 or r < 0.35:
            return self.simple()
        if r < 0.65:
            return self.call(depth)
        op = self.rng.choice(["＋", "－", "＊", "／", "＆", "＆", "+", "-"])
        left, right = self.expression(depth + 1), self.expression(depth + 1)
        if self.rng.random() < 0.2:
            return f"（{left}{op}{right}）"
        return f"{left}{op}{right}"

    def condition(self):
        return f"{self.simple()}{self.rng.choice(COMPARISONS)}{self.simple()}"

    # Statements.

    def emit(self, line):
        self.lines.append("  " * self.depth + line)

    def statement(self, budget):
        kinds = ["assign"] * 5 + ["show"] * 4 + ["element"] * 2 + ["entry"] * 2
        if budget > 2 and self.depth < 2:
            kinds += ["if", "loop", "range", "branch"]
        kinds += ["single_if"]
        if self.rng.random() < 0.3:
            kinds.append("error")
        if self.procedures:
            kinds += ["procedure"] * 2
        kind = self.rng.choice(kinds)
        getattr(self, "statement_" + kind)(budget)

    def statement_assign(self, budget):
        spelling = self.rng.choice(["は、", "＝"])
        self.emit(f"{self.name()}{spelling}{self.expression()}")

    def statement_show(self, budget):
        self.emit(f"{self.expression()}を表示")

    def statement_element(self, budget):
        s = self.separator()
        if self.rng.random() < 0.5:
            target = f"{self.name(ARRAYS)}（{self.rng.choice(['0', '1', '２', '3', 'Ｉ'])}）"
        else:
            target = f"{self.name(TABLES)}（{self.rng.randint(0, 3)}{s}{self.rng.randint(0, 3)}）"
        self.emit(f"{target}{self.rng.choice(['は、', '＝'])}{self.expression(1)}")
        if self.rng.random() < 0.4:
            self.emit(f"{self.name(self.rng.choice([ARRAYS, TABLES]))}を表示")

    def statement_entry(self, budget):
        key = self.rng.choice(KEYS)
        self.emit(f"{self.name(DICTS)}（「{key}」）は、{self.expression(1)}")
        if self.rng.random() < 0.3:
            self.emit(f"{self.name(DICTS)}を表示")

    def block(self, budget):
        self.depth += 1
        for _ in range(self.rng.randint(1, max(1, min(3, budget - 1)))):
            self.statement(budget // 2)
        self.depth -= 1

    def statement_if(self, budget):
        self.emit(f"もし{self.rng.choice(['、', ' '])}{self.condition()} なら")
        self.block(budget)
        if self.rng.random() < 0.2:
            self.emit("  繰り返しを抜ける" if self.depth and self.rng.random() < 0.5 else "  もしから抜ける")
        self.emit("もし終わり")

    def statement_single_if(self, budget):
        self.emit(f"もし {self.condition()} なら {self.expression(1)}を表示")

    def statement_loop(self, budget):
        count = self.rng.choice(["0", "1", "2", "３", "-1", str(self.rng.randint(1, 4))])
        self.emit(f"{count}回繰り返す")
        self.block(budget)
        if self.rng.random() < 0.2:
            self.emit(f"  もし {self.condition()} なら 繰り返しを抜ける")
        self.emit("繰り返し終わり")

    def statement_range(self, budget):
        variable = self.loop_variables[min(self.depth, 1)]
        start = self.rng.randint(-1, 2)
        end = start + self.rng.randint(-1, 3)
        first, last = str(start), str(end)
        if self.rng.random() < 0.3:
            first, last = first.translate(FULL_DIGITS), last.translate(FULL_DIGITS)
        self.emit(f"{variable}に{first}から{last}まで繰り返す")
        self.depth += 1
        self.emit(f"{variable}を表示")
        self.depth -= 1
        self.block(budget)
        self.emit("繰り返し終わり")

    def statement_branch(self, budget):
        self.emit(f"{self.simple()}について分岐")
        self.depth += 1
        for _ in range(self.rng.randint(1, 2)):
            self.emit(f"{self.simple()}の場合")
            self.block(budget)
        if self.rng.random() < 0.7:
            self.emit("他の場合")
            self.block(budget)
        self.depth -= 1
        self.emit("分岐終わり")

    def statement_procedure(self, budget):
        name, count = self.rng.choice(self.procedures)
        s = self.separator()
        args = [self.simple() for _ in range(count)]
        if self.rng.random() < 0.5 or not count:
            self.emit(f"{s.join(args)}を{name}" if count else name)
        else:
            self.emit(f"{name}（{s.join(args)}）を表示")

    def statement_error(self, budget):
        s = self.separator()
        self.emit(
            self.rng.choice(
                [
                    f"ない関数（1{s}2）を表示",
                    f"{self.expression(1)}／0を表示",
                    f"{self.name()}は、{self.number()}／０",
                    f"{self.name(ARRAYS)}（-1）を表示",
                    f"{self.name(ARRAYS)}（-1）は、1",
                    f"{self.name(TABLES)}（-1{s}2）を表示",
                    f"左（「abc」{s}1E20）を表示",
                    f"「閉じない を表示",
                    "わからない命令",
                ]
            )
        )

    def program(self):
        parameters = ["ａ", "ｂ", "c"]
        for index in range(self.rng.randint(0, 2)):
            self.procedures.append((["足し算", "包む", "手順Ｐ"][index], self.rng.randint(0, 2)))
        # Most reads should find their array, table or dictionary: each gets one element first.
        for pairs in (ARRAYS, TABLES, DICTS):
            for pair in pairs:
                index = {id(ARRAYS): "1", id(TABLES): "1,1", id(DICTS): "「色」"}[id(pairs)]
                self.emit(f"{self.rng.choice(pair)}（{index}）は、{self.simple()}")
        for _ in range(self.rng.randint(5, 14)):
            self.statement(8)
        if self.rng.random() < 0.05:
            # A block without its end, which the runtime reports before running anything.
            self.emit("もし 1＝1 なら")
        self.emit("終了")
        for name, count in self.procedures:
            params = "、".join(parameters[:count])
            self.emit(f"手順は　{name}（{params}）" if count else f"手順は　{name}")
            # Procedures are called inside loops: their own loops count with other variables.
            saved, self.procedures = self.procedures, []
            self.loop_variables = ["Ｋ", "Ｌ"]
            self.depth += 1
            for _ in range(self.rng.randint(1, 3)):
                self.statement(3)
            self.depth -= 1
            self.procedures = saved
            result = "＆".join(parameters[:count]) or "「結果」"
            self.emit(f"{result}で抜ける")
            self.emit("終わり")
        return "\n".join(self.lines) + "\n"


def generated_program(seed, index):
    # Each program has a random source of its own, so one program does not change when the count
    # of the others does.
    return Generator(random.Random(f"{seed}:{index}")).program()


# --- Main ----------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("reference", type=Path, help="the wagoto binary to compare against")
    parser.add_argument("candidate", type=Path, help="the wagoto binary under test")
    parser.add_argument("--seed", type=int, default=1, help="seed of the generated programs")
    parser.add_argument("--count", type=int, default=300, help="how many programs to generate")
    parser.add_argument("--tests", type=Path, default=REPO / "tests" / "scripts")
    parser.add_argument("--no-tests", action="store_true", help="skip the script tests")
    parser.add_argument("--timeout", type=float, default=TIMEOUT_SECONDS, help="seconds per run")
    parser.add_argument("--save", type=Path, help="write the generated programs to this folder")
    options = parser.parse_args()

    binaries = [options.reference.resolve(), options.candidate.resolve()]
    for binary in binaries:
        if not os.access(binary, os.X_OK):
            parser.error(f"{binary} is not an executable")
    tests_root = options.tests.resolve()
    if options.save:
        options.save.mkdir(parents=True, exist_ok=True)

    runner = Runner(options.timeout)
    differing = 0
    compared = 0

    def report(label, runs):
        nonlocal differing, compared
        compared += 1
        lines = compare(*runs)
        if lines:
            differing += 1
            print(f"DIFFERENT {label}")
            print("\n".join(lines), flush=True)

    try:
        if not options.no_tests:
            for script in script_tests(tests_root):
                label = f"tests/scripts/{script.relative_to(tests_root)}"
                report(label, [run_script_test(runner, b, tests_root, script) for b in binaries])
        for index in range(options.count):
            name = f"generated_{options.seed}_{index:04d}.wgt"
            program = generated_program(options.seed, index)
            if options.save:
                (options.save / name).write_text(program, encoding="utf-8")
            runs = []
            for binary in binaries:
                runner.reset()
                (runner.work / name).write_text(program, encoding="utf-8")
                runs.append(runner.run(binary, runner.work, name))
            report(f"{name} (--seed {options.seed}, program {index})", runs)
    finally:
        runner.close()

    print(f"{compared} scripts compared, {differing} with differences")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
