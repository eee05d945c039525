#include "engine/geodata/gml/GmlElement.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

std::string_view numberStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    text.remove_prefix(i);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    return text;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kInversePowersOfTen[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                          1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                          1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// The double's bits below a float's precision, and their pattern halfway between two floats.
// The values read here stay within the float's normal range, where that holds.
constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
constexpr std::uint64_t kHalfwayBetweenFloats = std::uint64_t{1} << 28;

std::uint64_t bitsBelowFloat(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits & kBelowFloat;
}

constexpr std::uint64_t kIntegerPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Up to eight digits are tested and converted together, without a branch per digit.

// The eight bytes at `p`; those at or past `end` read as no digit.
[[gnu::noinline]] std::uint64_t loadPartialWord(const char* p, const char* end) {
    std::uint64_t word = ~std::uint64_t{0};
    std::memcpy(&word, p, static_cast<std::size_t>(end - p));
    return word;
}

inline std::uint64_t loadWord(const char* p, const char* end) {
    std::uint64_t word = 0;
    if (end - p >= 8) [[likely]]
        std::memcpy(&word, p, 8);
    else
        word = loadPartialWord(p, end);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word ^ 0x3030303030303030;  // a digit's byte becomes 0 to 9, in text order from the lowest
}

// How many of the word's bytes, from the lowest, are digits.
inline int leadingDigits(std::uint64_t values) {
    const std::uint64_t nonDigits =
        (((values & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | values) & 0x8080808080808080;
    return nonDigits ? std::countr_zero(nonDigits) / 8 : 8;
}

// The number of the word's first `count` digits (1 to 8).
inline std::uint64_t digitsValue(std::uint64_t values, int count) {
    // Moved up to the highest bytes, the digits read as the same number with leading zeros.
    std::uint64_t digits = values << (8 * (8 - count));
    digits = digits * 10 + (digits >> 8);
    constexpr std::uint64_t kPairs = 0x000000FF000000FF;
    return ((digits & kPairs) * (100 + (1000000ULL << 32)) + ((digits >> 16) & kPairs) * (1 + (10000ULL << 32))) >> 32;
}

// Appends the digits at `p` to `mantissa` (wrapping past 19 digits, which the caller
// refuses) and counts them; answers where they end.
inline const char* readDigits(const char* p, const char* end, std::uint64_t& mantissa, int& digits) {
    int count = 8;
    while (count == 8 && digits <= 19) {
        const std::uint64_t values = loadWord(p, end);
        count = leadingDigits(values);
        if (count == 0) break;
        mantissa = mantissa * kIntegerPowersOfTen[count] + digitsValue(values, count);
        p += count;
        digits += count;
    }
    return p;
}

// A coordinate list is millions of plain decimals ("-99.123456"), which this reads without
// the general reader. Up to 19 digits make an exact integer m; below 2^53 and with k <= 22
// decimals, both m and 10^k are exact doubles.
//
// Fast: m * 10^-k is within 2^-52 (relative) of the decimal, two double units at most. A
// float rounds the same from anywhere within that distance unless a point halfway between
// two floats lies near, so a product more than four units away from such a point rounds to
// the float nearest the decimal (what from_chars answers).
// Exact: m / 10^k is one correctly rounded division, the double nearest the decimal, and
// rounds to the nearest float unless it lies exactly halfway (where the decimal may lie on
// either side).
// Those, and every other form (an exponent, more digits, "inf", "nan", no digits), are left
// to from_chars: false for them.
inline bool decimalToFloat(std::uint64_t mantissa, int digits, int decimals, bool negative, float& out) {
    if (digits == 0 || digits > 19 || decimals > 22 || mantissa > (std::uint64_t{1} << 53)) return false;
    double value = static_cast<double>(mantissa) * kInversePowersOfTen[decimals];
    const std::uint64_t below = bitsBelowFloat(value);
    if (below - (kHalfwayBetweenFloats - 4) <= 8) [[unlikely]] {
        value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        if (bitsBelowFloat(value) == kHalfwayBetweenFloats) return false;
    }
    const auto rounded = static_cast<float>(value);
    out = negative ? -rounded : rounded;
    return true;
}

// The plain decimal at `p` (see `decimalToFloat`): where it ends, or null when it is none.
const char* readPlainDecimal(const char* p, const char* const end, float& out) {
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    p = readDigits(p, end, mantissa, digits);
    const int whole = digits;
    if (p != end && *p == '.') p = readDigits(p + 1, end, mantissa, digits);
    if (p != end && (*p == 'e' || *p == 'E')) return nullptr;
    return decimalToFloat(mantissa, digits, digits - whole, negative, out) ? p : nullptr;
}

#if defined(__SSE2__)
// The value that starts at `p`, when it ends within the sixteen bytes there (at least
// sixteen can be read): its separator, or null. `read` tells whether it is a plain decimal
// of at most eight digits either side of its point, which is then `number`. The
// separators' places come from one comparison of the sixteen bytes, so finding the next
// value waits for nothing of this one's reading.
const char* readShortValue(const char* p, const char* end, bool& read, float& number) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto mask = [](__m128i matches) { return static_cast<unsigned>(_mm_movemask_epi8(matches)); };
    const unsigned separators = mask(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kGmlValueSeparator[0])),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kGmlTupleSeparator[0]))));
    read = false;
    if (separators == 0) return nullptr;
    const int length = std::countr_zero(separators);
    const unsigned field = (1u << length) - 1;
    const __m128i offsets = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const unsigned digits = mask(_mm_cmpeq_epi8(_mm_min_epu8(offsets, _mm_set1_epi8(9)), offsets)) & field;
    const unsigned point = mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))) & field;
    const bool negative = *p == '-';
    // A sign only first, a point at most once, digits everywhere else, and some digits.
    if (digits == 0 || (field & ~digits) != (point | unsigned(negative)) || (point & (point - 1)) != 0)
        return p + length;
    const int start = negative ? 1 : 0;
    const int dot = point ? std::countr_zero(point) : length;
    const int whole = dot - start, decimals = point ? length - dot - 1 : 0;
    if (whole > 8 || decimals > 8 || (decimals > 0 && end - (p + dot + 1) < 8)) return p + length;
    std::uint64_t mantissa = whole ? digitsValue(loadWord(p + start, end), whole) : 0;
    if (decimals)
        mantissa = mantissa * kIntegerPowersOfTen[decimals] + digitsValue(loadWord(p + dot + 1, end), decimals);
    read = decimalToFloat(mantissa, whole + decimals, decimals, negative, number);
    return p + length;
}
#endif

