#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_edit_handlers into corpus/fuzz_edit_handlers/.

The target reads its input with libFuzzer's FuzzedDataProvider: numbers are taken from the end
of the input (one byte each here, as every range is below 256) and texts from the front (a
backslash followed by another character ends a text). Each seed below is a short session.
"""
import os

CONTROLS = ["year", "month", "fromyear", "frommonth", "fromday", "toyear", "tomonth", "today",
            "scale", "leftmargin", "topmargin"]
N = len(CONTROLS)
STEPS = 3 * N + 5
CALC, FROM_TODAY, TO_TODAY, APPLY, LIMIT = 3 * N, 3 * N + 1, 3 * N + 2, 3 * N + 3, 3 * N + 4
UTF8, LATIN1, UTF16 = 0, 1, 2


def encode(steps):
    front, back = b"", []
    for step in steps:
        if step[0] == "text":
            _, control, text, encoding = step
            back += [CONTROLS.index(control), encoding]
            data = text.encode("utf-16-le") if encoding == UTF16 else text.encode(
                "latin-1" if encoding == LATIN1 else "utf-8")
            front += data.replace(b"\\", b"\\\\") + b"\\x"
        elif step[0] in ("up", "down"):
            back.append((N if step[0] == "up" else 2 * N) + CONTROLS.index(step[1]))
        else:
            back.append(step[0])
    return front + bytes(reversed(back))


def text(control, value, encoding=UTF8):
    return ("text", control, value, encoding)


SEEDS = {
    "year-typed-digit-by-digit": [text("year", "2"), text("year", "20"), text("year", "201"),
                                  text("year", "2015")],
    "year-out-of-range": [text("year", "1969"), text("year", "2051"), text("year", "abcd")],
    "month-edge-values": [text("month", "0"), text("month", "13"), text("month", ""),
                          text("month", "12"), ("up", "month"), ("down", "month")],
    "year-arrows-at-the-limits": [text("year", "2050"), ("up", "year"), text("year", "1970"),
                                  ("down", "year")],
    "day-follows-february": [text("fromday", "31"), text("frommonth", "2"),
                             text("fromyear", "2016"), (CALC,)],
    "day-beyond-month": [text("tomonth", "4"), text("today", "31"), text("today", "30"),
                         (CALC,)],
    "incomplete-dates-counted": [text("fromyear", "20"), text("frommonth", ""),
                                 text("today", ""), (CALC,), (FROM_TODAY,), (TO_TODAY,)],
    "scale-snaps": [text("scale", "2"), text("scale", "25"), text("scale", "150"),
                    text("scale", "abc"), ("up", "scale"), (APPLY,)],
    "margins-typed-and-clicked": [text("leftmargin", "12.34"), ("up", "leftmargin"),
                                  text("topmargin", "abc"), ("down", "topmargin"),
                                  text("leftmargin", "400.0"), ("up", "leftmargin"), (APPLY,)],
    "wide-characters": [text("year", "２０１５", UTF16), text("month", "\u0663", UTF16),
                        text("scale", "\x00\x01", LATIN1), (LIMIT,)],
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "fuzz_edit_handlers")
os.makedirs(folder, exist_ok=True)
for name, steps in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as seed:
        seed.write(encode(steps))
