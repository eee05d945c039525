#!/usr/bin/env python3
"""Prints the benchmark table: figure, baseline, ratio and goal, from Google Benchmark's
JSON results and bench/goals.tsv. Exit status 0 even when a goal is missed: the table is
the report."""
import json
import sys

UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
# Counters shown beside a figure's time, with their format.
SHOWN_COUNTERS = (("fps", ".0f"), ("rss_first_mb", ".0f"), ("rss_second_mb", ".0f"), ("growth_pct", ".1f"))


def load_results(paths):
    results, context = {}, None
    for path in paths:
        with open(path) as f:
            doc = json.load(f)
        context = context or doc.get("context", {})
        for b in doc.get("benchmarks", []):
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            name = b["name"].split("/")[0]
            ms = b["real_time"] * UNIT_TO_MS[b.get("time_unit", "ns")]
            values = {k: v for k, v in b.items() if isinstance(v, (int, float))}
            values.update(ms=ms, us=ms * 1e3)
            results[name] = values
    return results, context or {}


def load_goals(path):
    rows = []
    with open(path) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            name, baseline, goal = (line.rstrip("\n").split("\t") + ["-", "-"])[:3]
            rows.append((name, baseline, goal))
    return rows


def show(ms):
    return f"{ms:.3f} ms" if ms < 100 else f"{ms:.0f} ms"


def main():
    results, context = load_results(sys.argv[2:])
    rows = load_goals(sys.argv[1])
    listed = {r[0] for r in rows} | {r[1] for r in rows}
    rows += [(name, "-", "-") for name in sorted(results) if name not in listed]
    load = context.get("load_avg") or []
    load_text = f", load average {' '.join(f'{v:.1f}' for v in load)}" if load else ""
    print(f"machine: {context.get('host_name', '?')}, {context.get('num_cpus', '?')} cpus "
          f"at {context.get('mhz_per_cpu', '?')} MHz, {context.get('date', '')}{load_text}")
    header = ("figure", "time", "baseline", "baseline time", "ratio", "goal", "met")
    table = [header]
    for name, baseline, goal in rows:
        figure = results.get(name)
        if figure is None:
            table.append((name, "not run", baseline, "", "", goal, ""))
            continue
        values = dict(figure)
        base = results.get(baseline) if baseline != "-" else None
        ratio = figure["ms"] / base["ms"] if base and base["ms"] > 0 else None
        values["ratio"] = ratio if ratio is not None else float("nan")
        met = ""
        if goal != "-":
            try:
                met = "yes" if eval(goal, {"__builtins__": {}}, values) else "NO"
            except Exception:  # a counter the goal names is missing
                met = "?"
        extra = ", ".join(f"{k} {figure[k]:{form}}" for k, form in SHOWN_COUNTERS if k in figure)
        table.append((name, show(figure["ms"]) + (f" ({extra})" if extra else ""),
                      baseline, show(base["ms"]) if base else "",
                      f"{ratio:.2f}x" if ratio is not None else "", goal, met))
    widths = [max(len(str(r[i])) for r in table) for i in range(len(header))]
    for i, r in enumerate(table):
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))


if __name__ == "__main__":
    main()