// The plain decimal [p, p + length) whose end is known (a separator found ahead): a sign
// only first, at most eight digits either side of one point, some digits. Answers false for
// anything else, which the caller reads otherwise. At least sixteen bytes can be read at `p`.
inline bool readKnownDecimal(const char* p, std::ptrdiff_t length, const char* end, float& out) {
    const bool negative = *p == '-';
    p += negative;
    length -= negative;
    const std::uint64_t wholeWord = loadWord(p, end);
    const int whole = leadingDigits(wholeWord);
    int decimals = 0;
    std::uint64_t fraction = 0;
    if (whole != length) {
        decimals = static_cast<int>(length) - whole - 1;
        if (p[whole] != '.' || decimals > 8) return false;
        if (decimals > 0) {
            const std::uint64_t fractionWord = loadWord(p + whole + 1, end);
            if (leadingDigits(fractionWord) < decimals) return false;
            fraction = digitsValue(fractionWord, decimals);
        }
    }
    if (whole + decimals == 0 || length > 17) return false;
    const std::uint64_t mantissa =
        (whole ? digitsValue(wholeWord, whole) : 0) * kIntegerPowersOfTen[decimals] + fraction;
    return decimalToFloat(mantissa, whole + decimals, decimals, negative, out);
}

#if defined(__SSE2__)
// The plain decimal that ends at the separator `valueEnd`, when at most sixteen bytes long
// (the sixteen bytes before `valueEnd` can be read): false for any other form. The bytes are
// loaded so that the value ends with them; the whole digits move up one place over the
// point, which lines every digit up with its power of ten, and all of them are converted at
// once.
inline bool readAlignedDecimal(const char* valueStart, const char* valueEnd, float& out) {
    const std::ptrdiff_t length = valueEnd - valueStart;
    if (length > 16 || length < 1) return false;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(valueEnd - 16));
    const auto mask = [](__m128i matches) { return static_cast<unsigned>(_mm_movemask_epi8(matches)); };
    const unsigned field = (0xFFFFu << (16 - length)) & 0xFFFFu;
    const __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const unsigned digits = mask(_mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values)) & field;
    const unsigned point = mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))) & field;
    const bool negative = *valueStart == '-';
    const unsigned sign = negative ? 1u << (16 - length) : 0u;
    // A sign only first, a point at most once, digits everywhere else, and some digits.
    if (digits == 0 || (field & ~digits) != (point | sign) || (point & (point - 1)) != 0) return false;
    const int decimals = point ? 15 - std::countr_zero(point) : 0;
    const int count = std::popcount(digits);
    const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Up to the point (or nowhere without one) each byte takes its lower neighbour's digit.
    const __m128i moves = _mm_cmplt_epi8(places, _mm_set1_epi8(static_cast<char>(point ? 16 - decimals : 0)));
    __m128i lined = _mm_or_si128(_mm_and_si128(moves, _mm_slli_si128(values, 1)), _mm_andnot_si128(moves, values));
    lined = _mm_and_si128(lined, _mm_cmpgt_epi8(places, _mm_set1_epi8(static_cast<char>(15 - count))));
    // Pairs, fours and eights of digits, each in text order (the lower byte the higher digit).
    const __m128i pairs = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(lined, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                                        _mm_srli_epi16(lined, 8));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    const __m128i eights =
        _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_setr_epi16(10000, 1, 10000, 1, 0, 0, 0, 0));
    const auto high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    const auto low = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    return decimalToFloat(std::uint64_t{high} * 100000000 + low, count, decimals, negative, out);
}

