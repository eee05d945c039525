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

#if defined(__SSE2__)
// A tuple "x,y " of plain decimals is read from the 32 bytes at its start, both values at
// once: its separators and points are found in one comparison of the window, each value's
// digits before and after its point are loaded as the eight-byte words that end where they
// end (so the last digit is the word's highest byte) and all four words are converted
// together. Up to fifteen digits make an exact integer m, and m * 10^-k rounds to the float
// from_chars answers unless it lies near a point halfway between two floats (see
// `decimalToFloat`).
constexpr std::ptrdiff_t kTupleWindow = 32;
// The words ending at a value's point may start up to eight bytes before the tuple.
constexpr std::ptrdiff_t kTupleReadBehind = 8;

// Keeps a word's highest `count` bytes.
constexpr std::uint64_t highBytes(int count) {
    return count == 0 ? 0 : ~std::uint64_t{0} << (8 * (8 - count));
}
constexpr std::uint64_t kHighBytes[] = {highBytes(0), highBytes(1), highBytes(2), highBytes(3), highBytes(4),
                                        highBytes(5), highBytes(6), highBytes(7), highBytes(8)};

// At most eight digits either side of the point, some digits, at most fifteen in all.
inline bool plainDigitCounts(int whole, int decimals) {
    return (static_cast<unsigned>(whole) <= 8) & (static_cast<unsigned>(decimals) <= 8) &
           (static_cast<unsigned>(whole + decimals - 1) < 15);
}
// A 32-bit lane's sign, to compare lanes as unsigned numbers.
constexpr std::uint32_t kSignBit = 0x80000000u;

// The digits of a value as [whole, fraction] words, each byte 0 to 9 where it was a digit,
// the bytes before the digits cleared.
inline __m128i valueDigits(const char* wholeEnd, int whole, const char* fractionEnd, int decimals) {
    const __m128i bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(wholeEnd - 8)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fractionEnd - 8)));
    const __m128i keep =
        _mm_set_epi64x(static_cast<long long>(kHighBytes[decimals]), static_cast<long long>(kHighBytes[whole]));
    return _mm_and_si128(_mm_xor_si128(bytes, _mm_set1_epi8('0')), keep);
}

// The numbers of the four words of `a` and `b` (each byte 0 to 9, the lowest byte the
// highest digit), as [a's first, a's second, b's first, b's second].
inline __m128i wordNumbers(__m128i a, __m128i b) {
    const auto pairs = [](__m128i digits) {
        return _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                             _mm_srli_epi16(digits, 8));
    };
    const __m128i hundreds = _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1);
    const __m128i fours = _mm_packs_epi32(_mm_madd_epi16(pairs(a), hundreds), _mm_madd_epi16(pairs(b), hundreds));
    return _mm_madd_epi16(fours, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
}

// The tuple "x,y " at `s` when both values are plain decimals (a sign only first, at most
// one point, see `plainDigitCounts`) and neither float needs a closer look: its vertex and
// its length with its blank; 0 for anything else, which the caller reads value by value.
// The window's 32 bytes and the eight before it can be read.
inline int readPlainTuple(const char* s, GmlVertex& vertex) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    const auto places = [&](char c) {
        const __m128i wanted = _mm_set1_epi8(c);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted))) |
               static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted))) << 16;
    };
    const std::uint32_t commas = places(kGmlValueSeparator[0]), blanks = places(kGmlTupleSeparator[0]);
    const std::uint32_t points = places('.');
    const std::uint32_t separators = commas | blanks;
    // The first separator is a comma, the next a blank.
    const std::uint32_t first = separators & (~separators + 1);
    const std::uint32_t rest = separators ^ first;
    const std::uint32_t second = rest & (~rest + 1);
    if (!(first & commas) || !(second & blanks)) return 0;
    const int comma = std::countr_zero(first), blank = std::countr_zero(second);
    // Each value's first point, or its separator when it has none.
    const int point0 = std::countr_zero((points & (first - 1)) | first);
    const int point1 = std::countr_zero((points & (second - 1) & ~(first | (first - 1))) | second);
    const bool negative0 = s[0] == '-', negative1 = s[comma + 1] == '-';
    const int whole0 = point0 - negative0, decimals0 = comma - point0 - (point0 != comma);
    const int whole1 = point1 - comma - 1 - negative1, decimals1 = blank - point1 - (point1 != blank);
    if (!(plainDigitCounts(whole0, decimals0) && plainDigitCounts(whole1, decimals1))) return 0;
    const __m128i digits0 = valueDigits(s + point0, whole0, s + comma, decimals0);
    const __m128i digits1 = valueDigits(s + point1, whole1, s + blank, decimals1);
    // Every byte left is a digit: a second point, a sign inside or any other byte is not.
    const __m128i nine = _mm_set1_epi8(9);
    if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(_mm_min_epu8(digits0, nine), digits0),
                                        _mm_cmpeq_epi8(_mm_min_epu8(digits1, nine), digits1))) != 0xFFFF)
        return 0;
    // [whole1, whole0, fraction1, fraction0]: the vertex holds the second value first.
    const __m128i numbers = _mm_shuffle_epi32(wordNumbers(digits0, digits1), _MM_SHUFFLE(1, 3, 0, 2));
    const __m128d scales = _mm_setr_pd(kPowersOfTen[decimals1], kPowersOfTen[decimals0]);
    const __m128d inverseScales = _mm_setr_pd(kInversePowersOfTen[decimals1], kInversePowersOfTen[decimals0]);
    const __m128d mantissas =
        _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(numbers), scales), _mm_cvtepi32_pd(_mm_unpackhi_epi64(numbers, numbers)));
    const __m128d quotients = _mm_mul_pd(mantissas, inverseScales);
    // Near a point halfway between two floats (see `decimalToFloat`) the value by value
    // reading takes the exact division.
    const __m128i below = _mm_and_si128(_mm_castpd_si128(quotients), _mm_set1_epi64x(kBelowFloat));
    const __m128i offset = _mm_sub_epi32(below, _mm_set1_epi32(static_cast<int>(kHalfwayBetweenFloats - 4 + kSignBit)));
    const __m128i near = _mm_cmplt_epi32(offset, _mm_set1_epi32(static_cast<int>(kSignBit + 9)));
    if (_mm_movemask_ps(_mm_castsi128_ps(near)) & 0b0101) return 0;
    const __m128i signs =
        _mm_setr_epi32(static_cast<int>(kSignBit * negative1), static_cast<int>(kSignBit * negative0), 0, 0);
    const __m128 floats = _mm_xor_ps(_mm_cvtpd_ps(quotients), _mm_castsi128_ps(signs));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&vertex), _mm_castps_si128(floats));
    return blank + 1;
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

