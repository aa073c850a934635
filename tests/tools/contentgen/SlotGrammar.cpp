/*
 * Turns slot and sprite names into a category, an id and a colour part. Each parser cuts the name
 * with Split and reads pieces by position, so the count of pieces decides what is present. Names
 * that are not slots give nullopt, while a malformed number throws std::invalid_argument.
 */
#include "SlotGrammar.h"

#include <stdexcept>
#include <vector>

#include "tools/contentgen/Categories.h"

namespace contentgen_test {

namespace {

// Every character of `separators` cuts on its own, and empty pieces are dropped: "x_5_f_2" cut at
// "_f" gives x, 5, 2.
std::vector<std::string> Split(const std::string& text, const std::string& separators) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (separators.find(c) != std::string::npos) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

int Number(const std::string& part, const std::string& name) {
  // Must precede the digit check, which would reject the letter: "3l" gives 1, not 3.
  if (!part.empty() && part.back() == 'l') return 1;
  if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument("Error in try parse to int " + part + " " + name);
  return std::stoi(part);
}

std::string RemoveAll(std::string text, const std::string& what) {
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
  return text;
}

int CategoryOfFirstPart(const std::string& p) {
  std::string base = p.substr(0, p.size() - 1);
  char side = p.empty() ? 0 : p.back();
  for (size_t i = 0; i < contentgen::kCategoryNames.size(); ++i) {
    const auto& n = contentgen::kCategoryNames[i];
    // Index 0 gives 42, the same as no match, so 0 is never returned.
    if (p == n || (base == n && (side == 'r' || side == 'l'))) return i == 0 ? 42 : static_cast<int>(i);
  }
  return 42;
}

}  // namespace

std::optional<SlotMeaning> ParseDollSlot(std::string name) {
  if (name.rfind("body/", 0) == 0) name = RemoveAll(name, "body/");
  else if (name.rfind("body-", 0) == 0) name = RemoveAll(name, "body-");
  auto parts = Split(name, "_f");
  if (parts.size() < 2 || parts[0] == "skin" || parts[0] == "sleep") return std::nullopt;
  SlotMeaning m;
  m.category = CategoryOfFirstPart(parts[0]);
  m.id = Number(parts[1], name);
  // Needs exactly four pieces, as in "x_5_a_2"; otherwise colourPart keeps its default.
  if (parts.size() == 4) m.colourPart = Number(parts[3], name);
  return m;
}

SlotMeaning ParsePreviewSprite(const std::string& name) {
  // Drops a suffix from the first parenthesis on; without one, find returns npos and the whole
  // name stays.
  std::string base = name.substr(0, name.find('('));
  auto parts = Split(base, "_(");
  if (parts.size() != 3 || parts[0] != "prev") throw std::invalid_argument("It is no prev");
  SlotMeaning m;
  int value = contentgen::CategoryValue(parts[1]);
  m.category = value <= 0 ? 42 : value;
  m.id = Number(parts[2], base);
  return m;
}

int PetColourPart(const std::string& name) {
  // Only a single character after the final f counts: "x_f2" gives 2, "x_f12" gives 0.
  if (name.size() < 2 || name[name.size() - 2] != 'f') return 0;
  auto parts = Split(name, "_f");
  if (parts.empty()) return 0;
  return std::stoi(parts.back());
}

}  // namespace contentgen_test
