#!/usr/bin/env python3
"""A tiny X client for the window test, through libX11 and nothing else:
  xwin.py pixel WINDOW X Y   prints the window's pixel at (X, Y) as "R G B"
  xwin.py close WINDOW       asks the window to close as a window manager's close button does
                             (a WM_DELETE_WINDOW message; xdotool windowclose destroys the
                             window instead, which no program survives cleanly)
  xwin.py shot WINDOW W H F  saves the window's top-left W x H pixels as the PNG file F"""
import ctypes
import struct
import sys
import zlib

c_long, c_ulong, c_int, c_void_p = ctypes.c_long, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = c_ulong
x11.XInternAtom.argtypes = [c_void_p, ctypes.c_char_p, c_int]
x11.XSendEvent.argtypes = [c_void_p, c_ulong, c_int, c_long, c_void_p]
x11.XFlush.argtypes = [c_void_p]
x11.XCloseDisplay.argtypes = [c_void_p]


class XImage(ctypes.Structure):  # the leading fields of Xlib's XImage
    _fields_ = [("width", c_int), ("height", c_int), ("xoffset", c_int), ("format", c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", c_int),
                ("bitmap_unit", c_int), ("bitmap_bit_order", c_int), ("bitmap_pad", c_int),
                ("depth", c_int), ("bytes_per_line", c_int), ("bits_per_pixel", c_int),
                ("red_mask", c_ulong), ("green_mask", c_ulong), ("blue_mask", c_ulong)]


x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [c_void_p, c_ulong, c_int, c_int, ctypes.c_uint, ctypes.c_uint, c_ulong,
                          c_int]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("window", c_ulong), ("message_type", c_ulong),
                ("format", c_int), ("data", c_long * 5), ("pad", c_long * 12)]


def channel(value, mask):
    shift = (mask & -mask).bit_length() - 1
    top = mask >> shift
    return round(((value & mask) >> shift) * 255 / top) if top else 0


def pixel(display, window, x, y):
    image = x11.XGetImage(display, window, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        sys.exit("xwin: cannot read the window")
    img = image.contents
    size = max(1, img.bits_per_pixel // 8)
    raw = bytes(img.data[i] for i in range(size))
    value = int.from_bytes(raw, "little" if img.byte_order == 0 else "big")
    print(channel(value, img.red_mask), channel(value, img.green_mask),
          channel(value, img.blue_mask))


def shot(display, window, width, height, path):
    image = x11.XGetImage(display, window, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        sys.exit("xwin: cannot read the window")
    img = image.contents
    size = max(1, img.bits_per_pixel // 8)
    order = "little" if img.byte_order == 0 else "big"
    data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
    rows = bytearray()
    for y in range(img.height):
        rows.append(0)  # no filter
        line = data[y * img.bytes_per_line:]
        for x in range(img.width):
            value = int.from_bytes(line[x * size:(x + 1) * size], order)
            rows += bytes((channel(value, img.red_mask), channel(value, img.green_mask),
                           channel(value, img.blue_mask)))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", img.width, img.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def close(display, window):
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = window
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
        sys.exit("xwin: the close request was not sent")
    x11.XFlush(display)


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("pixel", "close", "shot"):
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xwin: cannot open the display")
    window = int(sys.argv[2])
    if sys.argv[1] == "pixel":
        pixel(display, window, int(sys.argv[3]), int(sys.argv[4]))
    elif sys.argv[1] == "shot":
        shot(display, window, int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    else:
        close(display, window)
    x11.XCloseDisplay(display)


main()
