// The fixed message texts and register labels of the display, indexed by their codes.
#pragma once

#include <string_view>

enum MessageCode : int {
  MsgNone = 0,
  MsgInterrupted = 1,
  MsgNoSolution = 2,
  MsgCalculating = 3,
  MsgInvalidInput = 4,
  MsgLogNegative = 5,
  MsgLogZero = 6,
  MsgNegPowNonInteger = 7,
  MsgSqrtNegative = 8,
  MsgZeroPowNegative = 9,
  MsgZeroDivZero = 10,
  MsgZeroPowZero = 11,
  MsgDivideByZero = 12,
  MsgInputsDivideByZero = 13,
  MsgInsufficientMemory = 14,
  MsgPeriodicRate = 15,
  MsgInvalidN = 16,
  MsgCalculatorReset = 17,
  MsgManyOrNoSolutions = 18,
  MsgFactorial = 19,
  MsgEmptyList = 20,
  MsgStatistics = 21,
  MsgTooManyFlows = 22,
};
constexpr int kMessageCount = 23;

enum RegisterLabelIndex : int {
  LabelN = 0, LabelIYr = 1, LabelNom = 2, LabelPV = 3, LabelEff = 4, LabelPMT = 5,
  LabelPYr = 6, LabelFV = 7, LabelChange = 8, LabelCost = 9, LabelIrr = 10, LabelPrice = 11,
  LabelNpv = 12, LabelMargin = 13, LabelMarkup = 14, LabelMemory = 15, LabelXBar = 16,
  LabelYBar = 17, LabelSx = 18, LabelSy = 19, LabelSigmaX = 20, LabelSigmaY = 21,
  LabelXEst = 22, LabelR = 23, LabelYEst = 24, LabelM = 25, LabelXw = 26, LabelYears = 27,
  LabelInt = 28, LabelPrin = 29, LabelBal = 30,
};
constexpr int kLabelCount = 31;

std::u16string_view MessageTextOf(MessageCode code);   // empty for codes outside the table
std::u16string_view RegisterLabel(int index);  // empty for indexes outside the table
