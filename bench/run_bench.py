#!/usr/bin/env python3
"""Throughput and memory of the command-line tool against cat and grep.

Builds two inputs from the PureBasic corpus, each the corpus 25 times over:
  (a) one main file of about 250 MB,
  (b) a tree of about 5,000 files, all included from one main file,
and a project of real size (the corpus's two projects of about 110 files and
3.7 MB, included from one main file),
then times, on the same bytes and in one run: the tool writing its list on
standard output into a file, the tool replacing a declare file that held an
earlier list and one that already holds the list, the tool's second reading
(--compiler-rules) where it has one, `cat FILE > /dev/null` and
`LC_ALL=C grep -c -i procedure` into a pipe. It prints the median wall time
of several rounds (each round runs every row once), MB/s, the ratios to cat
and grep and the tool's peak memory. The project, where a run takes a few
milliseconds, is timed over many interleaved rounds against /bin/true, cat
of its files and, with --baseline, another build of the tool: there the
ratio is the median of each round's pair. With --baseline and --plain (a
build of the tool without its AVX2 paths: configure it with
-DCMAKE_CXX_FLAGS=-DQUORVANE_HAS_AVX2_PATH=0) the large inputs get their
--compiler-rules rows too, interleaved with the tool's, and the medians of
the rounds' ratios against the tool's own --compiler-rules row.

Usage: bench/run_bench.py [--runs N] [--copies N] [--corpus DIR] [--tool PATH]
                          [--baseline PATH] [--plain PATH] [--project-runs N]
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
            # A file of the corpus may set an IncludePath, which the compiler
            # keeps across files; ending it before each line lets both
            # readings take every name from the main file's directory (the
            # default reading passes the line over).
            includes.append('IncludePath ""\r\nIncludeFile "%s"\r\n' % rel.replace(os.sep, "\\"))
            all_files.append(target)
    main = os.path.join(top, "main.pb")
    with open(main, "w", newline="") as out:
        out.write("".join(includes))
    return main, [main] + all_files


def timed(command, runs, output, setup=None):
    """Median wall time of runs; setup, when given, runs untimed before each."""
    times = []
    for _ in range(runs):
        if setup:
            setup()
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


def supports(tool, option):
    """Whether the tool's --help names an option."""
    done = subprocess.run([tool, "--help"], capture_output=True, text=True, check=False)
    return option in done.stdout + done.stderr


def report(label, main, files, tool, runs, work, others=()):
    size = sum(os.path.getsize(f) for f in files)
    mb = size / 1e6
    list_file = os.path.join(work, "files.lst")
    with open(list_file, "w") as out:
        out.write("\0".join(files))
    listed = os.path.join(work, "list.out")
    declare = os.path.join(work, "declare.pbi")

    def stale_declare_file():
        # An earlier list, so that the run has to replace the file.
        with open(declare, "wb") as out:
            out.write(b"; --- an earlier list\r\nDeclare Old()")

    # The tool's list goes into a file, so that nothing is skipped as
    # unchanged; grep's count goes into a pipe, since GNU grep notices
    # /dev/null as its output and stops at the first match.
    rows = [
        ("quorvane > file", [tool, main], listed, None),
        ("declare, changed", [tool, main, declare], os.devnull, stale_declare_file),
        ("declare, same", [tool, main, declare], os.devnull, None),
    ]
    if supports(tool, "--compiler-rules"):
        rows.append(("--compiler-rules", [tool, "--compiler-rules", main], listed, None))
        for name, binary in others:
            rows.append(("--compiler-rules " + name, [binary, "--compiler-rules", main], listed, None))
    rows += [
        ("cat", ["sh", "-c", 'xargs -0 cat < "$0" > /dev/null', list_file], os.devnull, None),
        ("grep -c -i", ["sh", "-c", 'LC_ALL=C xargs -0 grep -c -i procedure < "$0" | cat', list_file],
         os.devnull, None),
    ]
    for _, command, output, setup in rows:  # warm the page cache
        timed(command, 1, output, setup)
    # Round by round, each row once a round: a slow spell of the machine then
    # falls on every row alike instead of on the one being timed.
    samples = {name: [] for name, _, _, _ in rows}
    for _ in range(runs):
        for name, command, output, setup in rows:
            samples[name].append(timed(command, 1, output, setup))
    times = {name: statistics.median(values) for name, values in samples.items()}
    peak = peak_memory_kib([tool, main, declare]) * 1024
    print("%s: %d files, %.1f MB, list %.1f MB" % (label, len(files), mb, os.path.getsize(declare) / 1e6))
    t_cat, t_grep = times["cat"], times["grep -c -i"]
    for name, t in times.items():
        print("  %-17s %7.3f s  %8.0f MB/s  %5.2fx cat  %5.2fx grep" % (name, t, mb / t, t / t_cat, t / t_grep))
    if "--compiler-rules" in times:
        print("  --compiler-rules against the default reading: %.2fx (target <= 1.5)"
              % (times["--compiler-rules"] / times["quorvane > file"]))
        for name, _ in others:
            pairs = [a / b for a, b in zip(samples["--compiler-rules " + name],
                                           samples["--compiler-rules"])]
            print("  --compiler-rules %s against the tool's: %.3fx (median of the rounds' pairs)"
                  % (name, statistics.median(pairs)))
    print("  peak memory %.1f MB" % (peak / 1e6))


