/*
 * Splits text into lines that fit a width, in three stages: WrapText cuts at newlines,
 * WrapParagraph fills lines word by word, and CutWord splits a word too wide for a line of its
 * own. The lines are views that hold no copy, so the input text must outlive them.
 */
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Cuts `word` into pieces that fit, between UTF-8 characters; at least one character per piece.
void CutWord(std::string_view word, int maxWidth, const MeasureText& measure,
             std::vector<std::string_view>& out) {
  while (!word.empty()) {
    size_t fit = 0;
    size_t next = 0;
    while (next < word.size()) {
      size_t end = next + 1;
      while (end < word.size() && IsContinuationByte(word[end])) ++end;
      // The fit > 0 test takes the first character even when it is wider than maxWidth; without it
      // an empty piece would be cut off and the outer loop would never end.
      if (fit > 0 && measure(word.substr(0, end)) > maxWidth) break;
      fit = end;
      next = end;
    }
    out.push_back(word.substr(0, fit));
    word.remove_prefix(fit);
  }
}

void WrapParagraph(std::string_view para, int maxWidth, const MeasureText& measure,
                   std::vector<std::string_view>& out) {
  if (maxWidth <= 0 || measure(para) <= maxWidth) {
    out.push_back(para);
    return;
  }
  const size_t before = out.size();
  std::string_view line;  // the words taken so far, as a view into `para`
  size_t lineStart = std::string_view::npos;
  size_t pos = 0;
  while (pos < para.size()) {
    while (pos < para.size() && para[pos] == ' ') ++pos;
    if (pos >= para.size()) break;
    size_t wordEnd = para.find(' ', pos);
    if (wordEnd == std::string_view::npos) wordEnd = para.size();
    const std::string_view word = para.substr(pos, wordEnd - pos);
    if (lineStart != std::string_view::npos) {
      // Measured as one view from the start of the line, so the spaces between words count. At 10
      // pixels a character and a maxWidth of 60, "aa bbb cccc" becomes "aa bbb" (60) and "cccc"
      // (40).
      const std::string_view candidate = para.substr(lineStart, wordEnd - lineStart);
      if (measure(candidate) <= maxWidth) {
        line = candidate;
        pos = wordEnd;
        continue;
      }
      out.push_back(TrimSpaces(line));
      lineStart = std::string_view::npos;
    }
    if (measure(word) <= maxWidth) {
      lineStart = pos;
      line = word;
    } else {
      // lineStart stays unset, so the next word starts a new line even if the last piece left
      // room.
      CutWord(word, maxWidth, measure, out);
    }
    pos = wordEnd;
  }
  if (lineStart != std::string_view::npos) out.push_back(TrimSpaces(line));
  if (out.size() == before) out.push_back(para.substr(0, 0));  // only spaces: still a line
}

}  // namespace

std::vector<std::string_view> WrapText(std::string_view text, int maxWidth, const MeasureText& measure) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    WrapParagraph(para, maxWidth, measure, lines);
    // Tested after the paragraph is added, so empty text gives one empty line and a text ending in
    // a newline gets an empty last line.
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace engine
