#!/usr/bin/python3
"""HTTP/HTTPS file server for the download and update tests.

Serves files below --root on 127.0.0.1 at a free port, printed as "PORT <n>" once listening.
Every request is appended to --log as one JSON line (method, raw path, headers).

Behaviour per request comes from the query string or from <root>/rules.json, which maps a path
to the same keys:
  rate=N      send at about N bytes per second
  nolength=1  no Content-Length; the body ends when the connection closes
  cut=N       announce the whole length, send N bytes, close
  stall=N     send N bytes, then keep the connection open without sending (at most 60 s)
  die=N       send N bytes, then end the whole server process
  status=N    answer with status N and a short text body
A request whose path is an absolute URL (as sent to a proxy) is served from the URL's path.
"""
import argparse
import json
import os
import ssl
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CHUNK = 16384


class Handler(BaseHTTPRequestHandler):
    root = "."
    log_path = None

    def log_message(self, *args):
        pass

    def log_request_line(self):
        if not self.log_path:
            return
        entry = {"method": self.command, "path": self.path, "headers": dict(self.headers.items())}
        with open(self.log_path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def rules_for(self, path, query):
        rules = {}
        try:
            with open(os.path.join(self.root, "rules.json"), encoding="utf-8") as f:
                rules.update(json.load(f).get(path, {}))
        except (OSError, ValueError):
            pass
        for key, values in urllib.parse.parse_qs(query).items():
            rules[key] = values[-1]
        return {k: int(v) for k, v in rules.items()}

    def do_GET(self):
        self.log_request_line()
        target = self.path
        if "://" in target.split("?", 1)[0]:
            target = urllib.parse.urlsplit(target)._replace(scheme="", netloc="").geturl()
        path, _, query = target.partition("?")
        path = urllib.parse.unquote(path)
        rules = self.rules_for(path, query)
        if "status" in rules:
            body = b"status %d\n" % rules["status"]
            self.send_response(rules["status"])
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        local = os.path.normpath(os.path.join(self.root, path.lstrip("/")))
        if not local.startswith(os.path.abspath(self.root)) or not os.path.isfile(local):
            body = b"not found\n"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        with open(local, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if not rules.get("nolength"):
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        limit = len(data)
        for key in ("cut", "stall", "die"):
            if key in rules:
                limit = min(limit, rules[key])
        rate = rules.get("rate", 0)
        sent = 0
        started = time.monotonic()
        try:
            while sent < limit:
                n = min(CHUNK, limit - sent)
                self.wfile.write(data[sent:sent + n])
                self.wfile.flush()
                sent += n
                if rate:
                    delay = started + sent / rate - time.monotonic()
                    if delay > 0:
                        time.sleep(delay)
            if "die" in rules:
                os._exit(0)
            if "stall" in rules:
                self.connection.settimeout(60)
                # Ends when the client goes away (recv returns b"" or fails).
                try:
                    self.connection.recv(1)
                except OSError:
                    pass
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    Handler.root = os.path.abspath(args.root)
    Handler.log_path = args.log
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    # Ends with the test: its stdin closes when the test process goes away.
    import threading
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
