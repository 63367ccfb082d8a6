#!/usr/bin/env python3
"""Soak test: N seeded autoplay levels of the ASan build, checked after every level.

    python3 scripts/soak.py [--levels N] [--seed S] [--binary build-test/app/tendrils]

After every level line it checks that the money is never negative, that the level number only moves on after a
win (a lost level is played again), and it samples the process's peak memory (VmHWM); at the end the peak of the
last tenth of the run may not exceed the peak after the first tenth by more than --growth-mb. Exit 0 when all
held, 1 otherwise. Build the binary first with scripts/test.sh or the sanitizer build of the README.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

LEVEL = re.compile(r"^level (\d+): kills (\d+), weapons (\d+), result (won|lost), reward (-?\d+), money (-?\d+)")


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--levels", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", default="build-test/app/tendrils")
    parser.add_argument("--growth-mb", type=float, default=64.0,
                        help="allowed growth of the peak memory between the first and the last tenth")
    args = parser.parse_args()

    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    # A small quarantine keeps ASan's own memory from looking like growth.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:quarantine_size_mb=16")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    problems = []
    with tempfile.TemporaryDirectory(prefix="tendrils-soak-") as data:
        command = [args.binary, "--headless", "--autoplay", "--levels", str(args.levels), "--seed", str(args.seed),
                   "--data-dir", data, "--quiet"]
        process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True, env=env)
        expected_level = None
        peaks = []
        levels = wins = 0
        for line in process.stdout:
            match = LEVEL.match(line)
            if not match:
                continue
            level, _kills, _weapons, result, _reward, money = match.groups()
            level, money, won = int(level), int(money), result == "won"
            levels += 1
            wins += won
            peaks.append(peak_kib(process.pid))
            if money < 0:
                problems.append(f"level line {levels}: money {money} is negative")
            if expected_level is not None and level != expected_level:
                problems.append(f"level line {levels}: level {level}, expected {expected_level}")
            expected_level = level + 1 if won else level
            if levels % 10 == 0:
                print(f"soak: {levels} levels ({wins} won), level {level}, money {money}, "
                      f"peak {peaks[-1] / 1024:.0f} MiB", flush=True)
        status = process.wait()
    if status != 0:
        problems.append(f"the game exited with {status}")
    if levels != args.levels:
        problems.append(f"{levels} of {args.levels} levels were played")
    if len(peaks) >= 10:
        tenth = len(peaks) // 10
        early, late = peaks[tenth - 1], max(peaks[-tenth:])
        growth = (late - early) / 1024
        print(f"soak: peak memory {early / 1024:.0f} MiB after {tenth} levels, {late / 1024:.0f} MiB at the end "
              f"(+{growth:.0f} MiB)")
        if growth > args.growth_mb:
            problems.append(f"peak memory grew by {growth:.0f} MiB (allowed {args.growth_mb:.0f})")
    for problem in problems:
        print("soak: " + problem, file=sys.stderr)
    print(f"soak: {levels} levels, {wins} won: " + ("ok" if not problems else f"{len(problems)} problem(s)"))
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
