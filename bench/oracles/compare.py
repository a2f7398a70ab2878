#!/usr/bin/env python3
"""Checks the program's analyses against the Python account of them (analyses.py) and
times both on the built-in archive.

    compare.py KESTO5 KESTO5_BENCH [--short]

First every figure of `kesto5 report ANALYSIS --json --builtin` is compared with what
analyses.py computes from `kesto5 export --builtin`, for a table of settings; a
difference is printed and makes the exit status 1. Then each analysis is timed, the
same call in each language (the figures and texts one paint of its view computes), in
process and without its start: the median time a call over rounds of many calls. The
two languages take turns, and the ratio printed is the median of the turns' ratios,
against the goal of 100 times the Python speed. Times are wall-clock times of the calls.
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ORACLE = os.path.join(HERE, "analyses.py")
GOAL = 100.0

# analysis -> the settings to compare it at; the question's own keys are not compared.
SETTINGS = {
    "frequency": [["--window", w, "--bonus", b] for w in "12345" for b in ("included", "excluded")],
    "regression": [["--number", n, "--bonus", b] for n in ("1", "7", "13", "17", "29", "39") for b in ("included", "excluded")],
    "conjunction": [["--number", n, "--window", w] for n in ("7", "24") for w in "135"],
    "overdue": [["--bonus", b] for b in ("included", "excluded")],
    "skipping": [["--number", n, "--window", w] for n in ("7", "31") for w in "1256"],
    "cumulative": [["--date", d] for d in ("1995-09-17", "1996-06-30", "1997-02-26")],
    "trend": [["--number", n, "--date", d] for n in ("7", "37") for d in ("1995-09-17", "1996-11-01", "1997-02-26")],
}
QUESTION_KEYS = {"analysis", "window", "bonus", "number", "date", "drawCount", "cursorDateCountText"}


def day_index(iso):
    import datetime
    return (datetime.date.fromisoformat(iso) - datetime.date(1995, 9, 17)).days


def oracle_args(settings):
    out = []
    for name, value in zip(settings[::2], settings[1::2]):
        out += [name, str(day_index(value)) if name == "--date" else value]
    return out


def cross_check(kesto5, csv_path):
    problems = 0
    for analysis, table in SETTINGS.items():
        for settings in table:
            program = json.loads(subprocess.run([kesto5, "report", analysis, "--json", "--builtin"] + settings,
                                                check=True, capture_output=True, text=True).stdout)
            oracle = json.loads(subprocess.run([sys.executable, ORACLE, "report", csv_path, analysis] + oracle_args(settings),
                                               check=True, capture_output=True, text=True).stdout)
            shown = {k: v for k, v in program.items() if k not in QUESTION_KEYS}
            if shown != oracle:
                problems += 1
                keys = sorted(k for k in set(shown) | set(oracle) if shown.get(k) != oracle.get(k))
                print("DIFFERENT %s %s: %s" % (analysis, " ".join(settings), ", ".join(keys)))
    return problems


NAMES = {"BM_FrequencyCounts": "frequency", "BM_Regression": "regression", "BM_ConjunctionCounts": "conjunction",
         "BM_OverdueRatings": "overdue", "BM_SkippingHabits": "skipping", "BM_CumulativeChart": "cumulative",
         "BM_TrendSeries": "trend"}


def median(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


def cpp_times(bench, rounds):
    """The median time of one call of each analysis over `rounds` rounds of about 20 ms."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([bench, "--benchmark_filter=^BM_[A-Za-z]+/builtIn$", "--benchmark_repetitions=%d" % rounds,
                        "--benchmark_min_time=0.02", "--benchmark_format=json",
                        "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        results = json.load(open(out.name))["benchmarks"]
    units = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    times = {}
    for r in results:
        name = NAMES.get(r["name"].split("/")[0])
        if name is None or r.get("run_type") != "iteration":
            continue
        times.setdefault(name, []).append(r["real_time"] * units[r["time_unit"]])
    return {name: median(t) for name, t in times.items()}


def python_times(csv_path, rounds):
    times = {}
    for line in subprocess.run([sys.executable, ORACLE, "time", csv_path, str(rounds)], check=True,
                               capture_output=True, text=True).stdout.splitlines():
        name, seconds = line.split()
        times[name] = float(seconds)
    return times


def timed_turns(bench, csv_path, short):
    """Each side times every analysis in its own process (its start not counted), the two
    taking turns so that other work on the machine falls on both alike; the median of
    each turn's ratio, and of each side's times."""
    turns, rounds = (1, 11) if short else (5, 21)
    cpp, python, ratios = {}, {}, {}
    for _ in range(turns):
        p = python_times(csv_path, rounds)
        c = cpp_times(bench, rounds)
        for name in p:
            python.setdefault(name, []).append(p[name])
            cpp.setdefault(name, []).append(c[name])
            ratios.setdefault(name, []).append(p[name] / c[name])
    return ({n: median(t) for n, t in cpp.items()}, {n: median(t) for n, t in python.items()},
            {n: median(r) for n, r in ratios.items()}, turns, rounds)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    kesto5, bench, short = argv[0], argv[1], "--short" in argv[2:]
    with tempfile.TemporaryDirectory() as work:
        csv_path = os.path.join(work, "builtin.csv")
        with open(csv_path, "w") as f:
            subprocess.run([kesto5, "export", "--builtin"], check=True, stdout=f)
        problems = cross_check(kesto5, csv_path)
        checked = sum(len(t) for t in SETTINGS.values())
        print("figures of %d reports checked against the Python analyses: %s" %
              (checked, "all equal" if problems == 0 else "%d differ" % problems))
        cpp, python, ratios, turns, rounds = timed_turns(bench, csv_path, short)
    print("%-12s %12s %12s %9s %6s" % ("analysis", "C++", "Python", "faster", "goal"))
    for name, ratio in ratios.items():
        print("%-12s %10.2fus %10.2fus %8.0fx %5.0fx %s" % (name, cpp[name] * 1e6, python[name] * 1e6, ratio, GOAL,
                                                          "ok" if ratio >= GOAL else "MISSED"))
    print("each side in its own process, medians of %d rounds of about 20 ms; %d turn%s, the median of the "
          "turns' ratios" % (rounds, turns, "" if turns == 1 else "s"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