# The corpus's projects of real size: about 110 files and 3.7 MB together.
PROJECT_FOLDERS = ("Maagic7__PureBasicFrameWork", "JeromeOrtali__PureBasic-Engine3D")


def report_project(files, corpus, tool, baseline, runs, work):
    chosen = [f for f in files
              if os.path.relpath(f, corpus).split(os.sep)[0] in PROJECT_FOLDERS]
    project = os.path.join(work, "project")
    os.makedirs(project)
    main, all_files = make_tree(chosen, 1, corpus, project)
    size = sum(os.path.getsize(f) for f in all_files)
    list_file = os.path.join(work, "project.lst")
    with open(list_file, "w") as out:
        out.write("\0".join(all_files))
    rows = [("/bin/true", ["/bin/true"]),
            ("cat", ["sh", "-c", 'xargs -0 cat < "$0" > /dev/null', list_file])]
    for label, binary in (("quorvane", tool), ("baseline", baseline)):
        if not binary:
            continue
        rows.append((label, [binary, main]))
        rows.append((label + " --compiler-rules", [binary, "--compiler-rules", main]))
    listed = os.path.join(work, "project.out")
    samples = {name: [] for name, _ in rows}
    for name, command in rows:  # warm the page cache
        timed(command, 3, listed)
    for _ in range(runs):
        for name, command in rows:
            samples[name].append(timed(command, 1, listed))
    times = {name: statistics.median(values) for name, values in samples.items()}
    print("(c) project: %d files, %.2f MB, %d interleaved rounds" % (len(all_files), size / 1e6, runs))
    for name, t in times.items():
        print("  %-27s %7.3f ms  %5.2fx /bin/true  %5.2fx cat"
              % (name, t * 1e3, t / times["/bin/true"], t / times["cat"]))
    if baseline:
        for reading in ("", " --compiler-rules"):
            pairs = [a / b for a, b in zip(samples["quorvane" + reading], samples["baseline" + reading])]
            print("  quorvane%s against the baseline: %.3fx (median of the rounds' pairs)"
                  % (reading, statistics.median(pairs)))
    for label, binary in (("quorvane", tool), ("baseline", baseline)):
        if binary:
            for reading in ([], ["--compiler-rules"]):
                print("  peak memory %-26s %.1f MB" % (" ".join([label] + reading),
                      peak_memory_kib([binary] + reading + [main]) * 1024 / 1e6))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--copies", type=int, default=25)
    parser.add_argument("--corpus", default=os.path.join(ROOT, "..", "shared", "corpus"))
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "native", "quorvane"))
    parser.add_argument("--baseline", help="another build of the tool, for the project's rows")
    parser.add_argument("--plain", help="the tool built without its AVX2 paths")
    parser.add_argument("--project-runs", type=int, default=200)
    parser.add_argument("--project-only", action="store_true", help="leave out (a) and (b)")
    args = parser.parse_args()
    files = corpus_files(args.corpus)
    work = tempfile.mkdtemp(prefix="quorvane-bench-")
    try:
        report_project(files, args.corpus, args.tool, args.baseline, args.project_runs, work)
        if args.project_only:
            return
        main_a, files_a = make_single(files, args.copies, work)
        others = [(name, binary) for name, binary in (("baseline", args.baseline),
                                                      ("plain", args.plain)) if binary]
        report("(a) one main file", main_a, files_a, args.tool, args.runs, work, others)
        os.remove(main_a)
        main_b, files_b = make_tree(files, args.copies, args.corpus, work)
        report("(b) tree of files", main_b, files_b, args.tool, args.runs, work, others)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
