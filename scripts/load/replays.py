#!/usr/bin/env python3
# A burst of scores with replays for scripts/server-load.sh: PORT COUNT [REPLAY]. Each score is
# a handshake, a submission and the upload of a replay: the game's REPLAY under its own name and
# score, or without it one that the tests' stand-in verifier spends a second of processor time
# on. Prints how many replays were stored.
import http.client
import sys

ALPHABET = "H7KQ2XMDR9TBW4ZCFN5JVP3GLYS8E6UA"


def encode(text):
    bits = "".join(format(c, "08b") for c in text.encode())
    bits = "0" * ((5 - len(bits) % 5) % 5) + bits
    return "".join(ALPHABET[int(bits[i:i + 5], 2)] for i in range(0, len(bits), 5))


def header(replay, key):
    for line in replay.split(b"\n"):
        if line == b"data":
            break
        if line.startswith(key + b" "):
            return line[len(key) + 1:].decode()
    sys.exit("the replay has no %s line" % key.decode())


def main():
    port, count = int(sys.argv[1]), int(sys.argv[2])
    real = open(sys.argv[3], "rb").read() if len(sys.argv) > 3 else None
    stored = 0
    for i in range(count):
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        c.request("GET", "/cgi/version.pl?version&prg=Vorlatch")
        token = c.getresponse().read().decode().split("|")[4]
        name, score = ("load%d" % i, 1000 + i) if real is None else (header(real, b"name"), int(header(real, b"score")))
        payload = "type=0|name=%s|score=%d|key=V|p=%s|add=|z=" % (name, score, token)
        payload += "0" * ((5 - len(payload) % 5) % 5)
        c.request("GET", "/cgi/version.pl?hs&prg=Vorlatch&inf=" + encode(payload))
        c.getresponse().read()
        replay = real or ("VORLATCH-REPLAY 1\nname %s\nscore %d\nact burn 1\ndata\n" % (name, score)).encode()
        c.request("POST", "/cgi/version.pl?replay&prg=Vorlatch&p=" + token, body=replay,
                  headers={"Content-Type": "application/octet-stream"})
        if c.getresponse().status == 200:
            stored += 1
        c.close()
    print(stored)


main()
