/*
 * Converts history times to UTC text and back. Formatting clamps to the supported range and writes
 * one fixed layout; parsing walks a Scanner from left to right over several ISO 8601 forms, with
 * optional separators, time, fraction and offset. The parser rejects text at the first part that
 * doesn't fit and requires the whole input to be consumed.
 */
#include "app/services/history_timestamp.h"

#include <algorithm>
#include <cstdio>

namespace velmora {
namespace {

using namespace std::chrono;

// A cursor over Latin-1 digits and separators; anything else stops it.
class Scanner {
public:
    explicit Scanner(QStringView text) : _text(text) {}

    bool atEnd() const { return _pos >= _text.size(); }
    // At the end this gives U+0000, which matches no digit or separator used here, so accept() and
    // isDigit() need no end check of their own.
    QChar peek() const { return atEnd() ? QChar() : _text[_pos]; }
    bool accept(char c) {
        if (peek() == QLatin1Char(c)) {
            ++_pos;
            return true;
        }
        return false;
    }
    bool isDigit() const {
        const QChar c = peek();
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    // Exactly `count` digits, or nothing.
    std::optional<int> digits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!isDigit()) {
                return std::nullopt;
            }
            value = value * 10 + (_text[_pos].unicode() - u'0');
            ++_pos;
        }
        return value;
    }

private:
    QStringView _text;
    qsizetype _pos = 0;
};

// Takes "+05", "+0530" and "+05:30". The sign covers hours and minutes together: "-03:30" is -(3 *
// 60 + 30) = -210.
std::optional<int> offsetMinutes(Scanner& in) {
    int sign = 0;
    if (in.accept('+')) {
        sign = 1;
    } else if (in.accept('-')) {
        sign = -1;
    } else {
        return std::nullopt;
    }
    const auto hours = in.digits(2);
    if (!hours || *hours > 23) {
        return std::nullopt;
    }
    int minutes = 0;
    if (!in.atEnd()) {
        const bool colon = in.accept(':');
        const auto parsed = in.digits(2);
        if (!parsed || *parsed > 59) {
            return std::nullopt;
        }
        minutes = *parsed;
        (void)colon;
    }
    return sign * (*hours * 60 + minutes);
}

} // namespace

QString formatHistoryTimestamp(HistoryTime time) {
    time = std::clamp(time, kFirstHistoryTime, kLastHistoryTime);
    // floor, not truncation, so that a time before 1970 falls on the right day and leaves a
    // non-negative time of day.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    const auto micros = static_cast<int>(clock.subseconds().count());
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()), micros / 1000);
    QString text = QString::fromLatin1(buffer);
    // Three fraction digits are written at least, six when needed: 123000 microseconds end in
    // ".123Z", 123456 in ".123456Z".
    if (micros % 1000 != 0) {
        text += QString::asprintf("%03d", micros % 1000);
    }
    text += QLatin1Char('Z');
    return text;
}

std::optional<HistoryTime> parseHistoryTimestamp(QStringView text) {
    Scanner in(text);
    const auto yearValue = in.digits(4);
    if (!yearValue) {
        return std::nullopt;
    }
    // The first dash decides the form: "2024-02-29" and "20240229" pass, "2024-0229" doesn't.
    const bool extended = in.accept('-');
    const auto monthValue = in.digits(2);
    if (!monthValue || (extended && !in.accept('-'))) {
        return std::nullopt;
    }
    const auto dayValue = in.digits(2);
    if (!dayValue) {
        return std::nullopt;
    }
    const year_month_day date{year{*yearValue}, month{unsigned(*monthValue)},
                              std::chrono::day{unsigned(*dayValue)}};
    // Catches dates that fit the digit pattern but don't exist, such as 2023-02-29.
    if (!date.ok()) {
        return std::nullopt;
    }
    HistoryTime result = sys_days{date};
    if (in.atEnd()) {
        return result;
    }
    if (!in.accept('T') && !in.accept(' ')) {
        return std::nullopt;
    }
    const auto hour = in.digits(2);
    if (!hour || *hour > 23) {
        return std::nullopt;
    }
    int minute = 0;
    int second = 0;
    int micros = 0;
    const bool colons = in.accept(':');
    if (in.isDigit()) {
        const auto parsedMinute = in.digits(2);
        if (!parsedMinute || *parsedMinute > 59) {
            return std::nullopt;
        }
        minute = *parsedMinute;
        // The seconds must follow the style set after the hour. "14:05:30" and "140530" pass; in
        // "14:0530" the trailing "30" is left over and fails as an offset.
        const bool secondColon = colons ? in.accept(':') : in.isDigit();
        if (secondColon) {
            const auto parsedSecond = in.digits(2);
            if (!parsedSecond || *parsedSecond > 59) {
                return std::nullopt;
            }
            second = *parsedSecond;
            if (in.accept('.') || in.accept(',')) {
                if (!in.isDigit()) {
                    return std::nullopt;
                }
                // The first digit is worth 100000 microseconds, so ".5" gives 500000. From the
                // seventh digit on scale is 0, so further digits are consumed but cut off, not
                // rounded.
                int scale = 100000;
                while (in.isDigit()) {
                    const int digit = *in.digits(1);
                    micros += digit * scale;
                    scale /= 10;
                }
            }
        }
    } else if (colons) {
        return std::nullopt;
    }
    result += hours{*hour} + minutes{minute} + seconds{second} + microseconds{micros};
    // Text without a zone is taken as UTC.
    if (in.atEnd()) {
        return result;
    }
    if (in.accept('Z')) {
        return in.atEnd() ? std::optional(result) : std::nullopt;
    }
    const auto offset = offsetMinutes(in);
    if (!offset || !in.atEnd()) {
        return std::nullopt;
    }
    // Local time minus its offset is UTC: 00:30+01:00 becomes 23:30 on the day before. The shift
    // can carry a time past either limit, hence the range check after it.
    result -= minutes{*offset};
    if (result < kFirstHistoryTime || result > kLastHistoryTime) {
        return std::nullopt;
    }
    return result;
}

} // namespace velmora
