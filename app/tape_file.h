// The tape beside the state file: tape.tsv, the tape as tab-separated text (the same text
// Ctrl+Shift+C copies), the newest kTapeLimit lines. It is kept as the state file is
// (app/state_keeper.h): a file that cannot be read as a tape is kept aside, and the
// calculator starts with an empty tape and says so.
#pragma once

#include <string>

#include "calculator/tape.h"

constexpr const char* kTapeFileName = "tape.tsv";
// More than kTapeLimit lines of the longest kind could take: a larger file is no tape.
constexpr size_t kTapeFileLimit = 1 << 20;

// The tape's text as the file holds it.
std::string EncodeTape(const TapeRecord& tape);
// Reads the text back; false with a reason (in a few words) when it is not a tape this
// program wrote, leaving `tape` empty.
bool DecodeTape(const std::string& text, TapeRecord& tape, std::string* why);
