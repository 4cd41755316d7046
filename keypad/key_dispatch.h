// The touch and lift of a key as every front end drives them (the window, the key driver,
// the tests), and the one-second timer's end.
#pragma once

#include "calculator/calc_state.h"

// A touch of key (row, column): records it, stops a running search and posts its result,
// then runs the key's touch action.
void TouchKey(CalcState& s, int row, int column);
// The lift of the key last touched: ends a timed message, or runs the key's rule for the
// current prefix state.
void LiftKey(CalcState& s);
// The one-second timer ran out: ends the payment reminder of CLEAR ALL, or the held
// mantissa (then the keys touched during the hold act, in order).
void SecondTimerExpired(CalcState& s);