void GmlElement::reset(std::string_view name, GmlElement* parent, bool lasts) {
    lasts_ = lasts;
    if (lasts) {
        name_ = name;
    } else {
        nameCopy_.assign(name);
        name_ = nameCopy_;
    }
    text_ = {};
    textCopied_ = false;
    attributes_.clear();
    parent_ = parent;
    firstChild_ = lastChild_ = nextSibling_ = nullptr;
    readsVertices_ = false;
    vertices_.clear();
    carry_.clear();
    value_ = 0;
    longitude_ = 0;
}

void GmlElement::addAttribute(std::string_view key, std::string_view value) {
    if (lasts_) {
        attributes_.emplace_back(key, value);
        return;
    }
    const std::size_t index = attributes_.size();
    const auto* const before = attributeCopies_.data();
    if (index == attributeCopies_.size()) attributeCopies_.emplace_back();
    attributeCopies_[index].first.assign(key);
    attributeCopies_[index].second.assign(value);
    attributes_.emplace_back();
    // Growing the copies moves them, and a short text lives inside its string: the earlier
    // views are made anew then.
    const std::size_t from = attributeCopies_.data() == before ? index : 0;
    for (std::size_t i = from; i <= index; ++i)
        attributes_[i] = {attributeCopies_[i].first, attributeCopies_[i].second};
}

void GmlElement::startText() {
    if (name_ != "gml:coordinates" || attribute("cs") != kGmlValueSeparator) return;
    const std::string_view ts = attribute("ts").value_or(kGmlTupleSeparator);
    readsVertices_ = ts.empty() || ts == kGmlTupleSeparator;
}

// The list is read as its pieces arrive, as the whole text would be: split at every tuple
// separator, then at the value separators, the first two values read. A value cut at the
// end of a piece waits in `carry_` for the rest. Plain tuples are read whole where a tuple
// starts; anything else is read here value by value.
void GmlElement::appendText(std::string_view text) {
    if (!readsVertices_) {
        // One piece that lasts is only viewed; several are joined in the element's copy.
        if (!textCopied_) {
            if (lasts_ && text_.empty()) {
                text_ = text;
                return;
            }
            textCopy_.assign(text_);
            textCopied_ = true;
        }
        textCopy_.append(text);
        text_ = textCopy_;
        return;
    }
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (true) {
        if (value_ == 0 && carry_.empty()) p = readPlainTuples(begin, p, end);
        if (p == end) return;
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

// The bulk of a list: plain tuples read whole (`readPlainTuple`) as long as they come,
// stopping at anything else (another form of a value, a missing or extra value, a doubled
// separator, the text's first and last bytes), which `appendText` reads value by value with
// the same results before it comes back here at the next tuple.
const char* GmlElement::readPlainTuples(const char* begin, const char* p, const char* const end) {
#if defined(__SSE2__)
    if (p - begin < kTupleReadBehind) return p;
    GmlVertex vertex;
    while (end - p >= kTupleWindow) {
        const int length = readPlainTuple(p, vertex);
        if (length == 0) break;
        vertices_.push_back(vertex);
        p += length;
    }
#else
    (void)begin;
    (void)end;
#endif
    return p;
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
