#!/usr/bin/env python3
"""Writes a benchmark tree: a main file that includes every other file, each
file holding the same number of procedures, with a parameter list and a
comment as real ones have.

  bench/make_tree.py DIR FILES PROCEDURES_PER_FILE [--commented]

--commented writes the same tree with every procedure line turned into a
comment: the same files and bytes to read, with no Declare line to make.
"""
import argparse
import os
import shutil


def body(number, procedures, commented):
    mark = ";" if commented else ""
    lines = []
    for p in range(procedures):
        lines.append("%sProcedure.i P%05d_%02d(a.i, b.s = \"x\") ; no. %d" % (mark, number, p, p))
        lines.append("  ProcedureReturn a")
        lines.append("%sEndProcedure" % mark)
    return "\r\n".join(lines) + "\r\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("files", type=int)
    parser.add_argument("procedures", type=int)
    parser.add_argument("--commented", action="store_true")
    args = parser.parse_args()
    shutil.rmtree(args.dir, ignore_errors=True)
    os.makedirs(os.path.join(args.dir, "inc"))
    with open(os.path.join(args.dir, "main.pb"), "w", newline="") as main_file:
        for number in range(1, args.files):
            main_file.write('IncludeFile "inc\\f%05d.pbi"\r\n' % number)
        main_file.write(body(0, args.procedures, args.commented))
    for number in range(1, args.files):
        with open(os.path.join(args.dir, "inc", "f%05d.pbi" % number), "w", newline="") as f:
            f.write(body(number, args.procedures, args.commented))


if __name__ == "__main__":
    main()
