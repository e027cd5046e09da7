#!/usr/bin/env python3
"""Throughput and memory of the command-line tool against cat and grep.

Builds two inputs from the PureBasic corpus, each the corpus 25 times over:
  (a) one main file of about 250 MB,
  (b) a tree of about 5,000 files, all included from one main file,
then times, on the same bytes and in one run, the tool (writing a declare
file), `cat` and `LC_ALL=C grep -c -i procedure`, and prints the median wall
time of several runs, MB/s, the ratios and the tool's peak memory.

Usage: bench/run_bench.py [--runs N] [--copies N] [--corpus DIR] [--tool PATH]
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def corpus_files(corpus):
    files = []
    for base, _, names in os.walk(corpus):
        for name in sorted(names):
            if name.endswith((".pb", ".pbi", ".pbf")):
                files.append(os.path.join(base, name))
    return sorted(files)


def make_single(files, copies, work):
    main = os.path.join(work, "single", "main.pb")
    os.makedirs(os.path.dirname(main))
    with open(main, "wb") as out:
        for _ in range(copies):
            for path in files:
                with open(path, "rb") as src:
                    out.write(src.read())
    return main, [main]


def make_tree(files, copies, corpus, work):
    top = os.path.join(work, "tree")
    includes, all_files = [], []
    for copy in range(copies):
        for path in files:
            rel = os.path.join("c%02d" % copy, os.path.relpath(path, corpus))
            target = os.path.join(top, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(path, target)
            includes.append('IncludeFile "%s"\r\n' % rel.replace(os.sep, "\\"))
            all_files.append(target)
    main = os.path.join(top, "main.pb")
    with open(main, "w", newline="") as out:
        out.write("".join(includes))
    return main, [main] + all_files


def timed(command, runs, output):
    """Median wall time of runs."""
    times = []
    for _ in range(runs):
        with open(output, "wb") as out:
            start = time.perf_counter()
            subprocess.run(command, stdout=out, stderr=subprocess.DEVNULL, check=False)
            times.append(time.perf_counter() - start)
    return statistics.median(times)


def peak_memory_kib(command):
    code = ("import resource,subprocess,sys;"
            "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL);"
            "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    out = subprocess.run([sys.executable, "-c", code] + command, capture_output=True, text=True)
    return int(out.stdout.strip())


def report(label, main, files, tool, runs, work):
    size = sum(os.path.getsize(f) for f in files)
    list_file = os.path.join(work, "files.lst")
    with open(list_file, "w") as out:
        out.write("\0".join(files))
    declare = os.path.join(work, "declare.pbi")
    tool_cmd = [tool, main, declare]
    cat_cmd = ["sh", "-c", 'xargs -0 cat < "$0"', list_file]
    grep_cmd = ["sh", "-c", 'LC_ALL=C xargs -0 grep -c -i procedure < "$0"', list_file]
    # cat and the tool write to /dev/null; grep to a file, since it notices
    # /dev/null and stops at the first match.
    grep_out = os.path.join(work, "grep.out")
    runs_of = ((tool_cmd, os.devnull), (cat_cmd, os.devnull), (grep_cmd, grep_out))
    for command, output in runs_of:  # warm the page cache
        timed(command, 1, output)
    t_tool, t_cat, t_grep = (timed(command, runs, output) for command, output in runs_of)
    peak = peak_memory_kib(tool_cmd) * 1024
    mb = size / 1e6
    print("%s: %d files, %.1f MB, list %.1f MB" % (label, len(files), mb, os.path.getsize(declare) / 1e6))
    for name, t in (("quorvane", t_tool), ("cat", t_cat), ("grep -c -i", t_grep)):
        print("  %-11s %7.3f s  %8.0f MB/s" % (name, t, mb / t))
    print("  ratio to grep %.2fx (target <= 1.0), to cat %.2fx (target <= 3)" % (t_tool / t_grep, t_tool / t_cat))
    print("  peak memory %.1f MB" % (peak / 1e6))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--copies", type=int, default=25)
    parser.add_argument("--corpus", default=os.path.join(ROOT, "..", "shared", "corpus"))
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "native", "quorvane"))
    args = parser.parse_args()
    files = corpus_files(args.corpus)
    work = tempfile.mkdtemp(prefix="quorvane-bench-")
    try:
        main_a, files_a = make_single(files, args.copies, work)
        report("(a) one main file", main_a, files_a, args.tool, args.runs, work)
        os.remove(main_a)
        main_b, files_b = make_tree(files, args.copies, args.corpus, work)
        report("(b) tree of files", main_b, files_b, args.tool, args.runs, work)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
