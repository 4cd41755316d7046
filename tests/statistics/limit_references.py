#!/usr/bin/env python3
"""Reference values for range_limits_test.cpp: statistics of data near the ends of the
calculator's range, evaluated exactly (fractions, square roots with 50 digits) from the
keyed points, not with the code under test. Run it and paste its output over the tables in
range_limits_test.cpp:

    python3 tests/statistics/limit_references.py

Each row is a data set (the keys that enter its points), the keys of one result, then either
the value the result must have to twelve significant digits,
or the message the calculator must show because the sums it keeps (squares and products cut
to the range of 1E-300 to 1E300) no longer say what the points were.
"""

from decimal import Decimal as D, getcontext
from fractions import Fraction as F

getcontext().prec = 50

ERROR = "error: statistics"


def keyed(x):
    """The keys that enter the decimal text x: mantissa, then SHIFT +/- and the exponent."""
    x = D(x)
    sign = " +/-" if x < 0 else ""
    x = abs(x)
    exponent = x.adjusted()
    if -1 <= exponent < 12:
        return format(x.normalize(), "f") + sign
    mantissa = format(x.scaleb(-exponent).normalize(), "f")
    power = ("- " if exponent < 0 else "") + str(abs(exponent))
    return f"{mantissa} SHIFT +/- {power}{sign}"


def sqrt(q):
    return F(D(q.numerator).sqrt() / D(q.denominator).sqrt()) if q else F(0)


class Data:
    """Points as keyed, and their statistics computed exactly."""

    def __init__(self, points):
        self.points = [(F(D(x)), F(D(y))) for x, y in points]
        self.keys = " ".join(f"{keyed(x)} INPUT {keyed(y)} S+" for x, y in points) + " "
        n = self.n = len(points)
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        self.sx, self.sy = sum(xs), sum(ys)
        self.sxy = sum(x * y for x, y in self.points)
        self.cxx = sum(x * x for x in xs) - self.sx * self.sx / n
        self.cyy = sum(y * y for y in ys) - self.sy * self.sy / n
        self.cxy = self.sxy - self.sx * self.sy / n
        self.slope = self.cxy / self.cxx

    def mean_x(self):
        return self.sx / self.n

    def mean_y(self):
        return self.sy / self.n

    def y_at(self, x):
        return self.mean_y() + self.slope * (F(D(x)) - self.mean_x())

    def x_at(self, y):
        return self.mean_x() + (F(D(y)) - self.mean_y()) / self.slope


def two_variable_rows(name, points, x, y):
    d = Data(points)
    k = d.keys
    return [
        (k, "SHIFT 7", d.mean_x(), f"xbar, {name}"),
        (k, "SHIFT 7 SHIFT K", d.mean_y(), f"ybar, {name}"),
        (k, "SHIFT 8", sqrt(d.cxx / (d.n - 1)), f"sx, {name}"),
        (k, "SHIFT 8 SHIFT K", sqrt(d.cyy / (d.n - 1)), f"sy, {name}"),
        (k, "SHIFT 9", sqrt(d.cxx / d.n), f"population x, {name}"),
        (k, f"{keyed(x)} SHIFT 5", d.y_at(x), f"yest, {name}"),
        (k, f"{keyed(x)} SHIFT 5 SHIFT K", d.slope, f"m, {name}"),
        (k, f"{keyed(y)} SHIFT 4", d.x_at(y), f"xest, {name}"),
        (k, f"{keyed(y)} SHIFT 4 SHIFT K", d.cxy / sqrt(d.cxx * d.cyy), f"r, {name}"),
        (k, "SHIFT 6", d.sxy / d.sy, f"xw, {name}"),
    ]


