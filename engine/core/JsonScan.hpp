#pragma once
// A quick reader of JSON text for handlers written for nlohmann::json::sax_parse.
//
// The general parser reads a character at a time through its input adapter and copies every
// string and number into a token buffer; over the level files, which are mostly indentation,
// numbers and short keys, that is nearly all of what a check of them costs. This reader walks the
// text directly and hands the same handler the same events, in the same order, for the same
// values. It keeps to the common part of JSON and leaves everything else to the general parser:
//
//   ScanJson(text, sax) == true   the text is one JSON value, and `sax` took every event;
//   ScanJson(text, sax) == false  anything else: invalid JSON, a handler that said stop, or text it
//                                 leaves to the general parser (a "\u" escape in a string, a
//                                 byte-order mark before the value).
//
// On false the handler has seen part of the events, and the caller runs sax_parse with a fresh
// handler for the verdict and its message. So this reader accepts only text that the general
// parser accepts (strict RFC 8259: no comments, no trailing commas, well-formed UTF-8, no number
// beyond a double), and what it reports for the text it accepts is exactly what that parser would.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {
namespace json_scan {

inline bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the well-formed UTF-8 sequence at p (its first byte 0x80 or above), 0 when it is
// not one: the ranges of the Unicode standard's table of well-formed byte sequences, which the
// general parser enforces too.
std::size_t Utf8SequenceLength(const char* p, const char* end);

// Past the run of plain spaces at p, eight bytes a step: indentation is most of a pretty-printed
// file.
const char* SkipSpaces(const char* p, const char* end);

// Past the run of string bytes at p that stand for themselves: printable ASCII other than the
// quote and the backslash.
const char* SkipPlainStringBytes(const char* p, const char* end);

// A number token's value as the general parser reads it: integers without a fraction or an
// exponent as signed (with a "-") or unsigned 64-bit integers, and the rest, or an integer out of
// range, as a double read as strtod reads it.
struct Number {
  enum class Kind { Integer, Unsigned, Float } kind = Kind::Float;
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  double floating = 0.0;
};
Number ReadNumber(const char* first, const char* last, bool negative, bool fraction);

template <class Sax>
class Scanner {
 public:
  Scanner(std::string_view text, Sax& sax) : p_(text.data()), end_(text.data() + text.size()), sax_(sax) {}

  bool Run() {
    // The open containers, innermost last; true for an object. Kept here rather than on the call
    // stack, so that depth costs memory only.
    std::vector<unsigned char> open;
    for (;;) {
      const Step step = Value(open);
      if (step == Step::Failed) return false;
      if (step == Step::Opened) continue;  // its first value (after its first key) comes next
      // After a value: a comma and the next one, or the ends of containers.
      for (;;) {
        SkipSpace();
        if (open.empty()) return p_ == end_;
        if (p_ == end_) return false;
        const bool object = open.back() != 0;
        if (*p_ == ',') {
          ++p_;
          if (object && !Key()) return false;
          break;
        }
        if (*p_ != (object ? '}' : ']')) return false;
        ++p_;
        open.pop_back();
        if (!(object ? sax_.end_object() : sax_.end_array())) return false;
      }
    }
  }

 private:
  static constexpr std::size_t UNKNOWN_SIZE = static_cast<std::size_t>(-1);

  void SkipSpace() {
    for (;;) {
      p_ = SkipSpaces(p_, end_);
      if (p_ == end_ || !IsSpace(*p_)) return;
      ++p_;
    }
  }

  enum class Step { Done, Opened, Failed };
  static Step StepOf(bool ok) { return ok ? Step::Done : Step::Failed; }

  // One whole value, or the start of a container that is not empty (with its first key).
  Step Value(std::vector<unsigned char>& open) {
    SkipSpace();
    if (p_ == end_) return Step::Failed;
    switch (*p_) {
      case '{':
        ++p_;
        if (!sax_.start_object(UNKNOWN_SIZE)) return Step::Failed;
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
          ++p_;
          return StepOf(sax_.end_object());
        }
        open.push_back(1);
        return Key() ? Step::Opened : Step::Failed;
      case '[':
        ++p_;
        if (!sax_.start_array(UNKNOWN_SIZE)) return Step::Failed;
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
          ++p_;
          return StepOf(sax_.end_array());
        }
        open.push_back(0);
        return Step::Opened;
      case '"':
        return StepOf(String() && sax_.string(text_));
      case 't':
        return StepOf(Literal("true") && sax_.boolean(true));
      case 'f':
        return StepOf(Literal("false") && sax_.boolean(false));
      case 'n':
        return StepOf(Literal("null") && sax_.null());
      default:
        return StepOf(NumberToken());
    }
  }

  // A member's key and its colon.
  bool Key() {
    SkipSpace();
    if (p_ == end_ || *p_ != '"' || !String() || !sax_.key(text_)) return false;
    SkipSpace();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    return true;
  }

  bool Literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // The string at p_ (on its opening quote) into text_.
  bool String() {
    ++p_;
    text_.clear();
    const char* run = p_;
    for (;;) {
      p_ = SkipPlainStringBytes(p_, end_);
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        text_.append(run, p_);
        ++p_;
        return true;
      }
      if (c < 0x20) return false;  // a control character must be escaped
      if (c == '\\') {
        text_.append(run, p_);
        if (++p_ == end_) return false;
        switch (*p_) {
          case '"': text_ += '"'; break;
          case '\\': text_ += '\\'; break;
          case '/': text_ += '/'; break;
          case 'b': text_ += '\b'; break;
          case 'f': text_ += '\f'; break;
          case 'n': text_ += '\n'; break;
          case 'r': text_ += '\r'; break;
          case 't': text_ += '\t'; break;
          default: return false;  // "\u" and its surrogate pairs are the general parser's
        }
        run = ++p_;
        continue;
      }
      const std::size_t n = Utf8SequenceLength(p_, end_);
      if (n == 0) return false;
      p_ += n;
    }
  }

  bool NumberToken() {
    const char* first = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    } else {
      return false;
    }
    bool fraction = false;
    if (p_ != end_ && *p_ == '.') {
      fraction = true;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      fraction = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    const Number n = ReadNumber(first, p_, negative, fraction);
    switch (n.kind) {
      case Number::Kind::Integer:
        return sax_.number_integer(n.integer);
      case Number::Kind::Unsigned:
        return sax_.number_unsigned(n.unsignedInteger);
      case Number::Kind::Float:
        break;
    }
    if (!std::isfinite(n.floating)) return false;  // refused as an overflow by the general parser too
    text_.assign(first, p_);
    return sax_.number_float(n.floating, text_);
  }

  const char* p_;
  const char* const end_;
  Sax& sax_;
  std::string text_;  // the last string, key or number token read
};

}  // namespace json_scan

template <class Sax>
bool ScanJson(std::string_view text, Sax& sax) {
  return json_scan::Scanner<Sax>(text, sax).Run();
}

}  // namespace engine
