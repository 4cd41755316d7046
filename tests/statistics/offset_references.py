#!/usr/bin/env python3
"""Reference values for offset_test.cpp: statistics of data far from 0 relative to its
spread (a common offset), evaluated exactly (fractions, square roots with 50 digits) from
the keyed points, not with the code under test. Run it and paste its output over the table
in offset_test.cpp:

    python3 tests/statistics/offset_references.py

Each row is a data set (the keys that enter its points), the keys of one result, and the
value it must have to twelve significant digits.
"""

import os
import sys
from decimal import Decimal as D
from fractions import Fraction as F

sys.path.insert(0, os.path.dirname(__file__))
from limit_references import Data, keyed, sqrt  # noqa: E402


def one_variable_rows(values):
    keys = " ".join(f"{keyed(v)} S+" for v in values) + " "
    xs = [F(D(v)) for v in values]
    n = len(xs)
    mean = sum(xs) / n
    squares = sum((x - mean) ** 2 for x in xs)
    name = ", ".join(values)
    return [
        (keys, "SHIFT 7", mean, f"xbar of {name}"),
        (keys, "SHIFT 8", sqrt(squares / (n - 1)), f"sx of {name}"),
        (keys, "SHIFT 9", sqrt(squares / n), f"population x of {name}"),
    ]


def two_variable_rows(points, x, y, keys_before=""):
    d = Data(points)
    k = keys_before + d.keys
    name = " ".join(f"({a}, {b})" for a, b in points)
    return [
        (k, "SHIFT 7 SHIFT K", d.mean_y(), f"ybar, {name}"),
        (k, "SHIFT 8", sqrt(d.cxx / (d.n - 1)), f"sx, {name}"),
        (k, "SHIFT 8 SHIFT K", sqrt(d.cyy / (d.n - 1)), f"sy, {name}"),
        (k, f"{keyed(x)} SHIFT 5", d.y_at(x), f"yest at {x}, {name}"),
        (k, f"{keyed(x)} SHIFT 5 SHIFT K", d.slope, f"m, {name}"),
        (k, f"{keyed(y)} SHIFT 4", d.x_at(y), f"xest at {y}, {name}"),
        (k, f"{keyed(y)} SHIFT 4 SHIFT K", d.cxy / sqrt(d.cxx * d.cyy), f"r, {name}"),
        (k, "SHIFT 6", d.sxy / d.sy, f"xw, {name}"),
    ]


def rows():
    out = []
    # The reported data and their neighbours: the same spread at growing offsets.
    for values in (["1000", "1001", "1003"], ["100000", "100001", "100003"],
                   ["1000000001", "1000000002", "1000000003"], ["10000000", "10000001", "10000002"],
                   ["1000000", "1000001", "1000002"], ["123456789012", "123456789013", "123456789015"],
                   ["0.000100001", "0.000100002", "0.000100004"], ["-5000000.5", "-5000000.25", "-5000001"],
                   ["1", "2", "4"]):
        out += one_variable_rows(values)
    # The reported pairs: the slope and the estimate took the wrong sign.
    out += two_variable_rows([("1000001", "1"), ("1000002", "2"), ("1000003", "4")], "1000000", "3")
    out += two_variable_rows([("1000000001", "2000000001"), ("1000000002", "2000000003"),
                              ("1000000004", "2000000004"), ("1000000005", "2000000009")],
                             "1000000003", "2000000005")
    out += two_variable_rows([("1", "2"), ("2", "4.5"), ("4", "5")], "3", "4")
    # A point taken out again: the shifted sums follow Σ−.
    extra = f"{keyed('1000007')} INPUT {keyed('9')} S+ {keyed('1000007')} INPUT {keyed('9')} SHIFT S+ "
    out += two_variable_rows([("1000001", "1"), ("1000002", "2"), ("1000003", "4")], "1000000", "3",
                             keys_before=extra)
    return out


def main():
    table = rows()
    data = []
    for keys, _, _, _ in table:
        if keys not in data:
            data.append(keys)
    print("const char* const kData[] = {")
    for keys in data:
        print(f'    "{keys}",')
    print("};")
    print("const OffsetCase kCases[] = {")
    for keys, result, value, note in table:
        text = "0.0" if value == 0 else format(D(value.numerator) / D(value.denominator), ".20e")
        print(f'    {{{data.index(keys)}, "{result}", {text}}},  // {note}')
    print("};")


if __name__ == "__main__":
    main()
