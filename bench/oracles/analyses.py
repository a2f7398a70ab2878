#!/usr/bin/env python3
"""The program's seven analyses again, written plainly in Python from the CSV that
`kesto5 export` writes: a second account of every figure, and the measure the program's
own analyses are timed against.

    analyses.py report CSV ANALYSIS [--window N] [--bonus included|excluded] [--number N] [--date INDEX]
        prints the figures as `kesto5 report ANALYSIS --json` gives them (without the
        question's keys), one JSON object
    analyses.py time CSV [ROUNDS]
        prints, for each analysis, the median time of one call over ROUNDS rounds
        (default 21), as "name seconds" lines; the calls are those of
        bench/analysis_bench.cpp, timed in this process, its start left out
"""
import csv
import json
import math
import sys
import timeit
from decimal import ROUND_HALF_UP, Decimal

RING = 312
NUMBERS = 39
WINDOW_START = [0, 1, 131, 222, 285, 299, 313]
WINDOW_SIZE = [0, 312, 182, 91, 28, 14, 0]
WINDOW_HALF = [0, 156, 91, 45, 14, 7, 0]
SPANS = 5
GAP_CELLS = 100
TREND_MAX = 600


def read_history(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    return [tuple(int(v) for v in row[1:7]) for row in rows[1:] if row]


def recent_rows(history):
    """RecentDraws rows 1..312 (index 0 unused): the newest 312 draws, oldest first."""
    return [None] + history[-RING:]


def contains(draw, number, bonus):
    return number in draw[:bonus]


def trunc16(value):
    """A real that becomes a 16-bit integer, truncated toward zero."""
    return int(value)


def label_step(pixels_per_count):
    return int(16.0 / pixels_per_count) + 1


def count_range(counts):
    """The smallest and largest count of numbers 1..39 (the largest at least 1) and the
    range between them, 1 where there is none."""
    top, bottom = 1, 32000
    for n in range(1, NUMBERS + 1):
        top = max(top, counts[n])
        bottom = min(bottom, counts[n])
    return bottom, top, (top - bottom or 1)


# ---- frequency ---------------------------------------------------------------------

def frequency(recent, window, bonus):
    counts = [0] * (NUMBERS + 1)
    for r in range(WINDOW_START[window], RING + 1):
        for n in recent[r][:bonus]:
            counts[n] += 1
    bottom, top, spread = count_range(counts)
    scale = trunc16(331.0 / spread) or 1
    return {"counts": counts[1:], "minCount": bottom, "maxCount": top, "scale": scale,
            "labelStep": label_step(scale)}


# ---- regression ----------------------------------------------------------------------

def format_fixed(value, decimals):
    """Fixed point, half away from zero on the exact binary value, a minus sign on any
    negative value."""
    text = str(abs(Decimal(value)).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))
    return ("-" + text) if value < 0 else text


def regress(series, window):
    s = WINDOW_START[window]
    n = RING - s + 1
    sum_x = sum_y = 0.0
    for i in range(s, RING + 1):
        sum_x += i - s + 1
        sum_y += series[i]
    mean_x, mean_y = sum_x / n, sum_y / n
    sxy = sxx = syy = 0.0
    for i in range(s, RING + 1):
        dx = (i - s + 1) - mean_x
        dy = series[i] - mean_y
        sxy += dx * dy
        sxx += dx * dx
        syy += dy * dy
    slope = sxy / sxx
    intercept = mean_y - slope * mean_x
    covariance = sxy / n
    sd_x, sd_y = math.sqrt(sxx / n), math.sqrt(syy / n)
    defined = sd_x != 0 and sd_y != 0
    correlation = (covariance / sd_x) / sd_y if defined else None
    end = n * slope + intercept
    return {"meanX": mean_x, "meanY": mean_y, "slope": slope, "intercept": intercept, "endValue": end,
            "correlation": correlation}


