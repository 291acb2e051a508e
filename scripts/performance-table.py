#!/usr/bin/env python3
"""Runs the benchmarks behind docs/performance.md and turns their JSON output into its tables.

  performance-table.py run --cpus 3-4 --out DIR [--build build] [--transform LABEL] [--label TEXT]
      Runs each benchmark of RUNS with Google Benchmark's JSON output into DIR: the one-thread
      ones pinned to the first processor of --cpus, the team ones to all of them, each once those
      processors are quiet (or after a minute of waiting). DIR/machine.json
      records the processor, the processors used, GMP's version, the commit and the arithmetic
      paths (quorinell-cli --version where the build has it, else --transform names the kernels
      the transform ran with on this processor).
  performance-table.py table DIR [DIR ...]
      Prints the Markdown tables of docs/performance.md, one row per processor and path.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import time
from datetime import datetime, timezone

# (file stem, benchmark program, filter, repetitions, processors: "one" or "all")
RUNS = [
    ("power", "engine_bench", "BM_PowerOfTwoVersusPowm", 3, "one"),
    ("kernels", "engine_bench", "BM_TransformKernelVersusLoops", 3, "one"),
    ("kernelsets", "engine_bench", "BM_KernelSetsPowerOfTwo", 3, "one"),
    ("ifma", "ifma_bench", "BM_IfmaAgainstPowmAndTransform", 1, "one"),
    ("ifmalucas", "ifma_bench", "BM_LucasIfmaAgainstGmpAndTransform", 1, "one"),
    ("lucas", "engine_bench", "BM_LucasChainVersusPowm", 1, "one"),
    ("fermat", "engine_bench", "BM_FermatLimitedVersusBarePowm", 1, "one"),
    ("verify", "prev_prime_bench", "BM_VerifyVersusGmp", 1, "one"),
    ("team", "engine_bench", "BM_TransformTeamVersusOneThread", 1, "all"),
    ("prevprime", "prev_prime_bench", "BM_PrevPrimePi5000AllCores", 1, "all"),
]

POWER_DIGITS = [1000, 1500, 2000, 3000, 4000, 5000, 7000, 10000, 20000, 50000, 100000]
KERNEL_SET_DIGITS = [1000, 2000, 4000, 7000, 20000, 100000]
IFMA_DIGITS = [340, 400, 480, 560, 700, 1000, 1500, 2000, 2500, 3000, 4000]
# The kernel sets of BM_KernelSetsPowerOfTwo, by the counter names the bench gives them.
KERNEL_SETS = [("portable", "portable loops (no vector instructions)"),
               ("avx2_loops", "AVX2 loops (compiler-vectorised)"),
               ("avx2_fma", "hand-written AVX2 + FMA")]
LUCAS_DIGITS = [1000, 2000, 3000, 5000, 7000, 20000]
IFMA_LUCAS_DIGITS = [150, 200, 250, 300, 1000, 1300, 1400, 1500, 1800, 2000]


def cpu_list(text):
    cpus = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        cpus.extend(range(int(lo), int(hi or lo) + 1))
    return cpus


def processor_description():
    info = {}
    with open("/proc/cpuinfo") as f:
        for line in f:
            key, _, value = line.partition(":")
            key = key.strip()
            if key in ("model name", "cpu family", "model", "flags") and key not in info:
                info[key] = value.strip()
    wanted = ["avx2", "fma", "avx512f", "avx512dq", "avx512ifma"]
    flags = set(info.get("flags", "").split())
    return {
        "model_name": info.get("model name", "?"),
        "family": info.get("cpu family", "?"),
        "model": info.get("model", "?"),
        "flags": [f for f in wanted if f in flags],
    }


def busy_share(cpus, seconds=2.0):
    """The share of the time the processors spent on any program over the next seconds."""
    def sample():
        times = {}
        with open("/proc/stat") as f:
            for line in f:
                name, *fields = line.split()
                if name.startswith("cpu") and name[3:].isdigit() and int(name[3:]) in cpus:
                    values = [int(v) for v in fields]
                    times[name] = (sum(values), values[3] + values[4])  # total, idle + iowait
        return times
    before = sample()
    time.sleep(seconds)
    after = sample()
    total = sum(after[c][0] - before[c][0] for c in after)
    idle = sum(after[c][1] - before[c][1] for c in after)
    return 1 - idle / total if total else 0.0


def command_output(args):
    try:
        done = subprocess.run(args, capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return done.stdout.strip() if done.returncode == 0 else None


def run(args):
    cpus = cpu_list(args.cpus)
    os.makedirs(args.out, exist_ok=True)
    version = command_output([os.path.join(args.build, "quorinell-cli"), "--version"])
    if version is None and not args.transform:
        sys.exit("this build's quorinell-cli has no --version: name the transform's kernels with --transform")
    machine = {
        "label": args.label,
        "processor": processor_description(),
        "cpus": args.cpus,
        "processor_count": len(cpus),
        "gmp": command_output(["dpkg-query", "-W", "-f=${Version}", "libgmp10"]),
        "commit": command_output(["git", "rev-parse", "--short", "HEAD"]),
        "date": datetime.now(timezone.utc).strftime("%Y-%m-%d"),
        "cli_version": version,
        "transform": args.transform,
    }
    machine["busy_before"] = {}
    for stem, program, name, repetitions, where in RUNS:
        pinned = str(cpus[0]) if where == "one" else args.cpus
        # Other programs on the same processors slow the wall-time benches most: wait up to a
        # minute for them to be quiet, and say how busy they were.
        used = cpus[:1] if where == "one" else cpus
        for _ in range(30):
            busy = busy_share(used)
            if busy < 0.1:
                break
        machine["busy_before"][name] = busy
        command = ["taskset", "-c", pinned, os.path.join(args.build, "bench", program),
                   "--benchmark_filter=^" + name + "/",
                   "--benchmark_out=" + os.path.join(args.out, stem + ".json"),
                   "--benchmark_out_format=json"]
        if repetitions > 1:
            command.append("--benchmark_repetitions=%d" % repetitions)
        print("running", " ".join(command), flush=True)
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(args.out, "machine.json"), "w") as f:
        json.dump(machine, f, indent=1)


class Results:
    """One machine's folder: its description and its benchmarks' runs, by name and argument."""

    def __init__(self, folder):
        with open(os.path.join(folder, "machine.json")) as f:
            self.machine = json.load(f)
        self.runs = {}
        self.load = {}  # the system's load average over the last minute when each bench started
        for stem, _, name, _, _ in RUNS:
            path = os.path.join(folder, stem + ".json")
            if not os.path.exists(path):
                continue
            with open(path) as f:
                data = json.load(f)
                self.load[name] = data["context"].get("load_avg", [None])[0]
                for b in data["benchmarks"]:
                    if b.get("run_type") != "iteration" or b.get("error_occurred"):
                        continue
                    self.runs.setdefault(self.key(b["run_name"]), []).append(b)

    @staticmethod
    def key(run_name):
        # "BM_X/digits:2000/iterations:3/manual_time" -> ("BM_X", 2000); no argument -> ("BM_X", None)
        parts = run_name.split("/")
        argument = None
        for p in parts[1:]:
            value = p.split(":")[-1]
            if not p.startswith(("iterations", "manual_time", "real_time")) and value.isdigit():
                argument = int(value)
        return parts[0], argument

    def value(self, bench, argument, counter):
        """The median over the repetitions, and the spread (largest / smallest - 1)."""
        values = [b[counter] for b in self.runs.get((bench, argument), []) if counter in b]
        if not values:
            return None, 0.0
        return statistics.median(values), (max(values) / min(values) - 1) if min(values) > 0 else 0.0

    def processor(self):
        if self.machine.get("label"):
            return self.machine["label"]
        p = self.machine["processor"]
        return "%s (family %s, model %s)" % (p["model_name"], p["family"], p["model"])

    def transform(self):
        """The kernel set the transform ran with: as given to run, else as --version names it."""
        if self.machine.get("transform"):
            return self.machine["transform"]
        found = re.search(r"transform \(([^)]+)\)", self.machine.get("cli_version") or "")
        return found.group(1) if found else "the kernels quorinell-cli --version names"

    def label(self, bench):
        """The label the bench gave its first run (names of the paths that ran, where it has one)."""
        for (name, _), runs in self.runs.items():
            if name == bench and runs[0].get("label"):
                return runs[0]["label"]
        return None

    def has_ifma(self):
        return "avx512ifma" in self.machine["processor"]["flags"]


class Table:
    def __init__(self, header):
        self.header = header
        self.rows = []
        self.spread = 0.0
        self.notes = []

    def cell(self, results, bench, argument, counter, scale=1.0, digits=3, as_ratio=False):
        value, spread = results.value(bench, argument, counter)
        if value is None:
            return "–"
        self.spread = max(self.spread, spread)
        return ratio(value * scale) if as_ratio else figure(value * scale, digits)

    def markdown(self):
        lines = ["| " + " | ".join(self.header) + " |", "|" + "---|" * len(self.header)]
        lines += ["| " + " | ".join(r) + " |" for r in self.rows]
        return "\n".join(lines)


def figure(value, digits=3):
    """Significant figures (trailing zeros kept), whole numbers of 1,000 and more grouped."""
    if value == 0:
        return "0"
    if abs(value) >= 10 ** (digits - 1) or value == int(value) and abs(value) >= 1000:
        return "{:,.0f}".format(value)
    return "{:#.{p}g}".format(value, p=digits).rstrip(".")


def ratio(value):
    return "{:.2f}".format(value)


def grouped(n):
    return "{:,}".format(n)


def add_rows(t, r, bench, columns, ways, as_ratio=False):
    """One row of t per (label, counter) of ways: r's figures of that counter, one per column."""
    for label, counter in ways:
        t.rows.append([r.processor(), label, "`%s`" % bench] +
                      [t.cell(r, bench, d, counter, as_ratio=as_ratio) for d in columns])


