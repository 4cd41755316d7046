// Sums and differences with the rounding noise below the twelfth digit removed.
#pragma once

double AddRounded(double a, double b);
double SubtractRounded(double a, double b);
