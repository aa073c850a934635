// bundle_packer <folder> <out-file>: packs a content folder into a bundle (see FolderPacker.h).

#include <cstdio>
#include <string>

#include "tools/packer/FolderPacker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bundle_packer <folder> <out-file>\n");
    return 2;
  }
  engine::Status status = engine::FolderPacker::PackToFile(argv[1], argv[2]);
  if (!status) {
    std::fprintf(stderr, "bundle_packer: %s\n", status.Message().c_str());
    return 1;
  }
  return 0;
}
