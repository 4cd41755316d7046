#!/usr/bin/env python3
"""Reference figures for schedules whose last payment closes the balance, computed apart
from the calculator's code with 50-digit decimals.

Each case is a loan keyed on the calculator (12 P/YR); the unknown, PMT or N, is solved
from the annuity equation
    PV (1 + i)^n + PMT (1 + i b) ((1 + i)^n - 1) / i + FV = 0     (b = 1 in BEGIN mode)
and kept to twelve significant digits as the calculator keeps it. The schedule uses the
payment rounded as shown; each period the interest is the balance times the periodic rate
(none in the first period in BEGIN mode), and interest, principal and balance are rounded
as shown, halves away from zero. A fractional N makes ceil(N) periods. The last period pays
its interest and the whole balance left, so the balance ends at 0 (with FV, the balloon is
paid with it). Run it to print the table
kept in schedule_options_test.cpp.
"""
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 50

# keys, decimals shown, BEGIN?, n (None: solved), I/YR, PV, PMT (None: solved), FV
CASES = [
    ("360 N 6.5 I/YR 300000 PV 0 FV PMT", 2, False, 360, "6.5", "300000", None, "0"),
    ("SHIFT MAR 360 N 6.5 I/YR 300000 PV 0 FV PMT", 2, True, 360, "6.5", "300000", None, "0"),
    ("60 N 7.25 I/YR 25000 PV 10000 +/- FV PMT", 2, False, 60, "7.25", "25000", None, "-10000"),
    ("SHIFT MAR 48 N 5 I/YR 40000 PV 15000 +/- FV PMT", 2, True, 48, "5", "40000", None, "-15000"),
    ("6 I/YR 100000 PV 1000 +/- PMT 0 FV N", 2, False, None, "6", "100000", "-1000", "0"),
    ("SHIFT = 0 SHIFT MAR 9 I/YR 5000 PV 150 +/- PMT 0 FV N", 0, True, None, "9", "5000", "-150", "0"),
]


def twelve_digits(x):
    return Decimal(format(x, ".12g"))


def shown(x, places):
    return x.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)


def ln(x):
    return x.ln()


def solve(n, rate, pv, pmt, fv, begin):
    b = Decimal(1) if begin else Decimal(0)
    if pmt is None:
        growth = (1 + rate) ** n
        pmt = -(pv * growth + fv) * rate / ((1 + rate * b) * (growth - 1))
        return n, twelve_digits(pmt)
    # FV = 0: (1 + i)^n = A / (A + PV) with A = PMT (1 + i b) / i.
    a = pmt * (1 + rate * b) / rate
    n = ln(a / (a + pv)) / ln(1 + rate)
    return twelve_digits(n), pmt


def main():
    print("// keys, periods, last payment, its interest, balance before it, total payment, total interest")
    for keys, places, begin, n, iyr, pv, pmt, fv in CASES:
        rate = Decimal(iyr) / Decimal(12) / Decimal(100)
        pv, fv = Decimal(pv), Decimal(fv)
        n, pmt = solve(n if n is None else Decimal(n), rate, pv, None if pmt is None else Decimal(pmt), fv, begin)
        periods = int(n.to_integral_value(rounding="ROUND_CEILING"))
        payment = shown(pmt, places)
        balance = shown(pv, places)
        total_payment = Decimal(0)
        for period in range(1, periods + 1):
            interest = Decimal(0) if begin and period == 1 else shown(balance * rate, places)
            if period == periods:
                last_payment = shown(-interest - balance, places)
                before = balance
                total_payment += last_payment
                break
            principal = shown(interest + payment, places)
            balance = shown(principal + balance, places)
            total_payment += payment
        total_interest = total_payment + shown(pv, places)
        # The table's interest column has the payment's sign: payment = interest + principal.
        print(f'    {{"{keys}", {periods}, {last_payment}, {0 - interest}, {before}, {total_payment}, {total_interest}}},')


if __name__ == "__main__":
    main()
