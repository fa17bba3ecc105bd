"""A loopback cross-promotion server that answers every GET with a decompression bomb: a
2048 x 2048 RGBA PNG whose one IDAT chunk is about 7.6 MB of deflate data (the same fully
flushed block of a MiB of zeros over and over), which inflates to about 7.7 GB. Writes its port
on the first line of standard output, then serves until killed.
Usage: python3 bench/ad_bomb/serve.py"""
import http.server
import socketserver
import struct
import zlib


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)


def bomb(side=2048, compressed=7_600_000):
    packer = zlib.compressobj(9)
    first = packer.compress(bytes(1 << 20)) + packer.flush(zlib.Z_FULL_FLUSH)
    block = first[2:]  # after zlib's own two header bytes
    stream, inflated = bytearray(first[:2]), 0
    while len(stream) + len(block) < compressed:
        stream += block
        inflated += 1 << 20
    # The last, empty block and the Adler-32 of that many zeros.
    stream += b'\x03\x00' + struct.pack('>I', ((inflated % 65521) << 16) | 1)
    header = struct.pack('>IIBBBBB', side, side, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', bytes(stream)) + chunk(b'IEND', b'')


PICTURE = bomb()


class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header('Set-Cookie', 'VQAppId=com.example.kite;path=/')
        self.send_header('Content-Type', 'image/png')
        self.send_header('Content-Length', str(len(PICTURE)))
        self.end_headers()
        self.wfile.write(PICTURE)

    def log_message(self, *args):
        pass


with socketserver.TCPServer(('127.0.0.1', 0), Answer) as server:
    print(server.server_address[1], flush=True)
    server.serve_forever()
