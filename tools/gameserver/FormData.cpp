/*
 * Looks up form sections by name and turns them into checked values. Each read by name goes
 * through one search that scans the whole list, so a duplicate is noticed whichever read comes
 * first. Failures leave as exceptions whose code tells a missing field from a malformed one.
 * Returned references and pointers lead into the form itself, so they must not outlive it.
 */
#include "tools/gameserver/FormData.h"

#include "tools/gameserver/Reply.h"

namespace gameserver {

namespace {

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

}  // namespace

FormData::FormData(std::vector<FormPart> parts) : parts_(std::move(parts)) {}

bool FormData::Has(std::string_view name) const { return Find(name) != nullptr; }

const FormPart* FormData::Find(std::string_view name) const {
  const FormPart* found = nullptr;
  for (const auto& part : parts_) {
    if (part.name != name) continue;
    // The game sends every field once; a second copy means the form was built wrong, and which
    // copy a real server would take is anybody's guess.
    if (found) throw RequestError(ReturnCode::MalformedField, "field " + Quoted(name) + " sent twice");
    found = &part;
  }
  return found;
}

const std::string& FormData::Text(std::string_view name) const {
  const FormPart* part = Find(name);
  if (!part) throw RequestError(ReturnCode::MissingField, "missing field " + Quoted(name));
  if (part->IsFile()) {
    throw RequestError(ReturnCode::MalformedField, "field " + Quoted(name) + " must be text, not a file");
  }
  if (part->value.empty()) throw RequestError(ReturnCode::MalformedField, "field " + Quoted(name) + " is empty");
  return part->value;
}

std::optional<std::string> FormData::OptionalText(std::string_view name) const {
  // Only absence gives none; a field that came empty or as a file still throws in Text.
  if (!Find(name)) return std::nullopt;
  return Text(name);
}

std::int32_t FormData::Int32(std::string_view name, std::int32_t min, std::int32_t max) const {
  const std::string& text = Text(name);
  // Parsing in 64 bits lets the range check see the true number: 5000000000 parses and is then
  // refused, instead of wrapping in the cast below.
  const auto value = ParseInteger(text);
  if (!value) throw RequestError(ReturnCode::MalformedField, "field " + Quoted(name) + " is not a whole number");
  if (*value < min || *value > max) {
    throw RequestError(ReturnCode::MalformedField, "field " + Quoted(name) + " is out of range");
  }
  return static_cast<std::int32_t>(*value);
}

const FormPart& FormData::File(std::string_view name) const {
  const FormPart* part = Find(name);
  if (!part) throw RequestError(ReturnCode::MissingField, "missing field " + Quoted(name));
  if (!part->IsFile()) throw RequestError(ReturnCode::MalformedField, "field " + Quoted(name) + " must be a file");
  if (part->value.empty()) throw RequestError(ReturnCode::MalformedField, "file " + Quoted(name) + " is empty");
  return *part;
}

std::optional<std::int64_t> FormData::ParseInteger(std::string_view text) {
  std::size_t i = 0;
  // A lone "-" leaves no digits and is refused like empty text. Leading zeros pass, so "007" gives
  // 7.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  // Eighteen digits keep the arithmetic below inside 64 bits; no value the game sends is longer.
  if (i == text.size() || text.size() - i > 18) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // For "-42" the value runs 4, 42 and is negated at the end.
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace gameserver