def power_tables(machines):
    bench = "BM_PowerOfTwoVersusPowm"
    header = ["processor", "arithmetic", "bench"] + [grouped(d) for d in POWER_DIGITS]
    times, ratios, setup = Table(header), Table(header), Table(header)
    for r in machines:
        # libmpug's GMP form is mpz_powm itself when nothing can stop it, as here: no row of its own.
        ways = [("libmpug, IFMA Montgomery form", "ifma")] if r.has_ifma() else []
        ways += [("libmpug, transform on " + r.transform(), "transform"),
                 ("libmpug, the engine's own choice", "auto")]
        add_rows(times, r, bench, POWER_DIGITS, [("GMP's mpz_powm (the reference)", "powm_us_per_bit")] +
                 [(label, way + "_us_per_bit") for label, way in ways])
        add_rows(ratios, r, bench, POWER_DIGITS, [(label, way + "_vs_powm") for label, way in ways], as_ratio=True)
        add_rows(setup, r, bench, POWER_DIGITS, [("transform: an extended gcd and N's transforms", "setup_ms")])
    return times, ratios, setup


def kernel_table(machines):
    bench = "BM_TransformKernelVersusLoops"
    sizes = [2000, 20000, 100000]
    t = Table(["processor", "arithmetic", "bench"] + ["%s digits" % grouped(d) for d in sizes])
    for r in machines:
        add_rows(t, r, bench, sizes, [("AVX2 loops (compiler-vectorised): forward + inverse", "loops_pair_us"),
                                      ("hand-written AVX2 + FMA: forward + inverse", "avx2_pair_us"),
                                      ("AVX2 loops: forward + square + inverse", "loops_square_us"),
                                      ("hand-written AVX2 + FMA: the fused cycle", "avx2_cycle_us"),
                                      ("transform length", "length")])
    return t


