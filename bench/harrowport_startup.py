#!/usr/bin/env python3
"""Start-up time of the portal shell program.

Starts build/dist/Harrowport ten times (after one warm-up run) from a scratch
copy of the installation folder, offscreen, with the recording module library
in place of Keelhub, and prints the median of every numbered step's time as
the program's own step lines give it ("2.1 CheckAppIsRun consume：12ms") and
the median totals from the program's start to its message loop and to the
main frame with its home tab shown (the end of its post-show steps).

    python3 bench/harrowport_startup.py [--runs 10] [--build build]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

# "<date> <time> [Debug] 2.1 CheckAppIsRun consume：12ms": every step label
# ends in "：" or ")" and is followed by its milliseconds.
STEP = re.compile(r"^\S+ \S+ \[\w+\] (\d+(?:\.\d+)? .*?[：)])(\d+)ms$", re.M)
LOOP = re.compile(r"Harrowport\.MessageLoop begin \[(\d+)ms\]")
HOME = re.compile(r"Harrowport\.MainFrameHomeShown \[(\d+)ms\]")
SKIP = {"DKDJ", "AppModules", "Log", "Data"}


def lay_out(dist, recorder, root):
    os.makedirs(root)
    for name in os.listdir(dist):
        if name in SKIP:
            continue
        src = os.path.join(dist, name)
        if os.path.isdir(src):
            shutil.copytree(src, os.path.join(root, name), symlinks=True)
        else:
            shutil.copy2(src, os.path.join(root, name))
    for d in ("Log", "Data"):
        os.makedirs(os.path.join(root, d))
    os.rename(os.path.join(root, "Modules/Keelhub.so"), os.path.join(root, "Modules/KeelhubReal.so"))
    shutil.copy2(recorder, os.path.join(root, "Modules/Keelhub.so"))
    with open(os.path.join(root, "AppComs/Main/OrvixCommon.ini"), "w") as f:
        f.write("[SysCofig]\nTimeSvcURL=http://127.0.0.1:9/\n")
    with open(os.path.join(root, "AppComs/Main/SysConfig.ini"), "w") as f:
        f.write("[individuation]\ncheckServerTime=0\n")


def run_once(root, scratch):
    log_dir = os.path.join(root, "Log")
    for name in os.listdir(log_dir):
        os.remove(os.path.join(log_dir, name))
    env = {
        "PATH": "/usr/bin:/bin",
        "QT_QPA_PLATFORM": "offscreen",
        "HOME": os.path.join(scratch, "home"),
        "CORVANE_DRIVE_C": os.path.join(scratch, "drive_c"),
        "CORVANE_DRIVE_D": os.path.join(scratch, "drive_d"),
        "CORVANE_RUNTIME_DIR": os.path.join(scratch, "runtime"),
        "CORVANE_REGISTRY_DIR": os.path.join(scratch, "registry"),
        "CORVANE_KEELHUB_RECORD": os.path.join(scratch, "record.txt"),
        "CORVANE_KEELHUB_FORWARD": os.path.join(root, "Modules/KeelhubReal.so"),
        "CORVANE_TEST_CLOSE_MS": "100",
    }
    subprocess.run([os.path.join(root, "Harrowport"), "FrameCode=A01"], cwd=root, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=False)
    text = ""
    for name in sorted(os.listdir(log_dir)):
        if name.startswith("Debug_"):
            with open(os.path.join(log_dir, name), encoding="utf-8", errors="replace") as f:
                text += f.read()
    steps = [(m.group(1).strip(), int(m.group(2))) for m in STEP.finditer(text)]
    loop = LOOP.search(text)
    home = HOME.search(text)
    return steps, (int(loop.group(1)) if loop else None), (int(home.group(1)) if home else None)


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--build", default=os.path.join(here, "build"))
    args = parser.parse_args()
    dist = os.path.join(args.build, "dist")
    recorder = os.path.join(args.build, "tests-bin/keelhub_recorder/KeelhubRecorder.so")
    for path in (os.path.join(dist, "Harrowport"), recorder):
        if not os.path.exists(path):
            sys.exit("missing %s: build first (bash scripts/build.sh)" % path)

    scratch = tempfile.mkdtemp(prefix="harrowport-bench-")
    try:
        for d in ("home", "drive_c", "drive_d", "registry"):
            os.makedirs(os.path.join(scratch, d))
        os.makedirs(os.path.join(scratch, "runtime"), mode=0o700)
        root = os.path.join(scratch, "install")
        lay_out(dist, recorder, root)
        run_once(root, scratch)  # warm-up: the portal database is created here
        per_step, order, totals, homes = {}, [], [], []
        for _ in range(args.runs):
            steps, total, home = run_once(root, scratch)
            if home is not None:
                homes.append(home)
            for name, ms in steps:
                if name not in per_step:
                    per_step[name] = []
                    order.append(name)
                per_step[name].append(ms)
            if total is not None:
                totals.append(total)
        print("%-58s %8s" % ("step (median of %d runs)" % args.runs, "ms"))
        for name in order:
            print("%-58s %8.1f" % (name, statistics.median(per_step[name])))
        slowest = max(order, key=lambda n: statistics.median(per_step[n])) if order else "-"
        print()
        print("slowest step: %s" % slowest)
        if totals:
            print("start to message loop: median %.1f ms (min %d, max %d, %d runs)"
                  % (statistics.median(totals), min(totals), max(totals), len(totals)))
        else:
            print("start to message loop: the loop was never reached")
        if homes:
            print("start to main frame with its home tab: median %.1f ms (min %d, max %d, %d runs)"
                  % (statistics.median(homes), min(homes), max(homes), len(homes)))
        else:
            print("start to main frame with its home tab: never reached")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
