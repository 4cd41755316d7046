// What the desktop's locale says beyond character classes: how dates are written (LC_TIME)
// and the paper printed on (LC_PAPER). Numbers never follow it: LC_NUMERIC stays "C", so
// "." reads and writes every number the calculator handles.
#pragma once

#include <string>
#include <string_view>

// Takes LC_TIME and LC_PAPER from the environment, and nothing else. Called once at start
// by the window and by kalvex-keys before it makes a PDF.
void FollowDesktopLocale();

// A day as the desktop writes dates (its LC_TIME date format, the year always with four
// digits, since a schedule spans decades); in the C locale, whose date format no desktop
// chose, ISO 8601 (2025-01-31).
std::string LocalDateText(int year, int month, int day);
// Today's date in the same form.
std::string TodayText();
// A day in a strftime date format (a locale's D_FMT), two-digit years made four.
std::string DateInFormat(const std::string& format, int year, int month, int day);

enum class PaperSize { A4, Letter };
// Letter where the locale's paper is (the United States, Canada, Mexico, the Philippines
// and a few more countries of the Americas); A4 everywhere else.
PaperSize LocalPaperSize();
// The same rule read from a locale's name ("en_US.UTF-8", "fr_CA", "de_DE@euro"): the
// territory after "_". Where the C library has no such locale installed, the name the
// environment gives is all there is to go by.
PaperSize PaperForLocaleName(std::string_view name);
// Width and height in points (1/72 inch).
void PaperPoints(PaperSize paper, double& width, double& height);
