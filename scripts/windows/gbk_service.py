"""A stand-in for the service on 127.0.0.1 whose answers declare GBK: GET gives the service's
WSDL document (its address pointed here), POST the answer for 张三 encoded in GBK. Prints its
port, then serves until its lifetime (first argument, seconds) ends."""
import http.server
import re
import sys
import threading

lifetime, wsdl_file = int(sys.argv[1]), sys.argv[2]
ANSWER = (
    '<?xml version="1.0" encoding="GBK"?><soap:Envelope '
    'xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>'
    '<UserAuthResponse xmlns="http://tempuri.org/"><UserAuthResult><Code>0</Code>'
    "<CardType>身份证</CardType><UserName>张三</UserName><UserID>gbk</UserID>"
    "</UserAuthResult></UserAuthResponse></soap:Body></soap:Envelope>"
).encode("gbk")


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, body, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(wsdl_file, encoding="utf-8") as f:
            here = "http://127.0.0.1:%d/Authenticate.asmx" % self.server.server_port
            self.answer(re.sub(r'(address location=)"[^"]*"', r'\1"%s"' % here, f.read()).encode(),
                        "text/xml; charset=utf-8")

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.answer(ANSWER, "text/xml; charset=GBK")

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
threading.Timer(lifetime, server.shutdown).start()
server.serve_forever()