def kernel_set_table(machines):
    bench = "BM_KernelSetsPowerOfTwo"
    t = Table(["processor", "arithmetic", "bench"] + [grouped(d) for d in KERNEL_SET_DIGITS])
    for r in machines:
        add_rows(t, r, bench, KERNEL_SET_DIGITS,
                 [("transform on " + label, counter + "_us_per_bit") for counter, label in KERNEL_SETS])
        add_rows(t, r, bench, KERNEL_SET_DIGITS,
                 [(label + " / the set the engine picks", counter + "_vs_best") for counter, label in KERNEL_SETS],
                 as_ratio=True)
        if r.label(bench):
            t.notes.append("%s: the bench reports the sets that gave the results as \"%s\"." %
                           (r.processor(), r.label(bench)))
    return t


def ifma_table(machines):
    bench = "BM_IfmaAgainstPowmAndTransform"
    t = Table(["processor", "arithmetic", "bench"] + [grouped(d) for d in IFMA_DIGITS])
    for r in machines:
        if not r.has_ifma():
            continue
        add_rows(t, r, bench, IFMA_DIGITS, [("GMP's mpz_powm (the reference)", "powm_us_per_bit"),
                                            ("libmpug, IFMA Montgomery form", "ifma_us_per_bit"),
                                            ("libmpug, transform on hand-written AVX2 + FMA", "transform_us_per_bit")])
        add_rows(t, r, bench, IFMA_DIGITS, [("IFMA / mpz_powm", "ifma_vs_powm"),
                                            ("IFMA / transform", "ifma_vs_transform")], as_ratio=True)
    return t


