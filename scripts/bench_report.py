#!/usr/bin/env python3
"""Times the program's start and a headless bot run, then joins those with the benchmarks'
JSON into one report: <out>/report.json and a short table, <out>/report.md (also printed).

    scripts/bench_report.py BUILD_DIR OUT_DIR

OUT_DIR/benchmarks.json must hold Google Benchmark's JSON output. Standard library only.
"""
import datetime
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

COLD_START_RUNS = 5
FPS_RUNS = 3
FPS_FRAMES = 36000
FRAME_BUDGET_MS = 1000.0 / 60.0

UNIT_TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def load_benchmarks(path):
    with open(path) as f:
        data = json.load(f)
    by_name = {}
    for b in data.get("benchmarks", []):
        # Repeated benchmarks report aggregates only: keep the mean under the plain name.
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") != "mean":
                continue
            name = b["run_name"]
        else:
            name = b["name"]
        by_name[name] = b
    return data.get("context", {}), data.get("benchmarks", []), by_name


def find(by_name, prefix):
    """The first benchmark whose name starts with prefix (names carry suffixes like
    /iterations:1 or /min_time:1.000)."""
    for name, b in by_name.items():
        if name == prefix or name.startswith(prefix + "/"):
            return b
    return None


def time_us(b):
    if b is None:
        return None
    return b["real_time"] * UNIT_TO_US.get(b.get("time_unit", "ns"), 1e-3)


def run_program(exe, args):
    """Wall seconds of one run of the program in a fresh data folder."""
    with tempfile.TemporaryDirectory(prefix="tolvaro-bench-") as data:
        start = time.perf_counter()
        subprocess.run([exe, "--headless", "--data-dir", data] + args, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.perf_counter() - start


def fmt_us(us):
    if us is None:
        return "n/a"
    if us >= 1e6:
        return f"{us / 1e6:.2f} s"
    if us >= 1e3:
        return f"{us / 1e3:.2f} ms"
    return f"{us:.1f} µs"


def ratio(a, b):
    return f"{a / b:.1f}x" if a and b else "n/a"


def main():
    build, out = sys.argv[1], sys.argv[2]
    exe = os.path.join(build, "tolvaro")
    context, raw, by_name = load_benchmarks(os.path.join(out, "benchmarks.json"))

    cold = [run_program(exe, ["--scene", "Main", "--frames", "1"]) * 1e3
            for _ in range(COLD_START_RUNS)]
    whole = [run_program(exe, ["--scene", "Main", "--bot", "--frames", str(FPS_FRAMES)])
             for _ in range(FPS_RUNS)]
    fps_program = FPS_FRAMES / statistics.median(whole)

    frame = time_us(find(by_name, "BM_MainFrameDuringABotRun"))
    physics = time_us(find(by_name, "BM_BarePhysicsStepOfMain"))
    reload_main = time_us(find(by_name, "BM_ReloadMain"))
    load_1000 = time_us(find(by_name, "BM_LoadSceneOf1000Objects"))
    render = time_us(find(by_name, "BM_Render150SpritesAnd20Labels"))
    render_empty = time_us(find(by_name, "BM_RenderEmptyFrame"))
    terrain = time_us(find(by_name, "Terrain/GenerationPass100"))
    placement = time_us(find(by_name, "Terrain/PlacementPass/250"))
    memory = find(by_name, "BM_MemoryOverRuns")
    mem = memory or {}
    decode_largest = time_us(find(by_name, "BM_DecodeLargestAllowedPng"))
    save = find(by_name, "BM_SaveProgress")
    misbehaving = [b for name, b in by_name.items()
                   if name.startswith("BM_FrameWhileAServerMisbehaves/")]
    slowest_misbehaving = max((b.get("slowest_ms", 0) for b in misbehaving), default=None)
    mean_misbehaving = max((time_us(b) for b in misbehaving), default=None)

    rows = [
        {"what": "Frame of the play scene, bot playing", "value_us": frame,
         "measured": fmt_us(frame),
         "against": f"bare physics step {fmt_us(physics)} ({ratio(frame, physics)})"},
        {"what": "Frames per second headless", "value": round(fps_program),
         "measured": f"{fps_program:,.0f} (whole program, {FPS_FRAMES} frames)",
         "against": f"{1e6 / frame:,.0f} from the in-process frame" if frame else "n/a"},
        {"what": "Scene load (the play scene again)", "value_us": reload_main,
         "measured": fmt_us(reload_main),
         "against": f"a 1000-object scene from text {fmt_us(load_1000)}"},
        {"what": "Render frame, 150 sprites and 20 labels", "value_us": render,
         "measured": fmt_us(render),
         "against": f"empty frame {fmt_us(render_empty)} ({ratio(render, render_empty)})"},
        {"what": "Terrain generation pass, 100 units", "value_us": terrain,
         "measured": fmt_us(terrain),
         "against": f"placement pass over 250 units {fmt_us(placement)}"},
        {"what": "Resident memory after 1 and 100 runs",
         "value_kb": [mem.get("rss_kb_after_1_run"), mem.get("rss_kb_after_100_runs")],
         "measured": (f"{mem.get('rss_kb_after_1_run', 0) / 1024:.1f} MB / "
                      f"{mem.get('rss_kb_after_100_runs', 0) / 1024:.1f} MB"),
         "against": (f"growth {mem.get('growth_kb', 0) / 1024:.2f} MB over "
                     f"{mem.get('runs', 0):.0f} runs, "
                     f"{mem.get('growth_beyond_textures_kb', 0) / 1024:.2f} MB of it beyond "
                     f"pictures loaded once")},
        {"what": "Cold start to first frame", "value_ms": statistics.median(cold),
         "measured": f"{statistics.median(cold):.0f} ms (median of {COLD_START_RUNS})",
         "against": f"{min(cold):.0f} .. {max(cold):.0f} ms"},
        {"what": "Slowest frame while a server misbehaves", "value_ms": slowest_misbehaving,
         "measured": (f"{slowest_misbehaving:.1f} ms" if slowest_misbehaving is not None
                      else "n/a"),
         "against": (f"budget {FRAME_BUDGET_MS:.1f} ms; worst mean {fmt_us(mean_misbehaving)}"
                     f" over {len(misbehaving)} kinds")},
        {"what": "Decode of the largest picture the limits allow", "value_us": decode_largest,
         "measured": fmt_us(decode_largest),
         "against": f"budget {FRAME_BUDGET_MS:.1f} ms (one frame, on the main thread)"},
        {"what": "Save of progress (flushed to disk)", "value_us": time_us(save),
         "measured": fmt_us(time_us(save)),
         "against": (f"slowest {save.get('slowest_ms', 0):.1f} ms" if save else "n/a")},
    ]

    report = {
        "generated": datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds"),
        "machine": {k: context.get(k) for k in ("host_name", "num_cpus", "mhz_per_cpu",
                                                 "library_build_type")},
        "rows": rows,
        "cold_start_ms": cold,
        "headless_run_seconds": whole,
        "benchmarks": raw,
    }
    with open(os.path.join(out, "report.json"), "w") as f:
        json.dump(report, f, indent=2)
        f.write("\n")

    lines = ["| What | Measured | Against |", "|---|---|---|"]
    lines += [f"| {r['what']} | {r['measured']} | {r['against']} |" for r in rows]
    cpus = context.get("num_cpus", "?")
    table = "\n".join(lines)
    text = (f"# Benchmarks\n\n{report['generated']}, {cpus} cores. "
            f"All benchmarks: benchmarks.json; this table and the start timings: report.json.\n\n"
            f"{table}\n")
    with open(os.path.join(out, "report.md"), "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
