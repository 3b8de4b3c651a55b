#!/usr/bin/env python3
"""Runs what needs a process of its own (memory after 1 and after 100 runs, the start to the
first frame shown in a window, a whole headless bot run), then joins those with the
benchmarks' JSON into one report: <out>/report.json and a table with the goals beside the
figures, <out>/report.md (also printed).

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
FIRST_FRAME_LINE = "first frame shown"

# The goals, each as (limit, unit); a figure at or under its limit meets it.
GOAL_FRAME_RATIO = 2.0
GOAL_WINDOWED_MS = 2.0
GOAL_SLOWEST_MS = 4.0
GOAL_COLD_START_MS = 100.0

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
    /iterations:1 or /min_time:1.000); None when it did not run or was skipped."""
    for name, b in by_name.items():
        if (name == prefix or name.startswith(prefix + "/")) and not b.get("error_occurred"):
            return b
    return None


def time_us(b):
    if b is None:
        return None
    return b["real_time"] * UNIT_TO_US.get(b.get("time_unit", "ns"), 1e-3)


def counter(b, name):
    return b.get(name) if b else None


def run_program(exe, args):
    """Wall seconds of one headless run of the program in a fresh data folder."""
    with tempfile.TemporaryDirectory(prefix="tolvaro-bench-") as data:
        start = time.perf_counter()
        subprocess.run([exe, "--headless", "--data-dir", data] + args, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.perf_counter() - start


def first_frame_ms(exe):
    """Milliseconds from starting the program in a window (SDL's software renderer) to its
    saying that the first frame is shown; None without a display."""
    if not os.environ.get("DISPLAY"):
        return None
    env = dict(os.environ, SDL_RENDER_DRIVER="software")
    with tempfile.TemporaryDirectory(prefix="tolvaro-bench-") as data:
        start = time.perf_counter()
        p = subprocess.Popen([exe, "--data-dir", data, "--frames", "2"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        shown = None
        for line in p.stderr:
            if FIRST_FRAME_LINE in line:
                shown = (time.perf_counter() - start) * 1e3
                break
        p.stderr.close()
        p.wait()
        return shown


def memory_after(bench_exe, runs, out):
    """The memory benchmark for `runs` runs, alone in its process."""
    path = os.path.join(out, f"memory_{runs}.json")
    subprocess.run([bench_exe, f"--benchmark_filter=^BM_MemoryAfterRuns/{runs}/",
                    f"--benchmark_out={path}", "--benchmark_out_format=json"], check=True,
                   stdout=subprocess.DEVNULL)
    _, _, by_name = load_benchmarks(path)
    return find(by_name, f"BM_MemoryAfterRuns/{runs}")


def fmt_us(us):
    if us is None:
        return "n/a"
    if us >= 1e6:
        return f"{us / 1e6:.2f} s"
    if us >= 1e3:
        return f"{us / 1e3:.2f} ms"
    return f"{us:.1f} µs"


def fmt_ms(ms):
    return "n/a" if ms is None else f"{ms:.2f} ms"


def ratio(a, b):
    return f"{a / b:.1f}x" if a and b else "n/a"


def met(value, limit):
    if value is None:
        return "n/a"
    return "yes" if value <= limit else "no"


def main():
    build, out = sys.argv[1], sys.argv[2]
    exe = os.path.join(build, "tolvaro")
    bench_exe = os.path.join(build, "tolvaro_bench")
    context, raw, by_name = load_benchmarks(os.path.join(out, "benchmarks.json"))

    cold = [ms for ms in (first_frame_ms(exe) for _ in range(COLD_START_RUNS)) if ms is not None]
    cold_ms = statistics.median(cold) if cold else None
    whole = [run_program(exe, ["--scene", "Main", "--bot", "--frames", str(FPS_FRAMES)])
             for _ in range(FPS_RUNS)]
    fps_program = FPS_FRAMES / statistics.median(whole)
    mem1 = memory_after(bench_exe, 1, out) or {}
    mem100 = memory_after(bench_exe, 100, out) or {}

    frame_b = find(by_name, "BM_MainFrameAgainstBareStep")
    frame = counter(frame_b, "frame_us")
    bare = counter(frame_b, "bare_steps_us")
    replay_steps = counter(frame_b, "replay_steps") or 0
    frame_ratio = frame / bare if frame and bare else None
    windowed = time_us(find(by_name, "BM_WindowedSoftwareFrameOfMain"))
    windowed_empty = time_us(find(by_name, "BM_WindowedSoftwareEmptyFrame"))
    windowed_ms = windowed / 1e3 if windowed else None
    slow = find(by_name, "BM_SlowestFrames") or {}
    reload_main = time_us(find(by_name, "BM_ReloadMain"))
    load_1000 = time_us(find(by_name, "BM_LoadSceneOf1000Objects"))
    render = time_us(find(by_name, "BM_Render150SpritesAnd20Labels"))
    render_empty = time_us(find(by_name, "BM_RenderEmptyFrame"))
    terrain = time_us(find(by_name, "Terrain/GenerationPass100"))
    placement = time_us(find(by_name, "Terrain/PlacementPass/250"))
    decode_largest = time_us(find(by_name, "BM_DecodeLargestAllowedPng"))
    save = find(by_name, "BM_SaveProgress")
    misbehaving = [b for name, b in by_name.items()
                   if name.startswith("BM_FrameWhileAServerMisbehaves/")]
    slowest_misbehaving = max((b.get("slowest_ms", 0) for b in misbehaving), default=None)
    mean_misbehaving = max((time_us(b) for b in misbehaving), default=None)

    def slowest(kind, what):
        ms = slow.get(f"{kind}_ms")
        return {"what": f"Slowest frame of {what}", "goal": f"≤ {GOAL_SLOWEST_MS:.0f} ms",
                "value_ms": ms, "measured": fmt_ms(ms),
                "against": (f"wall {slow.get(kind + '_wall_ms', 0):.2f} ms, processor "
                            f"{slow.get(kind + '_cpu_ms', 0):.2f} ms; "
                            f"{slow.get(kind + '_frames', 0):.0f} such frames in "
                            f"{slow.get('frames', 0):.0f} played"),
                "met": met(ms, GOAL_SLOWEST_MS)}

    rss1, rss100 = mem1.get("rss_kb"), mem100.get("rss_kb")
    rows = [
        {"what": "Frame of the play scene, bot playing (its thinking left out), headless",
         "goal": f"≤ {GOAL_FRAME_RATIO:.0f}x the bare step", "value": frame_ratio,
         "measured": (f"{frame:.1f} µs, {frame_ratio:.2f}x" if frame_ratio else "n/a"),
         "against": (f"bare Box2D steps of copies of its worlds {bare:.1f} µs (its own, and "
                     f"{replay_steps:.2f} of the ghost's replay a frame)" if bare else "n/a"),
         "met": met(frame_ratio, GOAL_FRAME_RATIO)},
        {"what": "Windowed frame of the play scene, 1280x720, software renderer",
         "goal": f"≤ {GOAL_WINDOWED_MS:.0f} ms of processor time", "value_ms": windowed_ms,
         "measured": fmt_ms(windowed_ms),
         "against": f"empty frame {fmt_us(windowed_empty)} (clear, blow-up, present)",
         "met": met(windowed_ms, GOAL_WINDOWED_MS)},
        slowest("game_over", "a game over (with its save)"),
        slowest("milestone", "a milestone"),
        slowest("reload", "a reload of the play scene"),
        {"what": "Cold start to the first frame shown in a window",
         "goal": f"< {GOAL_COLD_START_MS:.0f} ms", "value_ms": cold_ms,
         "measured": (f"{cold_ms:.0f} ms (median of {len(cold)})" if cold_ms else "n/a"),
         "against": (f"{min(cold):.0f} .. {max(cold):.0f} ms, software renderer" if cold
                     else "no display"),
         "met": "n/a" if cold_ms is None else ("yes" if cold_ms < GOAL_COLD_START_MS else "no")},
        {"what": "Resident memory after 1 and 100 runs, each in its own process", "goal": "",
         "value_kb": [rss1, rss100],
         "measured": (f"{rss1 / 1024:.1f} MB / {rss100 / 1024:.1f} MB" if rss1 and rss100
                      else "n/a"),
         "against": (f"growth {(rss100 - rss1) / 1024:.2f} MB, of which pictures loaded once "
                     f"{(mem100.get('texture_kb', 0) - mem1.get('texture_kb', 0)) / 1024:.2f}"
                     f" MB" if rss1 and rss100 else "n/a"), "met": ""},
        {"what": "Frames per second headless", "goal": "", "value": round(fps_program),
         "measured": f"{fps_program:,.0f} (whole program, bot included, {FPS_FRAMES} frames)",
         "against": f"{1e6 / frame:,.0f} from the in-process frame" if frame else "n/a",
         "met": ""},
        {"what": "Scene load (the play scene again)", "goal": "", "value_us": reload_main,
         "measured": fmt_us(reload_main),
         "against": f"a 1000-object scene from text {fmt_us(load_1000)}", "met": ""},
        {"what": "Headless render, 150 sprites and 20 labels", "goal": "", "value_us": render,
         "measured": fmt_us(render),
         "against": f"empty frame {fmt_us(render_empty)} ({ratio(render, render_empty)})",
         "met": ""},
        {"what": "Terrain generation pass, 100 units", "goal": "", "value_us": terrain,
         "measured": fmt_us(terrain),
         "against": f"placement pass over 250 units {fmt_us(placement)}", "met": ""},
        {"what": "Slowest frame while a server misbehaves", "goal": "",
         "value_ms": slowest_misbehaving,
         "measured": (f"{slowest_misbehaving:.1f} ms" if slowest_misbehaving is not None
                      else "n/a"),
         "against": (f"budget {FRAME_BUDGET_MS:.1f} ms; worst mean {fmt_us(mean_misbehaving)}"
                     f" over {len(misbehaving)} kinds"), "met": ""},
        {"what": "Decode of the largest picture the limits allow", "goal": "",
         "value_us": decode_largest, "measured": fmt_us(decode_largest),
         "against": f"budget {FRAME_BUDGET_MS:.1f} ms (one frame, on the main thread)",
         "met": ""},
        {"what": "Save of progress (flushed to disk)", "goal": "", "value_us": time_us(save),
         "measured": fmt_us(time_us(save)),
         "against": (f"slowest {save.get('slowest_ms', 0):.1f} ms" if save else "n/a"),
         "met": ""},
    ]

    report = {
        "generated": datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds"),
        "machine": {k: context.get(k) for k in ("host_name", "num_cpus", "mhz_per_cpu",
                                                 "library_build_type")},
        "display": os.environ.get("TOLVARO_BENCH_DISPLAY") or os.environ.get("DISPLAY"),
        "rows": rows,
        "cold_start_ms": cold,
        "headless_run_seconds": whole,
        "memory": {"after_1_run": mem1, "after_100_runs": mem100},
        "benchmarks": raw,
    }
    with open(os.path.join(out, "report.json"), "w") as f:
        json.dump(report, f, indent=2)
        f.write("\n")

    lines = ["| What | Goal | Measured | Against | Met |", "|---|---|---|---|---|"]
    lines += [f"| {r['what']} | {r['goal']} | {r['measured']} | {r['against']} | {r['met']} |"
              for r in rows]
    cpus = context.get("num_cpus", "?")
    table = "\n".join(lines)
    text = (f"# Benchmarks\n\n{report['generated']}, {cpus} cores. "
            f"All benchmarks: benchmarks.json; this table and the runs of their own: "
            f"report.json.\n\n{table}\n")
    with open(os.path.join(out, "report.md"), "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
