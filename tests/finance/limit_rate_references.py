#!/usr/bin/env python3
"""Reference values for limit_rate_test.cpp, evaluated with 50 significant digits.

Rates near -100 % a period (where 1 + i is a small difference of nearly equal numbers),
rate searches whose only root lies there, and IRR/YR of flows of any size. Every value is
computed here from the keyed decimals with Python's decimal module, not with the code under
test. Run it and paste its output over the tables in limit_rate_test.cpp:

    python3 tests/finance/limit_rate_references.py

Each row is held to twelve significant digits: the calculator shows the value rounded to
twelve, and that rounding must be the reference's.
"""

import os
import sys
from decimal import Decimal as D, getcontext

sys.path.insert(0, os.path.dirname(__file__))
from rate_references import keyed, twelve  # noqa: E402

getcontext().prec = 50


def nominal_from_effective(e, p):
    """NOM% from EFF% e, compounded p times a year."""
    return p * (((1 + D(e) / 100).ln() / p).exp() - 1) * 100


def effective_from_nominal(n, p):
    return (((1 + D(n) / 100 / p).ln() * p).exp() - 1) * 100


def npv(flows, i):
    """flows: (amount, count) with CF0 first; i a fraction per period."""
    x = 1 / (1 + i)
    total = D(flows[0][0])
    t = 0
    for amount, count in flows[1:]:
        for _ in range(count):
            t += 1
            total += D(amount) * x ** t
    return total


def unique_root(f, low=D("-0.9999999999999999"), high=D(20)):
    """The one root of f in (low, high), by bisection: f changes sign there once."""
    flo = f(low)
    assert (flo < 0) != (f(high) < 0), "no sign change"
    for _ in range(400):
        mid = (low + high) / 2
        fm = f(mid)
        if (fm < 0) == (flo < 0):
            low, flo = mid, fm
        else:
            high = mid
    return (low + high) / 2


def flow_keys(flows):
    keys = []
    for j, (amount, count) in enumerate(flows):
        keys.append(keyed(amount) + " CFJ")
        if j > 0 and count != 1:
            keys.append(f"{count} SHIFT CFJ")
    return " ".join(keys)


def conversion_rows():
    rows = []
    for p, e in ((999, "-99.9999999999"), (999, "-99.99"), (12, "-99.9999"), (12, "-99.5"),
                 (1, "-99.9999999999"), (365, "-90"), (12, "-50.5"), (12, "-49.5"), (12, "12")):
        keys = f"{p} SHIFT PMT {keyed(e)} SHIFT PV SHIFT I/YR"
        rows.append((keys, nominal_from_effective(e, p), f"NOM% from EFF% {e}, P/YR {p}"))
    for p, n in ((12, "-1199.9999999"), (12, "-1199.99"), (999, "-99899.9999"), (12, "-600.5"),
                 (12, "-599.5"), (1, "-99.9999999999"), (12, "12")):
        keys = f"{p} SHIFT PMT {keyed(n)} SHIFT I/YR SHIFT PV"
        rows.append((keys, effective_from_nominal(n, p), f"EFF% from NOM% {n}, P/YR {p}"))
    return rows


def closed_form_rows():
    """N, PV, PMT and FV at a yearly rate near -100 % a period, P/YR 1, END."""
    rows = []
    for rate in ("-99.9999999999", "-99.99999", "-99.9", "-90"):
        i = D(rate) / 100
        g = 1 + i
        pre = f"1 SHIFT PMT {keyed(rate)} I/YR "
        rows.append((pre + "1 N 1 PV 0 PMT FV", -g, f"FV of 1 over one period at {rate} %"))
        rows.append((pre + "2 N 1 PV 1 PMT FV", -(g * g + g + 1), f"FV of 1 and 1 a period, two periods at {rate} %"))
        rows.append((pre + "2 N 1 FV 0 PMT PV", -(1 / (g * g)), f"PV of 1 after two periods at {rate} %"))
        rows.append((pre + "3 N 1 PV 0 FV PMT", -(i / (1 - g ** -3)), f"PMT repaying 1 in three periods at {rate} %"))
        if rate != "-99.9999999999":
            fv = twelve(g ** -2)  # an FV keyed to twelve digits: N comes out near 2
            n = (fv).ln() / g.ln()
            rows.append((pre + f"1 +/- PV 0 PMT {keyed(fv)} FV N", n, f"N for a growth of {fv} at {rate} %"))
    return rows


def search_rows():
    """I/YR and IRR/YR whose only rate lies near -100 % a period, and neighbours."""
    rows = []
    for flows in ([("-100", 1), ("1", 1)], [("-1000", 1), ("1", 1)], [("-1000000", 1), ("1", 1)],
                  [("-1000000000", 1), ("1", 1)], [("-1E12", 1), ("1", 1)],
                  [("-10000", 1), ("1", 2)], [("-100", 1), ("0", 1), ("1", 1)],
                  [("-2", 1), ("1", 1)], [("-1000", 1), ("300", 4)]):
        root = unique_root(lambda i: npv(flows, i))
        rows.append(("1 SHIFT PMT " + flow_keys(flows) + " SHIFT CST", root * 100,
                     "IRR/YR of " + ", ".join(a + ("x" + str(c) if c != 1 else "") for a, c in flows)))
    for n, pv, fv in ((2, "-10000", "1"), (1, "-1000", "1"), (3, "-1000000", "1"), (2, "-4", "1"),
                      (1, "-1E12", "1")):
        g = (-D(fv) / D(pv)) ** (D(1) / n)  # PV + FV (1 + i)^-N = 0: (1 + i)^N = -FV / PV
        rows.append((f"1 SHIFT PMT {n} N {keyed(pv)} PV 0 PMT {keyed(fv)} FV I/YR", (g - 1) * 100,
                     f"I/YR of PV {pv}, FV {fv}, N {n}"))
    return rows


def size_rows():
    """IRR/YR of -1000 s, then 300 s four times, for sizes s from 1E-300 to 1E296."""
    rows = []
    flows = [("-1000", 1), ("300", 4)]
    root = unique_root(lambda i: npv(flows, i)) * 100
    for exponent in (-300, -250, -200, -150, -100, -3, 0, 9, 17, 100, 200, 296):
        s = D(10) ** exponent
        scaled = [(str(D(a) * s), c) for a, c in flows]
        rows.append(("1 SHIFT PMT " + flow_keys(scaled) + " SHIFT CST", root, f"IRR/YR of flows of size 1E{exponent}"))
    # One sign change, a root in range: amounts whose products underflow still change sign.
    for exponent in (-200, -160):
        s = D(10) ** exponent
        scaled = [(str(D(a) * s), c) for a, c in [("-1", 1), ("1.1", 1)]]
        rows.append(("1 SHIFT PMT " + flow_keys(scaled) + " SHIFT CST", D(10), f"IRR/YR of -1, 1.1 times 1E{exponent}"))
    return rows


def emit(name, rows):
    print(f"const LimitReference {name}[] = {{")
    for keys, value, note in rows:
        print(f'    {{"{keys}", {D(value):.20e}}},  // {note}')
    print("};")


if __name__ == "__main__":
    print("// clang-format off")
    emit("kConversions", conversion_rows())
    emit("kClosedForms", closed_form_rows())
    emit("kSearches", search_rows())
    emit("kSizes", size_rows())
    print("// clang-format on")
