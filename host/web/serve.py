#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 with the MIME types and the cross-origin isolation the
threaded WebAssembly build needs (SharedArrayBuffer), compressed when the browser asks.
  serve.py DIRECTORY [PORT [/PREFIX/=DIRECTORY ...]]   (PORT 0: any free one; the address is printed)
A /PREFIX/=DIRECTORY argument serves that directory under /PREFIX/ too (the browser test's
content update server)."""
import functools
import http.server
import os
import sys

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
         '.html': 'text/html; charset=utf-8', '.json': 'application/json', '.png': 'image/png'}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    mounts = {}

    def translate_path(self, path):
        # The standard translation (which drops any .. of the address) from the mount's directory.
        for prefix, directory in self.mounts.items():
            if path.startswith(prefix):
                site, self.directory = self.directory, directory
                try:
                    return super().translate_path('/' + path[len(prefix):])
                finally:
                    self.directory = site
        return super().translate_path(path)

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        gz = path + '.gz'
        if ('gzip' in self.headers.get('Accept-Encoding', '') and os.path.isfile(gz)
                and os.path.getmtime(gz) >= os.path.getmtime(path)):
            body = open(gz, 'rb')
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(os.fstat(body.fileno()).st_size))
            self.end_headers()
            return body
        return super().send_head()

    def log_message(self, format, *args):
        pass


def main():
    directory = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    for mount in sys.argv[3:]:
        prefix, mounted = mount.split('=', 1)
        Handler.mounts[prefix] = mounted
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port),
                                             functools.partial(Handler, directory=directory))
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