// The bytes of the 64 at `p` that equal `c`, one bit each from the lowest.
inline std::uint64_t matches64(const char* p, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        bits |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))) << (16 * i);
    }
    return bits;
}
#endif

// The leading number of the value [p, valueEnd), as `leadingFloat` reads it. The bytes up to
// `readableEnd` may be read: the byte at `valueEnd`, when there is one, is a separator and
// ends any number.
float readValue(const char* p, const char* valueEnd, const char* readableEnd) {
    while (p != valueEnd && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    if (p != valueEnd && *p == '+') ++p;
    float value = 0;
    if (readPlainDecimal(p, readableEnd, value)) return value;
    const auto [end, error] = std::from_chars(p, valueEnd, value);
    (void)end;
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

// The first value or tuple separator in [p, end), or `end`: sixteen bytes at a time where
// the processor has them.
const char* findSeparator(const char* p, const char* end) {
    constexpr char kValue = kGmlValueSeparator[0], kTuple = kGmlTupleSeparator[0];
#if defined(__SSE2__)
    const __m128i value = _mm_set1_epi8(kValue), tuple = _mm_set1_epi8(kTuple);
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, value), _mm_cmpeq_epi8(bytes, tuple)));
        if (found) return p + std::countr_zero(static_cast<unsigned>(found));
    }
#endif
    while (p != end && *p != kValue && *p != kTuple) ++p;
    return p;
}

}  // namespace

std::optional<std::string_view> GmlElement::attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes_)
        if (key == name) return std::string_view(value);
    return std::nullopt;
}

const GmlElement* GmlElement::child(std::string_view name) const {
    for (const GmlElement* c = firstChild_; c; c = c->nextSibling_)
        if (c->name_ == name) return c;
    return nullptr;
}

float GmlElement::leadingFloat(std::string_view text) {
    return readValue(text.data(), text.data() + text.size(), text.data() + text.size());
}

std::int32_t GmlElement::leadingInt(std::string_view text) {
    text = numberStart(text);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        return text.starts_with('-') ? INT32_MIN : INT32_MAX;
    }
    if (error != std::errc()) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

void GmlElement::reset(std::string_view name, GmlElement* parent) {
    name_.assign(name);
    text_.clear();
    attributes_.clear();
    parent_ = parent;
    firstChild_ = lastChild_ = nextSibling_ = nullptr;
    readsVertices_ = false;
    vertices_.clear();
    carry_.clear();
    value_ = 0;
    longitude_ = 0;
}

