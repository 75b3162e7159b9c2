#!/usr/bin/python3
"""Anonymous read-only FTP server for the download tests, on 127.0.0.1 at a free port printed as
"PORT <n>". --rate limits data transfers to about N bytes per second."""
import argparse
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--rate", type=int, default=0)
    args = parser.parse_args()
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(os.path.abspath(args.root))
    handler = FTPHandler
    handler.authorizer = authorizer
    if args.rate:
        dtp = ThrottledDTPHandler
        dtp.write_limit = args.rate
        handler.dtp_handler = dtp
    import logging
    logging.basicConfig(level=logging.ERROR)
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
