#!/usr/bin/env python3
"""Runs the benchmarks against an nginx of our own on loopback and prints the tables.

usage: run_bench.py BUILD_DIR [--reps N] [--calls N] [--memory-calls N] [--first-samples N]
                    [--micro-time SECONDS] [--cpus LIST] [--server-cpus LIST] [--warm-only]
"""

import argparse
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CAPTURED = os.path.join(SOURCE, "tests", "peer", "captured")

NGINX_CONF = """daemon off;
master_process on;
worker_processes 1;
pid {dir}/nginx.pid;
error_log {dir}/error.log warn;
events {{ worker_connections 64; }}
http {{
  access_log off;
  client_body_temp_path {dir}/body;
  proxy_temp_path {dir}/proxy;
  fastcgi_temp_path {dir}/fastcgi;
  uwsgi_temp_path {dir}/uwsgi;
  scgi_temp_path {dir}/scgi;
  keepalive_requests 100000000;
  keepalive_timeout 120s;
  tcp_nodelay on;
  server_tokens on;
  server {{
    listen 127.0.0.1:{port};
    root {dir}/www;
    default_type "text/xml; charset=utf-8";
    client_max_body_size 0;
    add_header X-AspNet-Version 4.0.30319;
    add_header Cache-Control "private, max-age=0";
    location = /Authenticate.asmx {{
      if ($request_method = POST) {{ return 200 '{answer}'; }}
      try_files /Authenticate.wsdl =404;
    }}
    location = /Large.asmx {{
      try_files /Large.wsdl =404;
    }}
  }}
}}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Nginx:
    """nginx as our own process, on a generated configuration in a temporary directory."""

    def __init__(self, directory, port):
        self.port = port
        self.proc = subprocess.Popen(
            pinned(["nginx", "-p", directory, "-c", os.path.join(directory, "nginx.conf"),
                    "-e", os.path.join(directory, "error.log")], "server"),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return
            except OSError:
                if self.proc.poll() is not None:
                    break
                time.sleep(0.05)
        self.stop()
        sys.exit("nginx did not start; see " + os.path.join(directory, "error.log"))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


# The cores the measured programs run on (--cpus), and nginx (--server-cpus): fixed cores keep
# other work on a shared machine from moving them around.
PINNING = {"programs": [], "server": []}

# The small parent of every fresh process measured, and the file it writes the figures to.
FRESH = {"launcher": "", "figures": ""}


def pinned(argv, who="programs"):
    return PINNING[who] + argv


def run(argv, env=None, timeout=600):
    """Runs one program; its figures line, wall ms from exec to exit, CPU ms and peak RSS KiB."""
    argv = pinned(argv)
    start = time.monotonic_ns()
    child_env = dict(os.environ, BENCH_EXEC_NS=str(start), **(env or {}))
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=child_env)
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        sys.exit("timed out: " + " ".join(argv))
    wall = (time.monotonic_ns() - start) / 1e6
    if proc.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (proc.returncode, " ".join(argv), err.decode()))
    return parse_figures(out.decode()), wall


def fresh(argv, **streams):
    """Runs one program as the child of fresh_process: its exit status, its standard output (when
    piped) and its own figures, wall ms from the fork to its exit, CPU ms and peak RSS KiB from
    wait4. A child forked by this runner would carry the runner's peak over as its own (fork
    copies it, exec keeps it); fresh_process is small, so the peak is the program's."""
    proc = subprocess.Popen([FRESH["launcher"], FRESH["figures"]] + pinned(argv), **streams)
    out, _ = proc.communicate()
    if proc.returncode != 0:
        return proc.returncode, out, {}
    with open(FRESH["figures"]) as f:
        return 0, out, parse_figures(f.read())


