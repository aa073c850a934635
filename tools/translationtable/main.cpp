// The translators' table tool: fills a translation's texts, in order, with the lines of a translated
// table and writes the result as a new translation text.
//
//   translation_table <translation.json> <table.txt> <out.json>
//
// Exit codes: 0 written, 1 a file could not be read or written, 2 wrong arguments.

#include <cstdio>
#include <optional>
#include <string>

#include "engine/platform/Files.h"
#include "foundation/localization/TranslateSerialization.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <translation.json> <table.txt> <out.json>\n",
                 argc > 0 ? argv[0] : "translation_table");
    return 2;
  }
  std::string error;
  const std::optional<std::string> asset = engine::Files::ReadAllText(argv[1], &error);
  if (!asset) {
    std::fprintf(stderr, "translation_table: the translation '%s' cannot be read: %s\n", argv[1],
                 error.c_str());
    return 1;
  }
  const game::TranslateSerialization tool({.linesFile = argv[2], .outputFile = argv[3]});
  const engine::Status written = tool.WriteTranslationTable(*asset);
  if (!written) {
    std::fprintf(stderr, "translation_table: %s\n", written.Message().c_str());
    return 1;
  }
  std::printf("translation_table: wrote %s\n", argv[3]);
  return 0;
}
