#!/usr/bin/env python3
"""Picture of an X display with translucent (32-bit) windows composited.

Plain `xwd -root` shows 32-bit (ARGB) top-level windows black on a display
without a compositor. This takes the root, then every mapped top-level window
(bottom to top) with `xwd -id`, blends ARGB windows by their alpha over what
lies below, each only inside its shape (a window cut open shows what lies
under it, as on the screen), and writes a PNG. Pure Python (zlib, and the
X libraries through ctypes for the shapes).

Usage: DISPLAY=:61 python3 xshot.py OUT.png            (the whole screen)
       DISPLAY=:61 python3 xshot.py OUT.png WINDOW-ID  (one window alone)
"""
import ctypes
import os
import re
import struct
import subprocess
import sys
import zlib


def xwd(args):
    data = subprocess.run(["xwd", "-silent"] + args, check=True, stdout=subprocess.PIPE).stdout
    f = struct.unpack(">25I", data[:100])
    header_size, version, fmt, depth, width, height = f[0], f[1], f[2], f[3], f[4], f[5]
    byte_order, bpp, bytes_per_line, ncolors = f[7], f[11], f[12], f[19]
    if fmt != 2 or bpp not in (24, 32):
        raise SystemExit("unsupported xwd: format %d bpp %d" % (fmt, bpp))
    off = header_size + ncolors * 12
    return dict(depth=depth, w=width, h=height, bo=byte_order, bpp=bpp, bpl=bytes_per_line,
                pix=data[off:off + bytes_per_line * height])


def pixel_rows(img):
    """Rows of (r, g, b, a) byte strings: bytearray of 4*w per row."""
    w, h, bpl, step = img["w"], img["h"], img["bpl"], img["bpp"] // 8
    pix = img["pix"]
    rows = []
    for y in range(h):
        line = pix[y * bpl:y * bpl + w * step]
        out = bytearray(4 * w)
        if step == 4 and img["bo"] == 0:  # LSBFirst: B G R A in memory
            out[0::4] = line[2::4]
            out[1::4] = line[1::4]
            out[2::4] = line[0::4]
            out[3::4] = line[3::4] if img["depth"] == 32 else b"\xff" * w
        elif step == 4:  # MSBFirst: A R G B
            out[0::4] = line[1::4]
            out[1::4] = line[2::4]
            out[2::4] = line[3::4]
            out[3::4] = line[0::4] if img["depth"] == 32 else b"\xff" * w
        else:
            out[0::4] = line[2::3]
            out[1::4] = line[1::3]
            out[2::4] = line[0::3]
            out[3::4] = b"\xff" * w
        rows.append(out)
    return rows


class XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


def shape_reader():
    """A function giving a window's bounding shape as (x, y, w, h) rectangles
    in its own coordinates, or None where it cannot be read (then the whole
    window counts)."""
    try:
        x11 = ctypes.CDLL("libX11.so.6")
        xext = ctypes.CDLL("libXext.so.6")
    except OSError:
        return lambda wid: None
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    # A window that went while it was asked about ends nothing.
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    ignore = handler_type(lambda d, e: 0)
    x11.XSetErrorHandler.argtypes = [handler_type]
    x11.XSetErrorHandler(ignore)
    xext.XShapeGetRectangles.restype = ctypes.POINTER(XRectangle)
    xext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    display = x11.XOpenDisplay(None)
    if not display:
        return lambda wid: None

    def read(wid):
        count, ordering = ctypes.c_int(0), ctypes.c_int(0)
        rects = xext.XShapeGetRectangles(display, int(wid, 16), 0, ctypes.byref(count), ctypes.byref(ordering))
        if not rects:
            return None
        out = [(rects[i].x, rects[i].y, rects[i].width, rects[i].height) for i in range(count.value)]
        x11.XFree(rects)
        return out
    read.keep = ignore  # the handler lives as long as the reader
    return read


def top_windows():
    """Mapped top-level windows, bottom to top, with their absolute geometry."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], check=True, stdout=subprocess.PIPE,
                          text=True, errors="replace").stdout
    ids = re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.M)
    wins = []
    for wid in ids:
        info = subprocess.run(["xwininfo", "-id", wid], stdout=subprocess.PIPE, text=True,
                              errors="replace").stdout
        if "Map State: IsViewable" not in info:
            continue
        g = {k: int(re.search(k + r":\s+(-?\d+)", info).group(1))
             for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        wins.append((wid, g["Absolute upper-left X"], g["Absolute upper-left Y"], g["Width"], g["Height"]))
    # xwininfo lists the children top-most first.
    return list(reversed(wins))


def blend(canvas, cw, ch, rows, x0, y0):
    for dy, row in enumerate(rows):
        y = y0 + dy
        if y < 0 or y >= ch:
            continue
        w = len(row) // 4
        a0 = max(0, -x0)
        a1 = min(w, cw - x0)
        if a1 <= a0:
            continue
        dst = canvas[y]
        alphas = row[3 + 4 * a0:4 * a1:4]
        if alphas == b"\xff" * (a1 - a0):
            dst[4 * (x0 + a0):4 * (x0 + a1)] = row[4 * a0:4 * a1]
            continue
        for x in range(a0, a1):
            a = row[4 * x + 3]
            if a == 0:
                continue
            d = 4 * (x0 + x)
            if a == 255:
                dst[d:d + 4] = row[4 * x:4 * x + 4]
                continue
            # Premultiplied ARGB: colour + (1 - alpha) * below.
            for c in range(3):
                dst[d + c] = min(255, row[4 * x + c] + (dst[d + c] * (255 - a)) // 255)


def write_png(path, rows, w, h):
    def rgb(r):
        o = bytearray(3 * w)
        o[0::3], o[1::3], o[2::3] = r[0::4], r[1::4], r[2::4]
        return b"\x00" + bytes(o)
    raw = b"".join(rgb(r) for r in rows)
    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = sys.argv[1]
    if len(sys.argv) > 2:
        img = xwd(["-id", sys.argv[2]])
        write_png(out, pixel_rows(img), img["w"], img["h"])
        print(out)
        return
    root = xwd(["-root"])
    cw, ch = root["w"], root["h"]
    canvas = pixel_rows(root)
    shape_of = shape_reader()
    for wid, x, y, w, h in top_windows():
        try:
            img = xwd(["-id", wid])
        except subprocess.CalledProcessError:
            continue  # the window went while we looked
        rows = pixel_rows(img)
        shape = shape_of(wid)
        if shape is None:
            blend(canvas, cw, ch, rows, x, y)
            continue
        for sx, sy, sw, sh in shape:
            part = [r[4 * max(0, sx):4 * (sx + sw)] for r in rows[max(0, sy):sy + sh]]
            blend(canvas, cw, ch, part, x + max(0, sx), y + max(0, sy))
    write_png(out, canvas, cw, ch)
    print(out)


if __name__ == "__main__":
    main()
