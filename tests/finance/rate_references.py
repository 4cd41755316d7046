#!/usr/bin/env python3
"""Reference values for rate_accuracy_test.cpp, evaluated with 50 significant digits.

Every row is a key sequence as a user types it and the value the calculator should leave,
computed here from the keyed decimals with Python's decimal module, not with the code under
test. Run it and paste its output over the table in rate_accuracy_test.cpp:

    python3 tests/finance/rate_references.py

A row is held to twelve significant digits (Relative) or, where the result is itself a
difference of amounts at least a thousand times larger than it, to 1E-12 (Absolute).
"""

from decimal import Decimal as D, getcontext, ROUND_HALF_UP, ROUND_HALF_EVEN

getcontext().prec = 50

# Yearly rates in percent, from 1E-12 % to 1000 %, with the keys that enter them.
RATES = [
    ("1E-12", "1 SHIFT +/- - 12"),
    ("1E-10", "1 SHIFT +/- - 10"),
    ("1E-7", "0.0000001"),
    ("0.0001", "0.0001"),
    ("0.01", "0.01"),
    ("1", "1"),
    ("12", "12"),
    ("100", "100"),
    ("1000", "1000"),
]
PAYMENTS_PER_YEAR = [12, 1]
MODES = [("END", ""), ("BEGIN", "SHIFT MAR ")]
CANCELLATION = D(1000)  # terms this many times the result make it a difference


def keyed(x):
    """The keys that enter x as the calculator reads twelve significant digits."""
    x = D(x)
    if x == 0:
        return "0"
    sign = " +/-" if x < 0 else ""
    x = abs(x)
    t = twelve(x)
    exponent = t.adjusted()
    if -1 <= exponent < 12:
        text = format(t.normalize(), "f")
        return text + sign
    mantissa = format((t.scaleb(-exponent)).normalize(), "f")
    power = ("- " if exponent < 0 else "") + str(abs(exponent))
    return f"{mantissa} SHIFT +/- {power}{sign}"


def twelve(x):
    """x rounded to twelve significant digits, halves away from zero."""
    x = D(x)
    if x == 0:
        return x
    return x.quantize(D(1).scaleb(x.adjusted() - 11), rounding=ROUND_HALF_UP)


def growth(i, n):
    return (1 + i) ** n


def annuity(i, n):
    return D(n) if i == 0 else (1 - growth(i, -n)) / i


def accumulation(i, n):
    return D(n) if i == 0 else (growth(i, n) - 1) / i


def classify(result, terms):
    biggest = max(abs(t) for t in terms)
    if result == 0 or biggest >= CANCELLATION * abs(result):
        return "Absolute"
    return "Relative"


def setting(p, mode_keys):
    return f"{p} SHIFT PMT {mode_keys}"


def residual(i, n, pv, pmt, fv, s):
    return pv + (1 + i * s) * pmt * annuity(i, n) + fv * growth(i, -n)


def rate_root(n, pv, pmt, fv, s, start):
    """The periodic rate (a fraction) where the TVM equation holds, by the secant method."""
    if residual(D(0), n, pv, pmt, fv, s) == 0:
        return D(0)
    x0, x1 = start, start * (1 + D("1e-6")) + D("1e-30")
    f0, f1 = residual(x0, n, pv, pmt, fv, s), residual(x1, n, pv, pmt, fv, s)
    for _ in range(200):
        if f1 == f0:
            break
        x2 = x1 - f1 * (x1 - x0) / (f1 - f0)
        x0, f0, x1 = x1, f1, x2
        f1 = residual(x1, n, pv, pmt, fv, s)
        if abs(x1 - x0) <= abs(x1) * D("1e-45"):
            break
    return x1


def payment_covering(pv, i, s):
    """A round payment well above the interest of pv, so that N is finite."""
    for pmt in (D(10), D(100), D(1000), D(10000), D(100000), D(1000000)):
        if pmt > 2 * pv * i * (1 + i * s) + 1:
            return pmt
    raise ValueError("no payment covers the interest")


def display_cut(a, digits):
    """a >= 5E-12 as the display keeps it: printed with twelve decimals (halves to even), then
    cut to the places shown (halves up)."""
    a = a.quantize(D("1e-12"), rounding=ROUND_HALF_EVEN)
    if a < 1:
        places = digits
    else:
        places = min(digits, 12 - (a.to_integral_value(rounding="ROUND_FLOOR").adjusted() + 1))
    return a.quantize(D(1).scaleb(-places), rounding=ROUND_HALF_UP)


def display_round(x, digits=9):
    """The amount with `digits` decimals shown. An amount so close to a half that a binary
    rounding error could tip it stops the generator: the calculator could go either way."""
    a = abs(x)
    if a >= D("1e12"):
        return x
    if a < D("5e-12"):
        return D(0)
    v = display_cut(a, digits)
    for nudge in (D("1e-15"), D("-1e-15")):
        assert display_cut(a * (1 + nudge), digits) == v, f"{a} lies on a half"
    return -v if x < 0 else v