def ifma_lucas_table(machines):
    bench = "BM_LucasIfmaAgainstGmpAndTransform"
    t = Table(["processor", "arithmetic", "bench"] + [grouped(d) for d in IFMA_LUCAS_DIGITS])
    for r in machines:
        if not r.has_ifma():
            continue
        add_rows(t, r, bench, IFMA_LUCAS_DIGITS, [("strong Lucas chain, GMP form", "gmp_ms"),
                                                  ("strong Lucas chain, IFMA Montgomery form", "ifma_ms"),
                                                  ("strong Lucas chain, transform on hand-written AVX2 + FMA",
                                                   "transform_ms")])
        add_rows(t, r, bench, IFMA_LUCAS_DIGITS, [("IFMA / GMP form", "ifma_vs_gmp"),
                                                  ("IFMA / transform", "ifma_vs_transform")], as_ratio=True)
    return t


def lucas_table(machines):
    bench = "BM_LucasChainVersusPowm"
    t = Table(["processor", "arithmetic", "bench"] + [grouped(d) for d in LUCAS_DIGITS])
    for r in machines:
        add_rows(t, r, bench, LUCAS_DIGITS, [("GMP's mpz_powm, 2^e mod m (the reference)", "powm_us_per_bit"),
                                             ("strong Lucas chain, GMP form", "gmp_lucas_us_per_bit"),
                                             ("strong Lucas chain, transform on " + r.transform(),
                                              "transform_lucas_us_per_bit")])
        add_rows(t, r, bench, LUCAS_DIGITS, [("transform chain / transform 2^e mod m",
                                              "transform_lucas_in_base2_steps")], as_ratio=True)
    return t


def whole_table(machines):
    header = ["processor", "arithmetic", "what", "processors", "libmpug", "reference", "ratio", "bench"]
    t = Table(header)
    for r in machines:
        auto = "the engine's own choice; transform on " + r.transform()
        n = r.machine["processor_count"]
        rows = [
            ("BM_FermatLimitedVersusBarePowm", 7001, "Fermat test with its time limit, 7,001 digits", 1,
             ("limited_cpu_ms", 1e-3, " s"), ("bare_cpu_ms", 1e-3, " s (bare `mpz_powm`)"), "cpu_ratio"),
            ("BM_FermatLimitedVersusBarePowm", 20000, "the same, 20,000 digits", 1,
             ("limited_cpu_ms", 1e-3, " s"), ("bare_cpu_ms", 1e-3, " s (bare `mpz_powm`)"), "cpu_ratio"),
            ("BM_VerifyVersusGmp", 0, "verification of 2^23209 − 1 (6,987 digits, prime)", 1,
             ("ours_s", 1, " s"), ("gmp_s", 1, " s (`mpz_probab_prime_p(x, 10)`)"), "ours_vs_gmp"),
            ("BM_VerifyVersusGmp", 1, "verification of (2^23209 − 1) · 1,456,703 (composite)", 1,
             ("ours_s", 1, " s"), ("gmp_s", 1, " s (`mpz_probab_prime_p(x, 10)`)"), "ours_vs_gmp"),
        ]
        for d in (50000, 100000, 200000):
            size, _ = r.value("BM_TransformTeamVersusOneThread", d, "team_size")
            team = "a team of %d" % size if size else "a team"
            rows.append(("BM_TransformTeamVersusOneThread", d,
                         "2^e mod m per bit, %s digits, %s against one thread" % (grouped(d), team), n,
                         ("team_us_per_bit", 1, " µs"), ("one_thread_us_per_bit", 1, " µs (one thread)"), "inverse:speedup"))
        rows.append(("BM_PrevPrimePi5000AllCores", None, "previous prime at 5,000 digits (pi's first 50 digits repeated)",
                     n, ("real_time", 1e-3, " s"), None, None))
        for bench, arg, what, procs, ours, ref, counter in rows:
            ours_cell = t.cell(r, bench, arg, ours[0], ours[1])
            ours_cell += ours[2] if ours_cell != "–" else ""
            ref_cell = ""
            if ref:
                ref_cell = t.cell(r, bench, arg, ref[0], ref[1])
                ref_cell += ref[2] if ref_cell != "–" else ""
            ratio_cell = ""
            if counter and counter.startswith("inverse:"):
                v, _ = r.value(bench, arg, counter.split(":")[1])
                ratio_cell = ratio(1 / v) if v else "–"
            elif counter:
                ratio_cell = t.cell(r, bench, arg, counter, as_ratio=True)
            t.rows.append([r.processor(), auto, what, str(procs), ours_cell, ref_cell, ratio_cell, "`%s`" % bench])
    return t


