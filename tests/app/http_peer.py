#!/usr/bin/python3
"""A web server on loopback for the banner tests: Python's http.server serving a folder.

    http_peer.py FOLDER LOG

Prints "PORT <n>" once it listens and runs until its standard input closes. Each request's path
and User-Agent go to LOG, one tab-separated line each.
"""
import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[2], 'a', encoding='utf-8') as log:
            log.write('%s\t%s\n' % (self.path, self.headers.get('User-Agent', '')))
        super().do_GET()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                         functools.partial(Handler, directory=sys.argv[1]))
threading.Thread(target=server.serve_forever, daemon=True).start()
print('PORT %d' % server.server_address[1], flush=True)
sys.stdin.read()
server.shutdown()