def amortize(pv, pmt, i, begin, periods, digits=9):
    """Periods 1 to `periods` as the calculator amortizes them: every amount rounded to the
    places shown, period by period. Returns the interest total and the balance."""
    rd = lambda v: display_round(v, digits)
    sign = 1 if pmt >= 0 else -1
    b = rd(pv)
    p = rd(pmt)
    interest = D(0) if begin else rd(b * i)
    principal = rd(interest + p)
    b = rd(principal + b)
    total = abs(interest) * sign
    for _ in range(2, periods + 1):
        interest = rd(b * i)
        principal = rd(interest + p)
        b = rd(b + principal)
        total = rd(abs(interest) * sign + total)
    return total, b


def issue_rows(add):
    """The four results first reported wrong: P/YR 12, PV 1000, PMT -10, FV 0."""
    loan = "1000 PV 10 +/- PMT 0 FV "
    for rate, keys in (("1E-7", "0.0000001"), ("1E-10", "1 / 1 SHIFT +/- 10 ="), ("0.0001", "0.0001")):
        i = D(rate) / 1200
        periods = (D(-10) / (D(-10) + 1000 * i)).ln() / (1 + i).ln()
        add(f"{keys} I/YR {loan}N", periods, "Relative", f"N at {rate} %/yr, as reported")
        if rate == "1E-7":
            g = growth(i, 100)
            t1, t2 = -D(1000) * g, D(10) * accumulation(i, 100)
            add(f"{keys} I/YR {loan}100 N FV", t1 + t2, classify(t1 + t2, [t1, t2]),
                f"FV at {rate} %/yr with N 100, as reported")


def rows():
    out = []

    def add(keys, value, kind, note):
        out.append((keys, value, kind, note))

    issue_rows(add)

    for p in PAYMENTS_PER_YEAR:
        for mode, mode_keys in MODES:
            s = 1 if mode == "BEGIN" else 0
            for rate, rate_keys in RATES:
                i = D(rate) / 100 / p
                pre = setting(p, mode_keys) + rate_keys + " I/YR "
                where = f"{rate} %/yr, P/YR {p}, {mode}"
                n = 100
                # FV of 1000 received and 100 payments of 10.
                g = growth(i, n)
                t1, t2 = -D(1000) * g, D(10) * (1 + i * s) * accumulation(i, n)
                fv = t1 + t2
                add(pre + "100 N 1000 PV 10 +/- PMT FV", fv, classify(fv, [t1, t2]), "FV, " + where)
                # PV of 100 payments of 10 and 1000 paid at the end.
                t1, t2 = D(10) * (1 + i * s) * annuity(i, n), -D(1000) * growth(i, -n)
                pv = t1 + t2
                add(pre + "100 N 10 +/- PMT 1000 FV PV", pv, classify(pv, [t1, t2]), "PV, " + where)
                # PMT that repays 1000 in 100 periods.
                pmt = -D(1000) / ((1 + i * s) * annuity(i, n))
                add(pre + "100 N 1000 PV 0 FV PMT", pmt, "Relative", "PMT, " + where)
                # N of a loan of 1000 with a payment that covers its interest.
                cover = payment_covering(D(1000), i, s)
                p1 = -cover * (1 + i * s)
                u, v = p1, p1 + D(1000) * i
                periods = (u / v).ln() / (1 + i).ln() if i != 0 else D(1000) / cover
                add(pre + f"1000 PV {keyed(-cover)} PMT 0 FV N", periods, "Relative", "N, " + where)
                # I/YR from the FV above as the display gives it, to twelve digits: at a small
                # rate the rate rests on that small FV against amounts far larger.
                keyed_fv = twelve(fv)
                root = rate_root(n, D(1000), D(-10), keyed_fv, s, i)
                terms = [D(1000), D(-10) * n * (1 + i * s)]
                add(setting(p, mode_keys) + f"100 N 1000 PV 10 +/- PMT {keyed(keyed_fv)} FV I/YR",
                    root * 100 * p, classify(keyed_fv, terms), "I/YR, " + where)
                # Amortization of periods 1 to 3, nine decimals shown: a loan and payment with
                # enough digits that no amount lands on a half of the last place shown.
                cover = payment_covering(D("97.31"), i, s) * D("1.07")
                total, balance = amortize(D("97.31"), -cover, i, s == 1, 3)
                amort = "SHIFT = 9 " + pre + f"97.31 PV {keyed(-cover)} PMT 1 INPUT 3 SHIFT FV "
                add(amort + "= =", total, "Relative" if total else "Absolute", "AMORT int, " + where)
                add(amort + "= = =", balance, "Relative", "AMORT bal, " + where)
        # The conversions: NOM% to EFF% and EFF% to NOM%, at every rate.
        for rate, rate_keys in RATES:
            nominal = D(rate) / 100
            effective = (1 + nominal / p) ** p - 1
            add(f"{p} SHIFT PMT {rate_keys} SHIFT I/YR SHIFT PV", effective * 100, "Relative",
                f"EFF% from NOM% {rate}, P/YR {p}")
            back = p * ((1 + nominal) ** (D(1) / p) - 1)
            add(f"{p} SHIFT PMT {rate_keys} SHIFT PV SHIFT I/YR", back * 100, "Relative",
                f"NOM% from EFF% {rate}, P/YR {p}")
    return out


def literal(x):
    x = D(x)
    if x == 0:
        return "0.0"
    return format(x, ".20e")


def main():
    seen = set()
    for keys, value, kind, note in rows():
        if keys in seen:
            continue
        seen.add(keys)
        print(f'    {{"{keys}", {literal(value)}, {kind}}},  // {note}')


if __name__ == "__main__":
    main()
