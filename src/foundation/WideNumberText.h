// Numbers written as UTF-16 text in the forms of C's printf, without a
// locale: the decimal point is always '.', digits are ASCII. The dialogs'
// texts use them; texts from outside the program go through TextTemplate.h
// instead. Pure; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tdm::foundation {

// "%lld".
std::u16string WideDecimal(std::int64_t value);
// "%lld%%".
std::u16string WidePercent(std::int64_t value);
// "%.Nf" with N `decimals` (0-17), rounded from the exact binary value as
// printf rounds it (ties to even); "inf", "-inf", "nan" and "-nan" for the
// values that are not finite.
std::u16string WideFixed(double value, int decimals);
// A money amount: rounded to the nearest whole cent, halves away from zero,
// written "$<dollars>.<two digits of cents>", with "-$" in front of a
// negative amount (one that is not 0 once rounded). Dollars and cents come
// from that one rounded amount, however large; an amount that is not finite
// reads "$0.00".
std::u16string WideMoney(double amount);

// Copies the text into a buffer of `capacity` units: cut to capacity - 1
// units (never between the two halves of a surrogate pair) and terminated.
// Nothing is written when the capacity is 0.
void CopyWideText(char16_t* out, std::size_t capacity, std::u16string_view text);

}  // namespace tdm::foundation
