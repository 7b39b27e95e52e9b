"""Reading the host's DXF files back with a real DXF reader (ezdxf), for the
tests' reader scripts: the file read as ezdxf takes it, its entities per
layer, the chaining of cut lines and their extents, the report.
"""
import ezdxf


def read(path):
    """The drawing of a DXF file the host wrote, read as it is."""
    return ezdxf.readfile(path)


def per_layer(msp):
    """The entities of a layout by (layer, type), in writing order."""
    layers = {}
    for e in msp:
        layers.setdefault((e.dxf.layer, e.dxftype()), []).append(e)
    return layers


def chain_gap(lines, joined):
    """The first pair of lines, in writing order and round to the first,
    where one does not end where the next starts (joined(end, start) is
    false); None when they form one closed chain."""
    for a, b in zip(lines, lines[1:] + lines[:1]):
        if not joined(a.dxf.end, b.dxf.start):
            return a, b
    return None


def line_extents(lines):
    """(min x, min y, max x, max y) of the lines' end points; infinite for
    no lines, so that they match no extents."""
    xs = [p.x for e in lines for p in (e.dxf.start, e.dxf.end)]
    ys = [p.y for e in lines for p in (e.dxf.start, e.dxf.end)]
    inf = float("inf")
    return (min(xs, default=inf), min(ys, default=inf), max(xs, default=-inf), max(ys, default=-inf))


def report(failures, summary=True):
    """Prints the failures (and with `summary` a last line); the exit code."""
    for f in failures:
        print("FAIL:", f)
    if summary:
        print("ok" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0
