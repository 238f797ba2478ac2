/*
 * Formats numbers through a string of decimal digits. ToDecimal takes 18 significant digits of the
 * value, and RoundTo cuts them at a position with halves rounded away from zero. Render then
 * writes the integer part and a fixed count of decimals, padding with zeros. Each formatter only
 * chooses how many digits to keep and how many decimals to show; the screen separator lives in a
 * relaxed atomic.
 */
#include "platform/NumberFormat.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <system_error>

namespace zv {
namespace {

std::atomic<char> g_decimalSeparator{'.'};

// The value as decimal digits d[0] d[1] ... with value = 0.d0d1d2... x 10^point
// (so `point` digits stand before the decimal point). 18 significant digits,
// as an extended-precision value carries.
struct Decimal {
    std::string digits;   // no leading zeros; empty for zero
    int point = 0;
    bool negative = false;
};

Decimal ToDecimal(long double v)
{
    Decimal d;
    // Zero, infinity and NaN all leave the digits empty and render as zero.
    if (v == 0 || !std::isfinite(v))
        return d;
    d.negative = v < 0;
    char buf[64];
    // Precision 17 in scientific form gives 18 significant digits: 123.5 yields
    // "1.23500000000000000e+02", i.e. digits "1235" after stripping zeros, and point 3.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
    std::string_view s(buf, res.ptr - buf);
    auto e = s.find('e');
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9')
            d.digits.push_back(c);
    int exp10 = 0;
    std::string_view es = s.substr(e + 1);
    if (!es.empty() && es[0] == '+')
        es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), exp10);
    d.point = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps `keep` digits (counted from the first), rounding halves away from zero.
void RoundTo(Decimal& d, int keep)
{
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // Below the kept place entirely: 0.0004 at 2 decimals has point -3, so keep is -1 and the
    // value becomes zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // "1995" with keep 3 becomes "199", rounds up to "200" and strips to "2"; "99" with keep 1
    // becomes "1" with point raised by one.
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

std::string Render(const Decimal& d, int decimals, char sep)
{
    std::string out;
    // No minus sign for a value that rounded to zero.
    if (d.negative && !d.digits.empty())
        out.push_back('-');
    auto digitAt = [&](int i) { // i: 0 = first digit of 0.d0d1...
        return (i >= 0 && i < static_cast<int>(d.digits.size())) ? d.digits[i] : '0';
    };
    if (d.point <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < d.point; ++i)
            out.push_back(digitAt(i));
    }
    if (decimals > 0) {
        out.push_back(sep);
        for (int i = 0; i < decimals; ++i)
            out.push_back(digitAt(d.point + i));
    }
    return out;
}

} // namespace

char DecimalSeparator() { return g_decimalSeparator.load(std::memory_order_relaxed); }
void SetDecimalSeparator(char sep) { g_decimalSeparator.store(sep, std::memory_order_relaxed); }

std::string FormatFixed(long double value, int decimals, char sep)
{
    Decimal d = ToDecimal(value);
    // 2.345 with 2 decimals has point 1, so 3 digits are kept.
    RoundTo(d, d.point + decimals);
    return Render(d, decimals, sep);
}

std::string FormatAnneal(long double value, char sep)
{
    Decimal d = ToDecimal(value);
    // Three significant digits, but at most two decimals: -13.979 (point 2) keeps 3 digits, giving
    // "-14.00"; 0.12345 (point 0) keeps 2, giving "0.12".
    RoundTo(d, std::min(3, d.point + 2));
    return Render(d, 2, sep);
}

std::string FormatFloatForFile(long double value)
{
    Decimal d = ToDecimal(value);
    RoundTo(d, 15);
    // Shows exactly the digits past the point: for 2.3 (digits "23", point 1) that is 1 decimal;
    // for 60 (digits "6", point 2) none.
    int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    return Render(d, decimals, '.');
}

std::optional<long double> ParseNumber(std::string_view text)
{
    text = TrimText(text);
    if (text.empty())
        return std::nullopt;
    std::string s(text);
    // A comma is read as the decimal point.
    std::replace(s.begin(), s.end(), ',', '.');
    bool negative = false;
    size_t start = 0;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        start = 1;
    }
    // from_chars reads no "+", so the sign is taken off by hand and a second sign such as "+-5" is
    // rejected.
    if (start < s.size() && (s[start] == '+' || s[start] == '-'))
        return std::nullopt;
    long double v = 0;
    auto res = std::from_chars(s.data() + start, s.data() + s.size(), v);
    // "inf" and "nan" are not numbers to a reader either.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

} // namespace zv