def run_usage(argv):
    """As run(), with the process's own wall time, CPU time and peak RSS (see fresh())."""
    status, out, usage = fresh(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if status != 0:
        sys.exit("failed (%d): %s" % (status, " ".join(argv)))
    return dict(parse_figures(out.decode()), **usage)


def run_userauth(program, wsdl_url, ids_file, calls, directory):
    """userauth over the AuthIDs of a file, its TSV records into a file: the whole process from
    exec to exit (start-up and the WSDL fetch included), its own figures (see fresh())."""
    out_file = os.path.join(directory, "userauth.tsv")
    err_file = os.path.join(directory, "userauth.err")
    with open(ids_file, "rb") as ids, open(out_file, "wb") as out, open(err_file, "wb") as err:
        status, _, usage = fresh([program, "--wsdl-location", wsdl_url, "--format", "tsv"],
                                 stdin=ids, stdout=out, stderr=err)
    with open(out_file, "rb") as out:
        records = out.read().count(b"\n")
    if status != 0 or records != calls:
        with open(err_file, "rb") as err:
            sys.exit("userauth failed (%d records of %d): %s" % (records, calls, err.read().decode()))
    return {"calls": calls, "wall_ms": usage["process_wall_ms"], "cpu_ms": usage["process_cpu_ms"],
            "peak_rss_kib": usage["process_peak_rss_kib"]}


def parse_figures(text):
    figures = {}
    for line in text.splitlines():
        for pair in line.split():
            if "=" in pair:
                name, value = pair.split("=", 1)
                figures[name] = float(value)
    return figures


def med(values):
    return "%s (%s–%s)" % (fmt(statistics.median(values)), fmt(min(values)), fmt(max(values)))


def fmt(value):
    if value >= 1000:
        return "%.0f" % value
    if value >= 100:
        return "%.1f" % value
    return "%.3g" % value


def table(title, header, rows):
    lines = ["", "### " + title, "", "| " + " | ".join(header) + " |",
             "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    print("\n".join(lines))
    sys.stdout.flush()


def alternate(reps, pairs):
    """Runs each (name, function) of `pairs` once per repetition, in turn, the order flipped
    every other repetition; returns the samples of each name."""
    samples = {name: [] for name, _ in pairs}
    for rep in range(reps):
        order = pairs if rep % 2 == 0 else list(reversed(pairs))
        for name, function in order:
            samples[name].append(function())
    return samples


def added_by_big_call(samples, request_bytes):
    """What the 32 MiB AuthID call adds above the resident memory before it (the caller's UTF-16
    text included), as a multiple of its request's size (the AuthID's bytes and the rest)."""
    added = statistics.median(s["peak_rss_kib"] - s["rss_before_kib"] for s in samples) * 1024
    return added / ((32 << 20) + request_bytes)


def ratio(a, b):
    return statistics.median(a) / statistics.median(b)


def column(samples, key):
    return [s[key] for s in samples]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--reps", type=int, default=7)
    parser.add_argument("--calls", type=int, default=20000)
    parser.add_argument("--memory-calls", type=int, default=100000)
    parser.add_argument("--first-samples", type=int, default=21)
    parser.add_argument("--micro-time", default="0.5")
    parser.add_argument("--cpus", default="12,13", help="cores of the measured programs")
    parser.add_argument("--server-cpus", default="10,11", help="cores of nginx")
    parser.add_argument("--warm-only", action="store_true", help="stop after the warm loop")
    args = parser.parse_args()
    PINNING["programs"] = ["taskset", "-c", args.cpus] if args.cpus else []
    PINNING["server"] = ["taskset", "-c", args.server_cpus] if args.server_cpus else []
    bench = os.path.join(os.path.abspath(args.build), "bench")
    prog = lambda name: os.path.join(bench, name)

    directory = tempfile.mkdtemp(prefix="auth-bench-")
    os.chmod(directory, 0o755)  # nginx's workers read it as another user
    FRESH["launcher"] = prog("fresh_process")
    FRESH["figures"] = os.path.join(directory, "fresh.figures")
    nginx = None
    try:
        port = free_port()
        base = "http://127.0.0.1:%d" % port
        os.makedirs(os.path.join(directory, "www"))
        with open(os.path.join(CAPTURED, "wsdl.xml"), "rb") as f:
            wsdl = f.read().replace(b"127.0.0.1:39681", ("127.0.0.1:%d" % port).encode())
        with open(os.path.join(directory, "www", "Authenticate.wsdl"), "wb") as f:
            f.write(wsdl)
        large_file = os.path.join(directory, "www", "Large.wsdl")
        run([prog("make_large_wsdl"), large_file, base + "/Authenticate.asmx", "2000"])
        with open(os.path.join(CAPTURED, "person.xml"), "rb") as f:
            answer = f.read().decode()
        assert "'" not in answer and "\\" not in answer and "$" not in answer
        with open(os.path.join(directory, "nginx.conf"), "w") as f:
            f.write(NGINX_CONF.format(dir=directory, port=port, answer=answer))
        nginx = Nginx(directory, port)

        request = os.path.join(directory, "request.xml")
        run([prog("client_calls"), "request", request])
        wsdl_url = base + "/Authenticate.asmx?wsdl"
        large_url = base + "/Large.asmx?wsdl"
        address = base + "/Authenticate.asmx"
        print("## Run of %s" % time.strftime("%Y-%m-%d %H:%M %Z"))
        print("\nLoad average at the start: %.1f %.1f %.1f (1, 5, 15 min) on %d cores; programs on "
              "cores %s, nginx on %s" % (os.getloadavg() + (os.cpu_count(), args.cpus or "any",
                                                            args.server_cpus or "any")))
        print("\nServer: nginx on 127.0.0.1:%d; large WSDL %d bytes; answer %d bytes; request %d bytes"
              % (port, os.path.getsize(large_file), len(answer.encode()), os.path.getsize(request)))

        ids_file = os.path.join(directory, "authids.txt")
        with open(ids_file, "w") as f:
            f.writelines("id-%d\n" % i for i in range(args.calls))
        userauth = os.path.join(os.path.abspath(args.build), "src", "cli", "userauth")

        # Micro-benchmarks first, on a quiet machine.
        if not args.warm_only:
            print("\n### Micro-benchmarks\n\n```")
            sys.stdout.flush()
            for name in ("converter_bench", "wsdl_lookup_bench"):
                out = subprocess.run(pinned([prog(name), "--benchmark_min_time=" + args.micro_time]),
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True)
                print("\n".join(l for l in out.stdout.decode().splitlines()
                                 if l.startswith("BM_")))
            print("```")

        # Warm loop.
        n = str(args.calls)
        warm = alternate(args.reps, [
            ("client", lambda: run([prog("client_calls"), "loop", wsdl_url, n])[0]),
            ("floor", lambda: run([prog("floor_calls"), "loop", address, request, n])[0]),
            ("gSOAP", lambda: run([prog("gsoap_calls"), "loop", address, n])[0]),
            ("libcurl alone, answers dropped unread",
             lambda: run([prog("curl_option_cost"), "none", address, request, n])[0]),
            ("client, large WSDL", lambda: run([prog("client_calls"), "loop", large_url, n])[0]),
            ("userauth, AuthIDs from a file (whole process)",
             lambda: run_userauth(userauth, wsdl_url, ids_file, args.calls, directory)),
        ])
        rows = []
        per = {}
        for name, samples in warm.items():
            rate = [s["calls"] / s["wall_ms"] * 1e3 for s in samples]
            cpu = [s["cpu_ms"] * 1e3 / s["calls"] for s in samples]
            wall = [s["wall_ms"] * 1e3 / s["calls"] for s in samples]
            per[name] = (rate, cpu, wall)
            rows.append([name, med(rate), med(wall), med(cpu),
                         med([s["peak_rss_kib"] / 1024 for s in samples])])
        table("Warm loop: %s calls per process, %d repetitions" % (n, args.reps),
              ["program", "calls/s", "wall µs/call", "CPU µs/call", "peak RSS MiB"], rows)
        cli = per["userauth, AuthIDs from a file (whole process)"]
        table("userauth beside the window's loop and the floor (medians of this run)",
              ["ratio", "value"],
              [["calls/s, userauth / client", "%.3f" % ratio(cli[0], per["client"][0])],
               ["CPU per call, userauth / client", "%.3f" % ratio(cli[1], per["client"][1])],
               ["calls/s, userauth / floor", "%.3f" % ratio(cli[0], per["floor"][0])],
               ["CPU per call, userauth / floor", "%.3f" % ratio(cli[1], per["floor"][1])]])
        if args.warm_only:
            return

        # First call in a fresh process.
        first = alternate(args.first_samples, [
            ("client", lambda: run_usage([prog("client_calls"), "first", wsdl_url])),
            ("floor (GET + parse + POST)",
             lambda: run_usage([prog("floor_calls"), "first", wsdl_url, request])),
            ("client, large WSDL", lambda: run_usage([prog("client_calls"), "first", large_url])),
            ("floor, large WSDL",
             lambda: run_usage([prog("floor_calls"), "first", large_url, request])),
        ])
        rows = [[name, med(column(s, "process_wall_ms")), med(column(s, "process_cpu_ms")),
                 med([v / 1024 for v in column(s, "process_peak_rss_kib")])]
                for name, s in first.items()]
        table("First call: fresh process, exec to exit, %d samples" % args.first_samples,
              ["program", "wall ms", "CPU ms", "peak RSS MiB"], rows)

        # Large WSDL: the raw parse of the same bytes, in a fresh process of its own.
        parse = [run_usage([prog("floor_calls"), "parse", large_file])
                 for _ in range(args.first_samples)]
        table("Large WSDL (%d bytes, 2000 operations): raw libxml2 parse of the same bytes, %d "
              "samples" % (os.path.getsize(large_file), args.first_samples),
              ["what", "wall ms", "CPU ms", "peak RSS MiB"],
              [["process: exec, read the file, xmlReadMemory, free, exit",
                med(column(parse, "process_wall_ms")), med(column(parse, "process_cpu_ms")),
                med([v / 1024 for v in column(parse, "process_peak_rss_kib")])],
               ["xmlReadMemory alone, in that process", med(column(parse, "wall_ms")),
                med(column(parse, "cpu_ms")), ""]])

        # Memory.
        memory = run([prog("client_calls"), "memory", wsdl_url, str(args.memory_calls)])[0]
        big = [run([prog("client_calls"), "big", wsdl_url, "32"])[0] for _ in range(3)]
        table("Memory", ["measurement", "figure"], [
            ["RSS after %d warm-up calls" % 100, "%d KiB" % memory["rss_start_kib"]],
            ["RSS after %d calls" % memory["calls"], "%d KiB" % memory["rss_end_kib"]],
            ["highest of ten samples on the way", "%d KiB" % memory["rss_max_kib"]],
            ["32 MiB AuthID: resident before the call (its 64 MiB UTF-16 text made)",
             med([b["rss_before_kib"] / 1024 for b in big]) + " MiB"],
            ["32 MiB AuthID: peak during the call",
             med([b["peak_rss_kib"] / 1024 for b in big]) + " MiB"],
            ["32 MiB AuthID: call wall time", med(column(big, "wall_ms")) + " ms"],
            ["32 MiB AuthID: added above the caller's text, / the request's size",
             "%.3f" % added_by_big_call(big, os.path.getsize(request))],
        ])

        # Window start-up.
        offscreen = {"QT_QPA_PLATFORM": "offscreen"}
        window = alternate(args.first_samples, [
            ("client window", lambda: run([prog("window_start")], offscreen)[0]),
            ("bare Qt, same widgets", lambda: run([prog("bare_window")], offscreen)[0]),
        ])
        table("Window start-up: exec to first paint, offscreen, %d samples" % args.first_samples,
              ["program", "shown ms", "CPU ms", "peak RSS MiB"],
              [[name, med(column(s, "shown_ms")), med(column(s, "cpu_ms")),
                med([v / 1024 for v in column(s, "peak_rss_kib")])] for name, s in window.items()])

        fw = lambda name, key: column(first[name], key)
        goals = [
            ("warm calls/s, client / gSOAP", ratio(per["client"][0], per["gSOAP"][0]), "≥ 1.0"),
            ("warm CPU per call, client / gSOAP", ratio(per["client"][1], per["gSOAP"][1]),
             "≤ 1.0"),
            ("warm calls/s, client / floor", ratio(per["client"][0], per["floor"][0]), "≥ 1.0"),
            ("warm CPU per call, client / floor", ratio(per["client"][1], per["floor"][1]),
             "—"),
            ("warm CPU per call, gSOAP / libcurl alone",
             ratio(per["gSOAP"][1], per["libcurl alone, answers dropped unread"][1]), "—"),
            ("first call wall, client / floor",
             ratio(fw("client", "process_wall_ms"),
                   fw("floor (GET + parse + POST)", "process_wall_ms")), "≤ 1.2"),
            ("large-WSDL first call wall, client / floor GET + parse + POST",
             ratio(fw("client, large WSDL", "process_wall_ms"),
                   fw("floor, large WSDL", "process_wall_ms")), "—"),
            ("large-WSDL first call wall, client / raw parse process",
             ratio(fw("client, large WSDL", "process_wall_ms"),
                   column(parse, "process_wall_ms")), "≤ 1.1"),
            ("large-WSDL later call CPU, large / small WSDL",
             ratio(per["client, large WSDL"][1], per["client"][1]), "—"),
            ("memory over %d calls, end / start" % memory["calls"],
             memory["rss_end_kib"] / memory["rss_start_kib"], "flat"),
            ("start-up, client window / bare Qt",
             ratio(column(window["client window"], "shown_ms"),
                   column(window["bare Qt, same widgets"], "shown_ms")), "≤ 1.5"),
        ]
        table("Ratios (medians of this run)", ["ratio", "value", "goal"],
              [[name, "%.3f" % value, goal] for name, value, goal in goals])
        print("\nWarm loop, client / gSOAP: %.3f× the calls/s, %.3f× the CPU per call; "
              "client / floor: %.3f× the calls/s" % (goals[0][1], goals[1][1], goals[2][1]))
        print("\nLoad average at the end: %.1f %.1f %.1f" % os.getloadavg())
    finally:
        if nginx:
            nginx.stop()
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()
