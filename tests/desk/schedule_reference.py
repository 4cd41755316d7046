#!/usr/bin/env python3
"""Reference figures for the schedule test, computed apart from the calculator's code.

A 30-year loan: 360 N, 6 I/YR, 100000 PV, 0 FV, 12 P/YR, END, two decimal places. The
payment the AMORT key uses is the computed PMT rounded as shown, -599.55. Each period the
interest is the balance times the periodic rate, then interest, principal and balance are
rounded to two places, halves away from zero, as the display rounds them. Run it to print
the table kept in tables_test.cpp.
"""
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 50


def shown(x):
    return x.quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)


def main():
    rate = Decimal(6) / Decimal(12) / Decimal(100)
    # PMT of the annuity, to twelve significant digits as the calculator keeps it, shown.
    v = (1 + rate) ** -360
    pmt = -(Decimal(100000) * rate / (1 - v))
    pmt = shown(Decimal(format(pmt, ".12g")))
    balance = Decimal(100000)
    year_interest = year_principal = Decimal(0)
    print(f"// payment {pmt}")
    for period in range(1, 361):
        interest = shown(balance * rate)
        principal = shown(interest + pmt)
        balance = shown(principal + balance)
        year_interest -= abs(interest)
        year_principal += principal
        if period % 12 == 0:
            year = period // 12
            if year in (1, 2, 10, 29, 30):
                print(f"    {{{year}, {year_interest}, {year_principal}, {balance}}},")
            year_interest = year_principal = Decimal(0)
    print(f"// last balance {balance}")


if __name__ == "__main__":
    main()
