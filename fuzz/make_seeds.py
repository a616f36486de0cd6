#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into OUT/<target>/ from the test fixtures."""

import html
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BOUNDARY = b"MIME_boundary"

ENVELOPE = (b'<?xml version="1.0" encoding="utf-8"?><soap:Envelope '
            b'xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">%s</soap:Envelope>')

# Answer shapes the captured ones do not show: headers, references, faults with every part.
EXTRA_ANSWERS = [
    b'<soap:Header><h soap:mustUnderstand="1"/></soap:Header><soap:Body/>',
    b'<soap:Header><h soap:mustUnderstand="true"/></soap:Header><soap:Header/>',
    b'<soap:Body><R><result href="#1"/><x id="1"><Code href="#2">a</Code>'
    b'<UserID><![CDATA[<b>]]></UserID></x><y id="2">&#x20000;</y></R></soap:Body>',
    b'<soap:Body><soap:Fault><faultcode>soap:Client</faultcode><faultstring>a&amp;b'
    b'</faultstring><faultactor/><detail><e>1</e></detail></soap:Fault></soap:Body><soap:Body/>',
    b'<soap:Body><soap:Fault><faultstring><x/></faultstring></soap:Fault></soap:Body>',
    b'<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring><![CDATA[a<b]]>'
    b'</faultstring><soap:detail /></soap:Fault></soap:Body>',
    b'<soap:Header><h soap:mustUnderstand="0"/></soap:Header><soap:Body><R><a/><result>'
    b'<Code> 0 </Code><Code>1</Code><UserID>\xe5\xbc\xa0&amp;&#13;</UserID><x>y</x></result>'
    b'</R></soap:Body>',
]


def multipart(message, content_length):
    head = b"Content-Type: text/xml\r\n"
    if content_length:
        head += b"Content-Length: %d\r\n" % len(message)
    return (b"\r\n--" + BOUNDARY + b"\r\n" + head + b"\r\n" + message + b"\r\n--" + BOUNDARY +
            b"--\r\n")


def answer_seeds():
    captured = sorted((ROOT / "tests/peer/captured").glob("*.xml"))
    messages = [path.read_bytes() for path in captured]
    messages += [ENVELOPE % extra for extra in EXTRA_ANSWERS]
    for index, message in enumerate(messages):
        yield f"plain{index}", b"\0" + message
        yield f"mime{index}", b"\1" + multipart(message, False)
        yield f"mimelength{index}", b"\1" + multipart(message, True)


def request_seeds():
    texts = ["", "10001", " \t\r\n", "a\r\nb", "]]>&<", "\ud800", "\uffff", "\0"]
    for path in sorted((ROOT / "tests/peer/captured").glob("*.request.xml")):
        found = re.search(r"<AuthID>(.*?)</AuthID>", path.read_text("utf-8"), re.S)
        if found:
            texts.append(html.unescape(found.group(1)))
    for index, text in enumerate(texts):
        yield f"authid{index}", text.encode("utf-16-le", "surrogatepass")
    # The corpus the request writer's test also reads.
    for path in sorted((ROOT / "fuzz/corpus/request").iterdir()):
        yield f"corpus-{path.name}", path.read_bytes()


def wsdl_seeds():
    paths = sorted((ROOT / "tests/wsdl/fixtures").rglob("*.wsdl"))
    paths.append(ROOT / "tests/peer/captured/wsdl.xml")
    for path in paths:
        yield path.stem, path.read_bytes()


def main():
    out = pathlib.Path(sys.argv[1])
    for target, seeds in (("answer", answer_seeds), ("request", request_seeds),
                          ("wsdl", wsdl_seeds)):
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
