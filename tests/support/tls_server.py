"""A TLS HTTP server on 127.0.0.1 for tests: prints its port, then answers every request with
one fixed XML answer until it is stopped or its lifetime ends."""
import socket
import ssl
import sys
import time

certificate, key, lifetime = sys.argv[1], sys.argv[2], float(sys.argv[3])
BODY = b"<tls/>"
ANSWER = (b"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n"
          b"Content-Length: " + str(len(BODY)).encode() + b"\r\n\r\n" + BODY)

context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(8)
listener.settimeout(0.2)
print(listener.getsockname()[1], flush=True)

deadline = time.monotonic() + lifetime
while time.monotonic() < deadline:
    try:
        plain, _ = listener.accept()
    except socket.timeout:
        continue
    plain.settimeout(5)
    try:
        with context.wrap_socket(plain, server_side=True) as tls:
            received = b""
            while b"\r\n\r\n" not in received:
                chunk = tls.recv(65536)
                if not chunk:
                    break
                received += chunk
            head, _, body = received.partition(b"\r\n\r\n")
            for line in head.split(b"\r\n"):
                if line.lower().startswith(b"content-length:"):
                    length = int(line.split(b":", 1)[1])
                    while len(body) < length:
                        chunk = tls.recv(65536)
                        if not chunk:
                            break
                        body += chunk
            tls.sendall(ANSWER)
    except (ssl.SSLError, OSError):
        plain.close()