def rows():
    out = []
    # Squares and products within the range, the sums' own products far beyond it.
    out += two_variable_rows("x near 1E140, y near 1E100",
                             [("1E140", "3E100"), ("2E140", "5E100"), ("4E140", "6E100")],
                             "3E140", "4E100")
    out += two_variable_rows("x and y just below 1E150",
                             [("1E149", "2E149"), ("2E149", "3E149"), ("3E149", "7E149")],
                             "2.5E149", "4E149")
    out += two_variable_rows("x near 1E-140, y near 1E-141",
                             [("1E-140", "3E-141"), ("2E-140", "5E-141"), ("4E-140", "6E-141")],
                             "3E-140", "4E-141")
    out += two_variable_rows("x near 1E140, y near 1E-140",
                             [("1E140", "3E-140"), ("2E140", "5E-140"), ("4E140", "6E-140")],
                             "3E140", "4E-140")
    out += two_variable_rows("x near 1E-140, y near 1E140",
                             [("1E-140", "3E140"), ("2E-140", "5E140"), ("4E-140", "6E140")],
                             "3E-140", "4E140")
    # An input far outside data of ordinary size.
    d = Data([("1", "2"), ("2", "4.5"), ("4", "5")])
    out.append((d.keys, "1 SHIFT +/- 300 SHIFT 5", d.y_at("1E300"), "yest at 1E300, ordinary data"))
    out.append((d.keys, "5 SHIFT +/- 299 SHIFT 4", d.x_at("5E299"), "xest at 5E299, ordinary data"))
    # The points first reported: (1E300, 1E300) and (1, 2). Their squares went into the sums
    # as 1E300, so only the means can still be given.
    d = Data([("1E300", "1E300"), ("1", "2")])
    for keys, note in (("5 SHIFT 5", "yest (and m with it)"), ("5 SHIFT 4", "xest (and r)"),
                       ("SHIFT 8", "sx"), ("SHIFT 9", "population x"), ("SHIFT 6", "xw")):
        out.append((d.keys, keys, ERROR, f"{note}, (1E300, 1E300) and (1, 2)"))
    out.append((d.keys, "SHIFT 7", d.mean_x(), "xbar, (1E300, 1E300) and (1, 2)"))
    out.append((d.keys, "SHIFT 7 SHIFT K", d.mean_y(), "ybar, (1E300, 1E300) and (1, 2)"))
    # One variable whose squares went in as 1E300, or as 0, and whose distances from the
    # first point square beyond the doubles too (1E200 - 3) or below them (1E-160): only the
    # mean is left. The distances of 1E151 and -1E151 (2E151) still square within them.
    for name, values, spread in (("1E200 and 3", ["1E200", "3"], False),
                                 ("1E151 and -1E151", ["1E151", "-1E151"], True),
                                 ("1E-160 and 2E-160", ["1E-160", "2E-160"], False)):
        keys = " ".join(f"{keyed(v)} S+" for v in values) + " "
        xs = [F(D(v)) for v in values]
        n = len(xs)
        mean = sum(xs) / n
        squares = sum((x - mean) ** 2 for x in xs)
        out.append((keys, "SHIFT 7", mean, f"xbar, {name}"))
        out.append((keys, "SHIFT 8", sqrt(squares / (n - 1)) if spread else ERROR, f"sx, {name}"))
        out.append((keys, "SHIFT 9", sqrt(squares / n) if spread else ERROR, f"population x, {name}"))
    # Weights whose products with x vanish below 1E-300.
    d = Data([("1E-160", "1E-160"), ("2E-160", "3E-160")])
    out.append((d.keys, "SHIFT 6", ERROR, "xw, products below 1E-300"))
    out.append((d.keys, "5 SHIFT 5", ERROR, "yest, products below 1E-300"))
    # A point whose square went in as 1E300, taken out again: the sums are whole again.
    d = Data([("1", "2"), ("2", "4.5"), ("4", "5")])
    big = "1 SHIFT +/- 200 INPUT 1 SHIFT +/- 200 "
    out.append((big + "S+ " + big + "SHIFT S+ " + d.keys, "3 SHIFT 5", d.y_at("3"),
                "yest after a point of 1E200 added and taken out"))
    out.append((big + "S+ " + big + "S+ " + big + "SHIFT S+ " + d.keys, "3 SHIFT 5", ERROR,
                "yest with one of two points of 1E200 still in"))
    return out


def literal(value):
    if value == ERROR:
        return f'"{ERROR}", 0.0'
    if value == 0:
        return "nullptr, 0.0"
    return "nullptr, " + format(D(value.numerator) / D(value.denominator), ".20e")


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
    print("const LimitCase kCases[] = {")
    for keys, result, value, note in table:
        print(f'    {{{data.index(keys)}, "{result}", {literal(value)}}},  // {note}')
    print("};")


if __name__ == "__main__":
    main()
