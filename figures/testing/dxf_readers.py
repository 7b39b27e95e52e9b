#!/usr/bin/env python3
"""Opens the DXF files figure_dxf_readers wrote in two common DXF readers,
as they are:

  ezdxf     every file is read (ezdxf.readfile), audited without errors or
            fixes, and holds the entities the tests' own reader counted, per
            layer and type, within the same extents;
  LibreCAD  `librecad dxf2pdf` under xvfb-run prints every file to a PDF
            that poppler reads as one page or more, with something drawn
            on it where the file has lines, texts or faces.

  dxf_readers.py FOLDER      FOLDER/expected.txt names the files

Exit 0 when every file holds, 1 when not, 77 when a reader is missing.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
try:
    import dxfcheck  # noqa: E402
except ImportError:
    sys.exit(77)

# Files per LibreCAD run: one run starts the program once for all of them.
BATCH = 40
# Seconds a LibreCAD run may take before it counts as hung (a file it cannot
# read opens a message box and waits).
RUN_SECONDS = 240


def workers():
    return max(1, min(8, os.cpu_count() or 1))


def parse(line):
    words = line.split()
    counts, box = {}, None
    for w in words[1:]:
        key, value = w.split("=", 1)
        if key == "box":
            box = [float(v) for v in value.split(",")]
        elif key != "n":
            counts[key] = int(value)
    return words[0], counts, box


def points(e):
    kind = e.dxftype()
    if kind == "LINE":
        return [e.dxf.start, e.dxf.end]
    if kind == "POINT":
        return [e.dxf.location]
    if kind == "TEXT":
        return [e.dxf.insert]
    if kind == "3DFACE":
        return [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
    return []


def check_ezdxf(args):
    """The failures of one file in ezdxf."""
    path, counts, box = args
    name = os.path.basename(path)
    try:
        doc = dxfcheck.read(path)
    except Exception as e:  # every reading error is a failure of the file
        return [f"{name}: ezdxf cannot read it: {type(e).__name__}: {e}"]
    failures = []
    auditor = doc.audit()
    if auditor.has_errors or auditor.has_fixes:
        failures.append(f"{name}: ezdxf audit: {len(auditor.errors)} errors, {len(auditor.fixes)} fixes: "
                        f"{[str(m) for m in (auditor.errors + auditor.fixes)[:3]]}")
    got = {f"{layer}/{kind}": len(es) for (layer, kind), es in dxfcheck.per_layer(doc.modelspace()).items()}
    if got != counts:
        failures.append(f"{name}: ezdxf finds {sorted(got.items())}, the own reader {sorted(counts.items())}")
    ps = [p for e in doc.modelspace() for p in points(e)]
    if box is not None and ps:
        lo = [min(p[k] for p in ps) for k in range(3)]
        hi = [max(p[k] for p in ps) for k in range(3)]
        if any(not math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-9) for a, b in zip(lo + hi, box)):
            failures.append(f"{name}: ezdxf extents {lo + hi}, the own reader {box}")
    elif (box is None) != (not ps):
        failures.append(f"{name}: ezdxf finds {len(ps)} points, the own reader box {box}")
    return failures


def librecad_batch(args):
    """Prints a batch of files to PDFs in `out`; the failures of the run."""
    files, out = args
    try:
        run = subprocess.run(["librecad", "dxf2pdf", "-a", "-t", out] + files, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired:
        return [f"librecad did not finish within {RUN_SECONDS} s on {[os.path.basename(f) for f in files]}"]
    if run.returncode != 0:
        return [f"librecad exit {run.returncode}: {run.stdout.decode(errors='replace')[-500:]}"]
    return []


def librecad_all(out, files):
    """Under xvfb-run: every file to a PDF, batches side by side."""
    batches = [(files[i:i + BATCH], out) for i in range(0, len(files), BATCH)]
    with ThreadPoolExecutor(workers()) as pool:
        failures = [f for fs in pool.map(librecad_batch, batches) for f in fs]
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


def check_pdf(args):
    """The failures of one file's PDF: none, not one page, or blank although
    the file has lines, texts or faces to draw."""
    pdf, counts = args
    name = os.path.basename(pdf)
    if not os.path.isfile(pdf) or os.path.getsize(pdf) == 0:
        return [f"{name}: LibreCAD wrote no PDF"]
    info = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    pages = [line.split()[-1] for line in info.stdout.decode(errors="replace").splitlines()
             if line.startswith("Pages:")]
    if info.returncode != 0 or not pages or int(pages[0]) < 1:
        return [f"{name}: not a PDF of a page or more"]
    drawn = any(key.split("/")[1] in ("LINE", "TEXT", "3DFACE") for key in counts)
    page = subprocess.run(["pdftoppm", "-r", "20", "-gray", "-singlefile", pdf], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL)
    # A binary PGM: "P5", width, height, maximum, then a byte per pixel.
    pixels = page.stdout.split(maxsplit=4)[4] if page.stdout.startswith(b"P5") else b""
    if drawn and (not pixels or min(pixels) > 128):
        return [f"{name}: LibreCAD printed a blank page"]
    return []


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--librecad":
        # The part that runs under xvfb-run: the file list is in argv[3].
        with open(sys.argv[3]) as f:
            return librecad_all(sys.argv[2], f.read().split("\n")[:-1])
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for tool in ("librecad", "xvfb-run", "pdfinfo", "pdftoppm"):
        if not shutil.which(tool):
            print(f"{tool} is not installed")
            return 77
    folder = os.path.abspath(sys.argv[1])
    with open(os.path.join(folder, "expected.txt")) as f:
        rows = [parse(line) for line in f if line.strip()]
    failures = [] if rows else ["no files in expected.txt"]
    files = [os.path.join(folder, name) for name, _, _ in rows]

    with tempfile.TemporaryDirectory() as out:
        listing = os.path.join(out, "files.txt")
        with open(listing, "w") as f:
            f.write("".join(p + "\n" for p in files))
        pdfs = os.path.join(out, "pdf")
        os.mkdir(pdfs)
        # LibreCAD under its own X server while ezdxf reads the files.
        # Its settings go to a home of its own.
        home = os.path.join(out, "home")
        os.mkdir(home, 0o700)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=home)
        librecad = subprocess.Popen(["xvfb-run", "-a", "-n", "6400", sys.executable, os.path.abspath(__file__),
                                     "--librecad", pdfs, listing], stdin=subprocess.DEVNULL, env=env)
        with ProcessPoolExecutor(workers()) as pool:
            for fs in pool.map(check_ezdxf, [(os.path.join(folder, n), c, b) for n, c, b in rows], chunksize=4):
                failures += fs
        if librecad.wait() != 0:
            failures.append("librecad dxf2pdf failed")
        with ThreadPoolExecutor(workers()) as pool:
            for fs in pool.map(check_pdf, [(os.path.join(pdfs, os.path.splitext(n)[0] + ".pdf"), c)
                                           for n, c, _ in rows]):
                failures += fs
    print(f"{len(files)} files")
    return dxfcheck.report(failures)


if __name__ == "__main__":
    sys.exit(main())
