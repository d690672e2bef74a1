#include "engine/ui/TextLayout.hpp"

namespace engine {

namespace {

char32_t Decode(const std::string& ch) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(ch[i]); };
  if (ch.size() == 1) return b(0);
  if (ch.size() == 2) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
  if (ch.size() == 3) return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
  return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
}

bool IsSpace(const std::string& ch) { return ch == " " || ch == "\t"; }

// Tokens that a line may not be broken inside: a word, a run of spaces, or one CJK character.
std::vector<std::string> Tokens(const std::string& paragraph) {
  std::vector<std::string> out;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) out.push_back(std::move(word));
    word.clear();
  };
  for (const std::string& ch : TextLayout::Characters(paragraph)) {
    if (IsSpace(ch) || TextLayout::BreaksAnywhere(Decode(ch))) {
      flush();
      out.push_back(ch);
    } else {
      word += ch;
    }
  }
  flush();
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

void BreakParagraph(const std::string& paragraph, float maxWidth, const TextLayout::Measure& measure,
                    std::vector<std::string>& lines) {
  std::string line;
  auto push = [&] {
    lines.push_back(TrimRight(line));
    line.clear();
  };
  for (const std::string& token : Tokens(paragraph)) {
    if (line.empty() && IsSpace(token) && !lines.empty()) continue;  // no spaces at the start of a wrapped line
    if (measure(line + token) <= maxWidth) {
      line += token;
      continue;
    }
    if (!TrimRight(line).empty()) push();
    if (IsSpace(token)) continue;
    if (measure(token) <= maxWidth) {
      line = token;
      continue;
    }
    // A word wider than the line: as many letters as fit on each line.
    for (const std::string& ch : TextLayout::Characters(token)) {
      if (!line.empty() && measure(line + ch) > maxWidth) push();
      line += ch;
    }
  }
  lines.push_back(TrimRight(line));
}

}  // namespace

std::vector<std::string> TextLayout::Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) n = 1;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        n = 1;
        break;
      }
    }
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

bool TextLayout::BreaksAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

std::vector<std::string> TextLayout::BreakLines(const std::string& text, float maxWidth, const Measure& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    const std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (maxWidth > 0) {
      BreakParagraph(paragraph, maxWidth, measure, lines);
    } else {
      lines.push_back(paragraph);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace engine