def regression_texts(fit, size, bonus):
    undefined = "--.---"
    r = fit["correlation"]
    return {
        "regressionFactorText": format_fixed(((fit["endValue"] - fit["intercept"]) / size) * 1000, 2).rjust(7),
        "correlationText": (undefined if r is None else format_fixed(r, 4)).rjust(8),
        "correlationPercentText": "{" + (undefined if r is None else format_fixed((r * r) * 100, 3)).rjust(6) + "%}",
        "frequencyText": format_fixed(fit["meanY"] * 100, 2).rjust(5) + "%",
        "expectedFrequencyText": "{13.33%}" if bonus == 6 else "{11.11%}",
    }


def regression(recent, number, bonus):
    """What one paint of the regression view computes: the series, five fits, their texts."""
    series = [0] + [1 if contains(recent[i], number, bonus) else 0 for i in range(1, RING + 1)]
    windows = []
    for w in range(1, SPANS + 1):
        fit = regress(series, w)
        windows.append((fit, regression_texts(fit, WINDOW_SIZE[w], bonus)))
    return series, windows


def regression_report(recent, number, bonus):
    series, windows = regression(recent, number, bonus)
    out = []
    for w, (fit, texts) in enumerate(windows, start=1):
        s = WINDOW_START[w]
        base = 365 - 34 * (w + 1)
        rise0, rise1 = int(270.0 * fit["intercept"]), int(270.0 * fit["endValue"])
        item = {"window": w, "timesDrawn": sum(series[s:RING + 1])}
        item.update(fit)
        item.update(texts)
        item["line"] = [2 * s + 6, base + rise1 - rise0, 630, base]
        out.append(item)
    return {"windows": out}


# ---- conjunction ---------------------------------------------------------------------

def conjunction(recent, number, bonus, window):
    counts = [0] * (NUMBERS + 1)
    for r in range(WINDOW_START[window], RING + 1):
        draw = recent[r]
        if contains(draw, number, bonus):
            for n in draw[:bonus]:
                counts[n] += 1
    drawn = counts[number]
    counts[number] = 0
    return {"counts": counts[1:], "timesDrawn": drawn}


# ---- overdue -------------------------------------------------------------------------

def overdue(recent, bonus):
    expected = bonus / 45.0
    raw = [0.0] * (NUMBERS + 1)
    for k in range(1, 6):
        count = [0] * (NUMBERS + 1)
        for r in range(WINDOW_START[k], WINDOW_START[k + 1]):
            for n in recent[r][:bonus]:
                count[n] += 1
        for n in range(1, NUMBERS + 1):
            raw[n] = raw[n] - ((count[n] / WINDOW_HALF[k]) - expected) * k
    low, high = 0.0, -200.0
    for n in range(1, NUMBERS + 1):
        low, high = min(low, raw[n]), max(high, raw[n])
    if low < 0:
        high -= low
        for n in range(1, NUMBERS + 1):
            raw[n] -= low
        low = 0.0
    spread = high - low
    if spread <= 0:
        scale = 1
    else:
        scale = 331.0 / spread
        scale = 32767 if scale > 32767.0 else (trunc16(scale) or 1)
    heights = [0] * (NUMBERS + 1)
    if spread > 0:
        for n in range(1, NUMBERS + 1):
            heights[n] = 4 * int(raw[n] * (scale * 0.25))
    return {"rawRating": raw[1:], "topRating": high, "barScale": scale, "barHeight": heights[1:]}


# ---- skipping ------------------------------------------------------------------------

def skipping(history, number, bonus, window):
    last = len(history) - 1
    length = len(history) if window == 6 else WINDOW_SIZE[window]
    gaps = [0] * GAP_CELLS
    following = 0
    for i, draw in enumerate(history):
        if not contains(draw, number, bonus):
            continue
        gap = i - following
        following = i + 1
        if i > last - length:
            gaps[min(gap, GAP_CELLS - 1)] += 1
    if following <= last:
        gaps[min(last + 1 - following, GAP_CELLS - 1)] += 1
    return {"gapCount": gaps}


# ---- cumulative ----------------------------------------------------------------------

