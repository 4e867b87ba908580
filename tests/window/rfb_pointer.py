#!/usr/bin/python3
"""Drives a VNC server's pointer over its Unix socket: the few messages of the RFB protocol
(RFC 6143) that a pointer needs, with no authentication.

    rfb_pointer.py SOCKET STEP...

Each STEP is "move,X,Y", "press,X,Y" or "release,X,Y" in the server's framebuffer pixels,
with the left button, sent in order; the connection stays open until every step is sent.
"""
import socket
import struct
import sys


def receive(connection, size):
    data = b""
    while len(data) < size:
        chunk = connection.recv(size - len(data))
        if not chunk:
            sys.exit("rfb_pointer: the server closed the connection")
        data += chunk
    return data


def main():
    connection = socket.socket(socket.AF_UNIX)
    connection.connect(sys.argv[1])
    version = receive(connection, 12)
    if not version.startswith(b"RFB 003."):
        sys.exit(f"rfb_pointer: no RFB server: {version!r}")
    connection.sendall(b"RFB 003.008\n")
    kinds = receive(connection, receive(connection, 1)[0])
    if 1 not in kinds:  # 1: no authentication
        sys.exit(f"rfb_pointer: the server asks for authentication {list(kinds)}")
    connection.sendall(bytes([1]))
    if struct.unpack(">I", receive(connection, 4))[0] != 0:
        sys.exit("rfb_pointer: the server refused the connection")
    connection.sendall(bytes([1]))  # shared
    receive(connection, 20)  # width, height, pixel format
    receive(connection, struct.unpack(">I", receive(connection, 4))[0])  # name
    buttons = 0
    for step in sys.argv[2:]:
        what, x, y = step.split(",")
        buttons = {"move": buttons, "press": 1, "release": 0}[what]
        connection.sendall(struct.pack(">BBHH", 5, buttons, int(x), int(y)))
    connection.close()


main()
