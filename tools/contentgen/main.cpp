// content_generator --out DIR [--seed N] [--base-url URL] [--font-dir DIR]
// Writes the sample content set into DIR (replacing what is there).
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/contentgen/ContentGenerator.h"

namespace {
// Returns 2 for a wrong command line, which a calling script can tell from the 1 of a failed run.
int Usage() {
  std::cerr << "usage: content_generator --out DIR [--seed N] [--base-url URL] [--font-dir DIR]\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  contentgen::GeneratorOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Every option takes a value, so an option standing last is an error, whatever its name.
    if (i + 1 >= argc) return Usage();
    std::string v = argv[++i];
    if (a == "--out") options.outDir = v;
    else if (a == "--seed") {
      char* end = nullptr;
      options.seed = std::strtoull(v.c_str(), &end, 10);
      // `end` stops at the first character that isn't part of the number: "12x" leaves it on "x"
      // and is refused. An empty value needs its own test, because there `end` already points at
      // the terminator.
      if (v.empty() || *end != '\0') return Usage();
    } else if (a == "--base-url") options.baseUrl = v;
    else if (a == "--font-dir") options.fontDir = v;
    else return Usage();
  }
  // Only --out is required; the other options keep their defaults.
  if (options.outDir.empty()) return Usage();
  auto start = std::chrono::steady_clock::now();
  contentgen::GeneratorReport report;
  auto status = contentgen::ContentGenerator(options).Run(&report);
  if (!status) {
    std::cerr << "content_generator: " << status.Message() << "\n";
    return 1;
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::cout << "content_generator: " << report.bundles << " bundles (" << report.bundleBytes << " bytes) and " << report.files
            << " files in " << options.outDir
            << " (" << ms << " ms)\n";
  return 0;
}
