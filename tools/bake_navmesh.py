#!/usr/bin/env python3
"""Bakes the navigation meshes of the game's scenes (content/scenes/*.navmesh, with the hash of their sources in
*.navmesh.inputs) with the C++ baker tools/navbake, built optimised in build-tools/ (git ignores build*/).

A surface whose bake was made from the same sources is left as it is; the game loads a bake only when the hash of
its sources matches and builds the mesh itself otherwise. Run from anywhere:  python3 tools/bake_navmesh.py [--check]
--check changes nothing and fails when a bake is missing or stale.
"""
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = ROOT / "build-tools"


def main(argv):
    check = "--check" in argv[1:]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if not (BUILD / "build.ninja").exists():
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(BUILD), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DTENDRILS_BUILD_TESTS=OFF", "-DTENDRILS_BUILD_BENCH=OFF"], check=True,
                       stdout=subprocess.DEVNULL)
    jobs = str(min(4, os.cpu_count() or 1))
    subprocess.run(["cmake", "--build", str(BUILD), "--parallel", jobs, "--target", "tendrils_navbake"], check=True,
                   stdout=subprocess.DEVNULL)
    baker = BUILD / "tools" / "navbake" / "tendrils_navbake"
    args = [str(baker), "--content", str(ROOT / "content")] + (["--check"] if check else [])
    return subprocess.run(args, env=env).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
