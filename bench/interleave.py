#!/usr/bin/python3
"""Whole-process timing of several commands taking turns run by run, so that on a shared machine
every command sees the same load: each round runs every command once, starting one further along
the list each round. Prints a Markdown table of medians, fastest runs and the ratio of each median
to the first command's.

    bench/interleave.py ROUNDS WARMUP NAME COMMAND [NAME COMMAND ...]

A COMMAND is split on spaces (no shell); its output is discarded, a failure stops the script.
"""
import statistics
import subprocess
import sys
import time


def run(command):
    start = time.perf_counter_ns()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = (time.perf_counter_ns() - start) / 1e6
    if done.returncode != 0:
        sys.exit("interleave.py: failed (%d): %s" % (done.returncode, " ".join(command)))
    return elapsed


def main(args):
    if len(args) < 4 or len(args) % 2 != 0:
        sys.exit(__doc__)
    rounds, warmup = int(args[0]), int(args[1])
    names = args[2::2]
    commands = [command.split() for command in args[3::2]]
    for _ in range(warmup):
        for command in commands:
            run(command)
    times = [[] for _ in commands]
    for r in range(rounds):
        for k in range(len(commands)):
            i = (r + k) % len(commands)
            times[i].append(run(commands[i]))
    first = statistics.median(times[0])
    print("| command | median ms | fastest ms | slowest ms | median / first |")
    print("|---|---|---|---|---|")
    for name, samples in zip(names, times):
        median = statistics.median(samples)
        print("| %s | %.1f | %.1f | %.1f | %.2f |" % (name, median, min(samples), max(samples), median / first))


if __name__ == "__main__":
    main(sys.argv[1:])
