#!/usr/bin/env python3
"""For every module of a corpus: how many procedures its body defines, how
many of them its DeclareModule block declares, how many others the body
declares by hand (its own Declare statements), and how many Declare lines
the tool writes into the module's own declare file.

    tools/module_corpus_figures.py TOOL [CORPUS]

The corpus (../shared/corpus by default) is copied to a temporary directory
and a marker line, XIncludeFile "<Module>_declares.pbi" ; %DECLAREFILE, is
put at the top of each module's body there; the corpus itself is only read.
Each file that holds a module is then run as the main file with
--compiler-rules (no declare file for the program, so nothing is written and
each module's list follows the program's on standard output).

The body's procedures are counted here the plain way, in the file holding
the module only: lines between Module and EndModule whose first statement is
a procedure header (after Runtime), outside comments. Files the body
includes are counted by the tool but not here; so are procedures in macros
and under undecided conditions, which the tool leaves out.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

MODULE = re.compile(rb"^[ \t]*Module[ \t]+([A-Za-z_][A-Za-z0-9_]*)", re.I)
END_MODULE = re.compile(rb"^[ \t]*EndModule\b", re.I)
DECLARE_MODULE = re.compile(rb"^[ \t]*DeclareModule[ \t]+([A-Za-z_][A-Za-z0-9_]*)", re.I)
END_DECLARE_MODULE = re.compile(rb"^[ \t]*EndDeclareModule\b", re.I)
PROCEDURE = re.compile(
    rb"^[ \t]*(?:Runtime[ \t]+)?Procedure(?:C|DLL|CDLL)?(?:\.[A-Za-z0-9_]+)?[ \t]+([A-Za-z_][A-Za-z0-9_]*)",
    re.I)
DECLARE = re.compile(
    rb"Declare(?:C|DLL|CDLL)?(?:[ \t]*\.[ \t]*[A-Za-z0-9_]+)?[ \t]+([A-Za-z_][A-Za-z0-9_]*)", re.I)


def mark(path):
    """Puts the marker line behind every Module line; the modules' names."""
    data = open(path, "rb").read()
    end = b"\r\n" if b"\r\n" in data else b"\n"
    lines = data.split(end)
    out, names = [], []
    for line in lines:
        out.append(line)
        m = MODULE.match(line)
        if m and b";" not in line[: m.start(1)]:
            names.append(m.group(1).decode())
            out.append(b'  XIncludeFile "' + m.group(1) + b'_declares.pbi" ; %DECLAREFILE')
    if names:
        open(path, "wb").write(end.join(out))
    return names


def plain_counts(path):
    """Per module of the file: (procedures in its body here, those of them
    its DeclareModule block in this file declares, the others its body here
    declares by hand)."""
    public, bodies, by_hand = {}, {}, {}
    declaring = module = None
    for raw in open(path, "rb").read().replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n"):
        line = raw.split(b";", 1)[0] if b'"' not in raw else raw
        if module is None and declaring is None:
            if m := DECLARE_MODULE.match(line):
                declaring = m.group(1).decode().upper()
                public.setdefault(declaring, set())
                continue
            if m := MODULE.match(line):
                module = m.group(1).decode()
                bodies.setdefault(module, [])
                by_hand.setdefault(module, set())
                continue
        if declaring is not None:
            if END_DECLARE_MODULE.match(line):
                declaring = None
                continue
            for statement in line.split(b":"):
                if m := DECLARE.match(statement.strip()):
                    public[declaring].add(m.group(1).decode().upper())
            continue
        if module is not None:
            if END_MODULE.match(line):
                module = None
                continue
            if m := PROCEDURE.match(line):
                bodies[module].append(m.group(1).decode().upper())
            for statement in line.split(b":"):
                if m := DECLARE.match(statement.strip()):
                    by_hand[module].add(m.group(1).decode().upper())
    counts = {}
    for name, procs in bodies.items():
        interface = public.get(name.upper(), set())
        counts[name] = (len(procs), sum(1 for p in procs if p in interface),
                        sum(1 for p in procs if p not in interface and p in by_hand[name]))
    return counts


def tool_counts(tool, main):
    """Per module list the run shows: its Declare lines; and the warnings
    about undecided conditions in the main file."""
    run = subprocess.run([tool, "--compiler-rules", main], capture_output=True, timeout=120)
    warned = run.stderr.count(b"Bedingung nicht ausgewertet: " + os.fsencode(main) + b":")
    counts, current = {}, None
    for line in run.stdout.split(b"\r\n"):
        if line.startswith(b"; --- Module "):
            current = line[len(b"; --- Module "):].decode()
            counts[current] = 0
        elif current is not None and re.match(rb"[ \t]*Declare", line, re.I):
            counts[current] += 1
    return counts, warned


def main():
    tool = os.path.abspath(sys.argv[1])
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(__file__), "..", "..", "shared", "corpus")
    work = tempfile.mkdtemp(prefix="quorvane-module-figures-")
    try:
        copy = os.path.join(work, "corpus")
        shutil.copytree(corpus, copy)
        rows = []
        for folder, _, names in sorted(os.walk(copy)):
            for name in sorted(names):
                if not name.lower().endswith((".pb", ".pbi")):
                    continue
                path = os.path.join(folder, name)
                plain = plain_counts(path)  # before the markers go in
                modules = mark(path)
                if not modules:
                    continue
                listed, warned = tool_counts(tool, path)
                for module in dict.fromkeys(modules):
                    defined, public, by_hand = plain.get(module, (0, 0, 0))
                    rows.append((os.path.relpath(path, copy), module, defined, public, by_hand,
                                 listed.get(module), warned))
        print("| file | module | body defines | DeclareModule declares of them "
              "| the body declares of the others | module's file declares "
              "| undecided conditions warned in the file |")
        print("|---|---|---|---|---|---|---|")
        totals = [0, 0, 0, 0]
        for path, module, defined, public, by_hand, declared, warned in rows:
            print(f"| {path} | {module} | {defined} | {public} | {by_hand} "
                  f"| {'-' if declared is None else declared} | {warned} |")
            totals[0] += defined
            totals[1] += public
            totals[2] += by_hand
            totals[3] += declared or 0
        same = sum(1 for r in rows if r[5] == r[2] - r[3] - r[4])
        unwarned = [r for r in rows if r[5] != r[2] - r[3] - r[4] and r[6] == 0]
        print(f"\n{len(rows)} modules: their bodies define {totals[0]} procedures (counted in the "
              f"module's own file), their DeclareModule blocks declare {totals[1]} of them, the "
              f"bodies declare {totals[2]} others by hand, their own declare files get "
              f"{totals[3]} Declare lines; for {same} modules the file declares exactly the "
              f"body's procedures less those declared already; of the others, {len(unwarned)} "
              f"have no undecided condition in their file.")
        for r in unwarned:
            print(f"  no warning, yet {r[2]} - {r[3]} - {r[4]} != {r[5]}: {r[0]} {r[1]}")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
