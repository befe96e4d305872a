"""A game window under X, for the real-window scripts: its pixels, PNG screenshots, the window
manager's close request.

As a program: xwindow.py close WINDOW sends the close request."""
import ctypes
import os
import struct
import sys
import zlib

W, H = 800, 600

_x = ctypes.cdll.LoadLibrary("libX11.so.6")
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XGetImage.restype = ctypes.c_void_p
_x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                         ctypes.c_ulong, ctypes.c_int]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


class Window:
    def __init__(self, window):
        self.window = int(window)
        self.display = _x.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open the display")

    def shot(self, w=W, h=H):
        """The window's pixels (800 x 600 unless told) as rows of r, g, b bytes."""
        _x.XSync(self.display, 0)
        p = _x.XGetImage(self.display, self.window, 0, 0, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not p:
            sys.exit("cannot read the window's pixels")
        img = _XImage.from_address(p)
        if img.bits_per_pixel != 32:
            sys.exit("unexpected %d bits per pixel" % img.bits_per_pixel)
        raw = ctypes.string_at(img.data, img.bytes_per_line * h)
        rows = []
        for y in range(h):
            line = raw[y * img.bytes_per_line: y * img.bytes_per_line + w * 4]
            rgb = bytearray(w * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(bytes(rgb))
        return rows

    def close_request(self):
        ev = _Event()
        ev.client.type = 33  # ClientMessage
        ev.client.window = self.window
        ev.client.message_type = _x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        ev.client.format = 32
        ev.client.data[0] = _x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        ev.client.data[1] = 0  # CurrentTime
        _x.XSendEvent(self.display, self.window, 0, 0, ctypes.byref(ev))
        _x.XFlush(self.display)


def save_png(rows, path):
    w, h = len(rows[0]) // 3, len(rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    body = zlib.compress(b"".join(b"\0" + r for r in rows), 6)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", body) + chunk(b"IEND", b""))


def changed(a, b, rect):
    """How many pixels of rect (left, top, right, bottom; right and bottom excluded) differ."""
    left, top, right, bottom = rect
    n = 0
    for y in range(top, bottom):
        ra, rb = a[y], b[y]
        for i in range(left, right):
            if ra[3 * i:3 * i + 3] != rb[3 * i:3 * i + 3]:
                n += 1
    return n


if __name__ == "__main__" and len(sys.argv) == 3 and sys.argv[1] == "close":
    Window(sys.argv[2]).close_request()
