/*
 * Runs the content generator into a temporary folder for the tests and gives storage to the
 * fixture's static pointers, which stay null until SetUpTestSuite fills them.
 */
#include "GeneratedContent.h"

#include <unistd.h>

#include <filesystem>

#include "tools/contentgen/ContentGenerator.h"

namespace contentgen_test {

std::string TempDir(const std::string& leaf) {
  // The process id keeps test binaries running at the same time out of each other's folders.
  auto dir = std::filesystem::temp_directory_path() / ("contentgen_test_" + std::to_string(::getpid()) + "_" + leaf);
  return dir.string();
}

std::string Generate(const std::string& leaf, unsigned long long seed) {
  contentgen::GeneratorOptions options;
  options.outDir = TempDir(leaf);
  options.seed = seed;
  options.baseUrl = "http://127.0.0.1:9000";
  auto status = contentgen::ContentGenerator(options).Run();
  EXPECT_TRUE(status) << status.Message();
  return options.outDir;
}

std::string* GeneratedContent::root_ = nullptr;
GeneratedContent::World* GeneratedContent::world_ = nullptr;

}  // namespace contentgen_test