def cumulative(history, cursor, bonus):
    counts = [0] * (NUMBERS + 1)
    for draw in history[:cursor + 1]:
        for n in draw[:bonus]:
            counts[n] += 1
    bottom, top, spread = count_range(counts)
    per_count = max(331.0 / spread, 0.1)
    heights = [0] + [int(min((counts[n] - bottom) * per_count, 331.0)) for n in range(1, NUMBERS + 1)]
    step = label_step(per_count)
    ticks = []
    y, value, total = 0, bottom, 0.0
    while y + per_count < 350.0:
        total += per_count
        y = int(total)
        value += 1
        if y < 335:
            ticks.append([value, y, value % step == 0])
    return {"counts": counts[1:], "minCount": bottom, "maxCount": top, "pixelsPerCount": per_count,
            "labelStep": step, "barHeight": heights[1:], "ticks": ticks}


# ---- trend ---------------------------------------------------------------------------

def trend_label(span):
    if span == 1:
        return "1 Draw"
    return "%d  Draws" % min(span, TREND_MAX)


def trend(history, start, number, bonus):
    limit = len(history)
    span = limit - start
    hit = 1.0 - 39.0 / bonus
    x, y = 7, 220.0
    points = [[x, int(y)]]
    for i in range(start, min(start + TREND_MAX, limit)):
        x += 1
        y = y + (hit if contains(history[i], number, bonus) else 1.0)
        points.append([x, int(y)])
    end = start + TREND_MAX - 1 if span > TREND_MAX else limit - 1
    return {"span": span, "spanLabel": trend_label(span), "trendEndIndex": end, "hitStep": hit, "points": points}


# ---- the command line ----------------------------------------------------------------

def report(history, analysis, window, bonus, number, date):
    recent = recent_rows(history)
    if analysis == "frequency":
        return frequency(recent, window, bonus)
    if analysis == "regression":
        return regression_report(recent, number, bonus)
    if analysis == "conjunction":
        return conjunction(recent, number, bonus, window)
    if analysis == "overdue":
        return overdue(recent, bonus)
    if analysis == "skipping":
        return skipping(history, number, bonus, window)
    if analysis == "cumulative":
        return cumulative(history, len(history) - 1 if date is None else date, bonus)
    if analysis == "trend":
        return trend(history, 0 if date is None else date, number, bonus)
    raise SystemExit("analyses.py: unknown analysis " + analysis)


def timings(history, rounds):
    """The calls of bench/analysis_bench.cpp on the same draws, bonus included."""
    recent = recent_rows(history)
    last = len(history) - 1
    calls = {
        "frequency": lambda: frequency(recent, 1, 6),
        "regression": lambda: regression(recent, 7, 6),
        "conjunction": lambda: conjunction(recent, 7, 6, 1),
        "overdue": lambda: overdue(recent, 6),
        "skipping": lambda: skipping(history, 7, 6, 6),
        "cumulative": lambda: cumulative(history, last, 6),
        "trend": lambda: trend(history, 0, 7, 6),
    }
    for name, call in calls.items():
        # Rounds of about 20 ms, each many calls, after one round to warm up; the median
        # of the rounds' time a call, so that a round disturbed by other work does not count.
        once = timeit.timeit(call, number=1)
        loops = max(1, int(0.02 / max(once, 1e-7)))
        timeit.timeit(call, number=loops)
        times = sorted(t / loops for t in timeit.repeat(call, number=loops, repeat=rounds))
        print(name, "%.9f" % times[len(times) // 2])


def main(argv):
    if len(argv) >= 2 and argv[0] == "time":
        timings(read_history(argv[1]), int(argv[2]) if len(argv) >= 3 else 21)
        return 0
    if len(argv) >= 3 and argv[0] == "report":
        options = {"--window": "1", "--bonus": "included", "--number": "1", "--date": None}
        rest = argv[3:]
        for name, value in zip(rest[::2], rest[1::2]):
            options[name] = value
        window = int(options["--window"])
        bonus = 6 if options["--bonus"] == "included" else 5
        date = None if options["--date"] is None else int(options["--date"])
        print(json.dumps(report(read_history(argv[1]), argv[2], window, bonus, int(options["--number"]), date)))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