void GmlElement::startText() {
    if (name_ != "gml:coordinates" || attribute("cs") != kGmlValueSeparator) return;
    const std::string_view ts = attribute("ts").value_or(kGmlTupleSeparator);
    readsVertices_ = ts.empty() || ts == kGmlTupleSeparator;
}

// The list is read as its pieces arrive, as the whole text would be: split at every tuple
// separator, then at the value separators, the first two values read. A value cut at the
// end of a piece waits in `carry_` for the rest. The separators are found ahead of the
// numbers, so reading one number does not hold up finding the next.
void GmlElement::appendText(std::string_view text) {
    if (!readsVertices_) {
        text_.append(text);
        return;
    }
    const char* p = text.data();
    const char* const end = p + text.size();
    if (carry_.empty()) p = readPlainTuples(p, end);
    while (p != end) {
        const char* separator = nullptr;
        bool read = false;
        float number = 0;
#if defined(__SSE2__)
        if (end - p >= 16) separator = readShortValue(p, end, read, number);
#endif
        if (!separator) separator = findSeparator(p, end);
        if (separator == end) {
            if (value_ < 2) carry_.append(p, end);
            return;
        }
        const bool tupleEnds = *separator == kGmlTupleSeparator[0];
        if (carry_.empty()) {
            if (value_ < 2 && !(value_ == 0 && tupleEnds) && !read) number = readValue(p, separator, end);
            endValue(number, tupleEnds);
        } else {
            carry_.append(p, separator);
            endValue(leadingFloat(carry_), tupleEnds);
            carry_.clear();
        }
        p = separator + 1;
    }
}

// The bulk of a list: plain tuples ("-99.123456,31.5 ") read in blocks of 64 bytes whose
// separators are all found first, so no value's reading waits for the search that finds the
// next one (in `appendText`'s loop each value's end is where the next search starts). Stops
// where anything else begins (another layout of a value, a missing or extra value, a doubled
// separator, the last bytes of the text), which `appendText` then reads value by value with
// the same results.
const char* GmlElement::readPlainTuples(const char* p, const char* const end) {
#if defined(__SSE2__)
    // A value is read from the sixteen bytes that end at its separator; the first ones of
    // the text, with fewer bytes before them, from the eight-byte words at their start and
    // at their point, so the last block stops short of the text's end.
    constexpr std::ptrdiff_t kBlock = 64, kReadAhead = 16;
    const char* const begin = p;
    const char* valueStart = p;
    float longitude = longitude_;
    std::uint8_t value = value_;
    if (value > 1) return p;
    for (const char* block = p; end - block >= kBlock + kReadAhead; block += kBlock) {
        const std::uint64_t commas = matches64(block, kGmlValueSeparator[0]);
        std::uint64_t separators = commas | matches64(block, kGmlTupleSeparator[0]);
        for (; separators; separators &= separators - 1) {
            const int at = std::countr_zero(separators);
            const bool tupleEnds = ((commas >> at) & 1) == 0;
            // A tuple of exactly two values: a value separator after the first, a tuple
            // separator after the second.
            if (tupleEnds != (value == 1)) goto done;
            float number = 0;
            const bool aligned = block + at - begin >= kReadAhead;
            if (!(aligned ? readAlignedDecimal(valueStart, block + at, number)
                          : readKnownDecimal(valueStart, block + at - valueStart, end, number)))
                goto done;
            if (value == 0) {
                longitude = number;
                value = 1;
            } else {
                vertices_.push_back({number, longitude});
                value = 0;
            }
            valueStart = block + at + 1;
        }
    }
done:
    value_ = value;
    longitude_ = longitude;
    return valueStart;
#else
    (void)end;
    return p;
#endif
}

void GmlElement::finishText() {
    if (!readsVertices_) return;
    endValue(carry_.empty() ? 0 : leadingFloat(carry_), true);
    carry_.clear();
}

void GmlElement::endValue(float number, bool tupleEnds) {
    if (value_ == 0 && !tupleEnds)
        longitude_ = number;
    else if (value_ == 1)
        vertices_.push_back({number, longitude_});
    value_ = tupleEnds ? 0 : static_cast<std::uint8_t>(std::min(value_ + 1, 2));
}

}  // namespace engine
