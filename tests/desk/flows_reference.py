#!/usr/bin/env python3
"""Reference figures for the cash-flow page test, computed apart from the calculator's code.

The list -1000, 300 three times, 500 at one payment a year: its NPV at 10 % and its IRR/YR
(bisection on the exact NPV to 50 digits), each then shown to twelve significant digits as
the exported tables show numbers; and the five flows -10000, 3000, 4000, 5000, 2000 of the
review test at 10 %. Run it to print the values kept in tables_test.cpp.
"""
from decimal import Decimal, getcontext

getcontext().prec = 50
FLOWS = [Decimal(-1000), Decimal(300), Decimal(300), Decimal(300), Decimal(500)]
FIVE = [Decimal(-10000), Decimal(3000), Decimal(4000), Decimal(5000), Decimal(2000)]


def npv(rate, flows=FLOWS):
    v = 1 / (1 + rate)
    return sum(flow * v**period for period, flow in enumerate(flows))


def main():
    print(f"NPV at 10 %: {npv(Decimal('0.1'))}  ->  {format(npv(Decimal('0.1')), '.12g')}")
    low, high = Decimal("0.1"), Decimal("0.2")  # NPV > 0 at 10 %, < 0 at 20 %
    for _ in range(200):
        middle = (low + high) / 2
        if npv(middle) > 0:
            low = middle
        else:
            high = middle
    print(f"IRR/YR: {low * 100}  ->  {format(low * 100, '.12g')}")
    five = npv(Decimal("0.1"), FIVE)
    print(f"NPV of the five flows at 10 %: {five}  ->  {format(five, '.12g')}")


if __name__ == "__main__":
    main()
