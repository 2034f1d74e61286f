#!/usr/bin/env python3
"""A web server for the download tests, on 127.0.0.1 only.

    test_server.py [CERT KEY]

Prints its port on the first line of standard output and serves until its standard input is
closed. With a certificate and key it speaks HTTPS. Each path is one kind of server behaviour.
"""
import http.server
import os
import ssl
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def head(self, code, length=None, extra=()):
        self.send_response(code)
        if length is not None:
            self.send_header("Content-Length", str(length))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()

    def do_GET(self):
        path = self.path
        if path == "/hello":
            body = "こんにちは voxil\n".encode()
            self.head(200, len(body))
            self.wfile.write(body)
        elif path.startswith("/bytes/"):
            count = int(path[len("/bytes/"):])
            self.head(200, count)
            block = bytes(range(256)) * 256
            while count > 0:
                piece = block[:count]
                self.wfile.write(piece)
                count -= len(piece)
        elif path.startswith("/chunked/"):
            # No length given: the client learns the size only as it reads.
            count = int(path[len("/chunked/"):])
            self.head(200, None, [("Transfer-Encoding", "chunked")])
            block = b"v" * 65536
            while count > 0:
                piece = block[:count]
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
                count -= len(piece)
            self.wfile.write(b"0\r\n\r\n")
        elif path == "/declared-huge":
            self.head(200, 300 << 20)
            self.wfile.write(b"x" * 1024)
        elif path == "/loop":
            self.head(302, 0, [("Location", "/loop")])
        elif path == "/redirect":
            self.head(302, 0, [("Location", "/hello")])
        elif path == "/to-file":
            self.head(302, 0, [("Location", "file:///etc/hostname")])
        elif path == "/stall":
            self.head(200, 1000)
            self.wfile.write(b"s" * 10)
            self.wfile.flush()
            # Nothing more until the client gives up.
            self.connection.settimeout(None)
            try:
                self.rfile.read(1)
            except OSError:
                pass
            self.close_connection = True
        elif path == "/cut":
            self.head(200, 1000)
            self.wfile.write(b"c" * 500)
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
        else:
            self.head(404, 0)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # clients that give up (the tests' point) are no error here


def main():
    server = Server(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if len(sys.argv) == 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()  # the test closes it when it is done
    os._exit(0)


main()
