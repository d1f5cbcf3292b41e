// The game clock's text, "00h 01m 05s 42", both ways.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Two-digit hours, minutes and seconds, then the tenths and hundredths
// digits. Hours past 99 simply take more digits.
std::string TextoReloj(int64_t centesimas);

// A clock text as hundredths of a second, or nothing if it is not one.
// Hours may take more than two digits; hours no clock can reach compare as
// later than any it can.
std::optional<int64_t> CentesimasDeTiempo(std::string_view tiempo);