def machines_text(machines):
    lines = []
    for r in machines:
        m = r.machine
        p = m["processor"]
        paths = m.get("cli_version") or "transform kernels: " + r.transform()
        lines.append("- %s: /proc/cpuinfo says \"%s\", family %s, model %s, with %s; processors %s (%d); "
                     "GMP %s; commit %s, %s. Paths: %s." %
                     (r.processor(), p["model_name"], p["family"], p["model"], ", ".join(p["flags"]) or "none of AVX2",
                      m["cpus"], m["processor_count"], m.get("gmp") or "?", m.get("commit") or "?", m["date"],
                      paths.replace("\n", "; ")))
        busy = m.get("busy_before", {})
        loads = ", ".join("`%s` %.1f%s" % (name, load, " (%.0f %%)" % (100 * busy[name]) if name in busy else "")
                          for name, load in r.load.items() if load is not None)
        lines.append("  When each bench started, the system's load average (and how busy its processors "
                     "were with other programs the 2 s before): %s." % loads)
    return "\n".join(lines)


def table(args):
    machines = [Results(folder) for folder in args.folders]
    print("### Machines\n")
    print(machines_text(machines))
    times, ratios, setup = power_tables(machines)
    sections = [
        ("2^e mod m, one thread, µs per exponent bit, by digits of m", times),
        ("The same as a fraction of `mpz_powm`'s time in the same run", ratios),
        ("The set-up for one modulus, ms, by digits (included in the figures above)", setup),
        ("2^e mod m through the transform with each kernel set, one thread, µs per exponent bit (2,000 bits), by digits",
         kernel_set_table(machines)),
        ("Transform kernels, one thread, µs for the power-of-two parts of one transform", kernel_table(machines)),
        ("Where the IFMA form pays, one thread, µs per exponent bit (4,000 bits), by digits", ifma_table(machines)),
        ("Where the IFMA form pays for the strong Lucas chain, one thread, ms for the whole chain of a prime, by digits",
         ifma_lucas_table(machines)),
        ("The strong Lucas chain of Baillie–PSW, one thread, µs per bit, by digits", lucas_table(machines)),
        ("Whole tests and teams", whole_table(machines)),
    ]
    for title, t in sections:
        if not t.rows:
            continue
        print("\n### %s\n" % title)
        print(t.markdown())
        for note in t.notes:
            print("\n" + note)
        if t.spread > 0:
            print("\nRepetitions of a figure in this table differ by at most %.0f %%." % (100 * t.spread))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="mode", required=True)
    r = sub.add_parser("run")
    r.add_argument("--cpus", required=True, help="processors to use, as taskset takes them (3-4)")
    r.add_argument("--out", required=True)
    r.add_argument("--build", default="build")
    r.add_argument("--transform", help="the kernels the transform ran with, where quorinell-cli has no --version")
    r.add_argument("--label", help="how the tables name this processor")
    t = sub.add_parser("table")
    t.add_argument("folders", nargs="+")
    args = parser.parse_args()
    run(args) if args.mode == "run" else table(args)


if __name__ == "__main__":
    main()
