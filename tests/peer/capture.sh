#!/bin/bash
# Records the peer's answers into tests/peer/captured/: for each call NAME, the exact body
# (NAME.xml) and the header block (NAME.head) as they came over the wire.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$here/captured
state=$(mktemp -d)
trap '"$here/../../scripts/demo-service.sh" stop "$state"; rm -rf "$state"' EXIT

wsdl=$("$here/../../scripts/demo-service.sh" start "$state")
service=${wsdl%\?wsdl}
mkdir -p "$out"
curl -sS -m 10 -D "$out/wsdl.head" -o "$out/wsdl.xml" "$wsdl"

# call NAME AUTHID_AS_XML_TEXT
call() {
  printf '%s' '<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body><UserAuth xmlns="http://tempuri.org/"><AuthID>'"$2"'</AuthID></UserAuth></soap:Body></soap:Envelope>' \
    >"$out/$1.request.xml"
  curl -sS -m 10 -D "$out/$1.head" -o "$out/$1.xml" \
    -H 'Content-Type: text/xml; charset=utf-8' -H 'SOAPAction: "http://tempuri.org/UserAuth"' \
    --data-binary @"$out/$1.request.xml" "$service"
}

call person 10001
call echo $' 王小明 &amp; &lt;a&gt; "\' ]]&gt; \xf0\xa0\x80\x80\t'
call fault fault
call null null
call empty empty
echo "captured from $service"
