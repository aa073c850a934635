/*
 * Hands the loader bundles with something wrong in them and checks that the error says what, and
 * that the scene stays empty. The helpers write manifests and archives by hand, because the packer
 * is not needed to describe a broken bundle; GoodBundle is packed properly and damaged afterwards.
 * Faults that loading must catch sit in kCases and run through one parameterised test. Faults that
 * appear only when a template is built have their own test at the end, where the load succeeds and
 * the take fails.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tools/packer/BundleBuilder.h"
#include "tools/packer/ZipWriter.h"

namespace engine::assettest {
namespace {

std::vector<uint8_t> Png(int w = 2, int h = 2) { return PatternTexture(w, h, 5)->EncodeToPNG(); }

// The defaults describe a correct header, so a case overrides just the part it wants wrong.
Json Manifest(Json assets, int version = kBundleFormatVersion, std::string format = std::string(kBundleFormatName)) {
  return Json{{"format", format}, {"version", version}, {"name", "broken"}, {"assets", std::move(assets)}};
}

// Writes the manifest and then the files exactly as given, without comparing the two. That is what
// lets a case list a file the archive lacks, or use a path the loader must refuse.
std::vector<uint8_t> Archive(const Json& manifest, std::vector<std::pair<std::string, std::vector<uint8_t>>> files) {
  ZipWriter zip;
  zip.Add(std::string(kBundleManifestEntry), DumpJson(manifest));
  for (auto& [path, bytes] : files) zip.Add(path, std::move(bytes));
  return zip.Finish(nullptr).value();
}

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> GoodBundle() {
  BundleBuilder b("fine");
  EXPECT_TRUE(b.AddTexture("t", *PatternTexture(32, 32, 1)));
  // The long run of one letter gives the damage case below a deflated entry to flip bytes in.
  EXPECT_TRUE(b.AddText("note", std::string(2000, 'n')));
  return b.Build().value();
}

Json Atlas(Json pages, Json sprites) {
  return Json{{"format", kAtlasFormatName}, {"version", 1}, {"pages", std::move(pages)}, {"sprites", std::move(sprites)}};
}

struct DamageCase {
  const char* label;
  // A function and not ready bytes, so each bundle is built while its own test runs and not during
  // static initialisation, and failed expectations inside it are reported for that test.
  std::function<std::vector<uint8_t>()> make;
  const char* expected;  // part of the error text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Failures then show the label instead of a dump of the object's bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

const DamageCase kCases[] = {
    {"no bytes", [] { return std::vector<uint8_t>{}; }, "not a zip archive"},
    {"not a zip", [] { return Text("this is no archive at all, just words"); }, "not a zip archive"},
    {"truncated zip",
     [] {
       auto bytes = GoodBundle();
       // A zip keeps its central directory at the end, so cutting off the second half removes what
       // a reader needs to open it.
       bytes.resize(bytes.size() / 2);
       return bytes;
     },
     "not a zip archive"},
    {"damaged entry data",
     [] {
       // Flip bytes inside the deflated text entry: the archive opens, the entry fails its check.
       auto bytes = GoodBundle();
       const std::string marker = "text/note.txt";
       auto it = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
       EXPECT_NE(it, bytes.end());
       // The first hit is the local header, 30 bytes before the name; its extra field follows the name.
       const size_t name = static_cast<size_t>(it - bytes.begin());
       // The length of the extra field is the last two bytes of the local header, low byte first:
       // 0x1C 0x00 would mean 28. The entry's data then starts at the name's offset plus 13 for
       // the name plus 28.
       const size_t extra = bytes[name - 2] | (bytes[name - 1] << 8);
       const size_t data = name + marker.size() + extra;
       // XOR with a non-zero value changes each byte whatever it held, so the damage cannot turn
       // out to be a no-op.
       for (size_t i = data + 2; i < data + 6; ++i) bytes[i] ^= 0x5A;
       return bytes;
     },
     "note"},
    {"no manifest", [] {
       // A sound archive whose only entry is not the manifest.
       ZipWriter zip;
       zip.Add("a.png", Png());
       return zip.Finish(nullptr).value();
     },
     "no readable manifest"},
    {"manifest not json", [] {
       ZipWriter zip;
       zip.Add(std::string(kBundleManifestEntry), std::string("{\"format\": "));
       return zip.Finish(nullptr).value();
     },
     "manifest is not a JSON object"},
    {"wrong format name", [] { return Archive(Manifest(Json::array(), 1, "other-bundle"), {}); }, "format is not"},
    {"wrong manifest version", [] { return Archive(Manifest(Json::array(), 2), {}); }, "version 2 is not 1"},
    {"missing asset file",
     [] { return Archive(Manifest({{{"name", "a"}, {"type", "texture"}, {"file", "a.png"}}}), {}); },
     "file 'a.png' is missing"},
    {"corrupt png",
     [] {
       auto png = Png(8, 8);
       png.resize(png.size() / 2);
       return Archive(Manifest({{{"name", "a"}, {"type", "texture"}, {"file", "a.png"}}}), {{"a.png", png}});
     },
     "image 'a.png' is damaged: PNG"},
    {"png chunk fails its checksum",
     [] {
       auto png = Png(8, 8);
       // Counting from the end, the IEND chunk takes 12 bytes and the IDAT checksum 4, so 20 back
       // lands on the fourth last byte of the IDAT data. The stored checksum is left alone and no
       // longer matches.
       png[png.size() - 20] ^= 0x01;  // inside the image data
       return Archive(Manifest({{{"name", "a"}, {"type", "texture"}, {"file", "a.png"}}}), {{"a.png", png}});
     },
     "image 'a.png' is damaged: PNG chunk 'IDAT' fails its checksum"},
    {"png larger than a texture may be",
     [] {
       // The three data bytes are no valid image data either, but the expected error is about the
       // size, so the size has to be checked before any pixels are decoded.
       return Archive(Manifest({{{"name", "a"}, {"type", "sprite"}, {"file", "a.png"}}}),
                      {{"a.png", PngWithImageData(40000, 2, {1, 2, 3})}});
     },
     "image 'a.png' is damaged: its size 40000 x 2 is out of range"},
    {"png without image data",
     [] {
       // The data is empty, so the chunk's checksum covers just its four type letters and follows
       // directly after them. That is why the code below runs crc32 over 4 bytes and writes the
       // result at type + 4.
       auto png = PngWithImageData(2, 2, {});
       // Rename the IDAT chunk (and fix its checksum) so the file has none.
       auto it = std::search(png.begin(), png.end(), std::begin("IDAT"), std::begin("IDAT") + 4);
       *(it + 3) = 'X';
       const size_t type = static_cast<size_t>(it - png.begin());
       const uint32_t crc = uint32_t(crc32(0L, &png[type], 4));
       // PNG stores numbers with the high byte first: i = 0 shifts by 24 and i = 3 by 0.
       for (int i = 0; i < 4; ++i) png[type + 4 + i] = uint8_t(crc >> (24 - 8 * i));
       return Archive(Manifest({{{"name", "a"}, {"type", "texture"}, {"file", "a.png"}}}), {{"a.png", png}});
     },
     "image 'a.png' is damaged: PNG has no image data"},
    {"jpeg without a frame header",
     [] {
       return Archive(Manifest({{{"name", "a"}, {"type", "texture"}, {"file", "a.jpg"}}}),
                      {{"a.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9}}});
     },
     "image 'a.jpg' is damaged: JPEG has no frame header"},
    {"atlas page that is no image",
     [] {
       // The page is named p.png but holds other bytes; the expected message shows that the kind
       // of image is judged by content, not by extension.
       Json sprites = {{{"name", "s"}, {"rect", {0, 0, 1, 1}}}};
       return Archive(Manifest({{{"name", "at"}, {"type", "atlas"}, {"file", "at.json"}}}),
                      {{"at.json", Text(DumpJson(Atlas({"p.png"}, sprites)))}, {"p.png", Text("GIF89a")}});
     },
     "image 'p.png' is damaged: not a PNG or JPEG image"},
    {"path traversal in manifest",
     [] {
       // The archive really contains an entry under this path, so the refusal must come from the
       // path itself and not from a missing file.
       return Archive(Manifest({{{"name", "a"}, {"type", "text"}, {"file", "../../etc/passwd"}}}),
                      {{"../../etc/passwd", Text("x")}});
     },
     "unsafe or missing file path"},
    {"absolute path in manifest",
     [] { return Archive(Manifest({{{"name", "a"}, {"type", "text"}, {"file", "/etc/passwd"}}}), {}); },
     "unsafe or missing file path"},
    {"path traversal in atlas page",
     [] {
       // Starts inside the archive and climbs out only later, so looking at the beginning of the
       // path is not enough.
       return Archive(Manifest({{{"name", "at"}, {"type", "atlas"}, {"file", "at.json"}}}),
                      {{"at.json", Text(DumpJson(Atlas({"pages/../../x.png"}, Json::array())))}});
     },
     "not a safe archive path"},
    {"atlas sprite on a missing page",
     [] {
       // The atlas lists a single page, so 0 is the only index that exists.
       Json sprites = {{{"name", "s"}, {"page", 3}, {"rect", {0, 0, 1, 1}}}};
       return Archive(Manifest({{{"name", "at"}, {"type", "atlas"}, {"file", "at.json"}}}),
                      {{"at.json", Text(DumpJson(Atlas({"p.png"}, sprites)))}, {"p.png", Png()}});
     },
     "names a page that does not exist"},
    {"unknown asset type",
     [] { return Archive(Manifest({{{"name", "a"}, {"type", "movie"}, {"file", "a.bin"}}}), {{"a.bin", Text("x")}}); },
     "unknown type \"movie\""},
    {"asset listed twice",
     [] {
       // The two entries are identical and their file is present, leaving the repeated name as the
       // only thing wrong.
       return Archive(Manifest({{{"name", "a"}, {"type", "text"}, {"file", "a.txt"}},
                                {{"name", "a"}, {"type", "text"}, {"file", "a.txt"}}}),
                      {{"a.txt", Text("x")}});
     },
     "listed twice"},
    {"skeleton region missing from its atlas",
     [] {
       const std::string skeleton = R"({"format":"dollsalon-skeleton","version":1,"bones":[{"name":"root"}],
         "slots":[{"name":"eye","bone":"root","regions":[{"name":"eye","size":[4,4]}]}]})";
       // The atlas offers only "mouth" while the skeleton's region is called "eye". Both files are
       // sound on their own; the error appears when they are matched.
       Json sprites = {{{"name", "mouth"}, {"rect", {0, 0, 1, 1}}}};
       return Archive(Manifest({{{"name", "at"}, {"type", "atlas"}, {"file", "at.json"}},
                                {{"name", "sk"}, {"type", "skeleton"}, {"file", "sk.json"}, {"atlas", "at"}}}),
                      {{"at.json", Text(DumpJson(Atlas({"p.png"}, sprites)))},
                       {"p.png", Png()},
                       {"sk.json", Text(skeleton)}});
     },
     "draws 'eye', which atlas 'at' does not have"},
    {"template with an unregistered component",
     [] {
       // Stranger is a real component class, but Registries does not register it. Unlike the
       // faults in the last test, this one already has to fail the load, before anyone takes the
       // template.
       Json tpl = {{"format", kTemplateFormatName},
                   {"version", 1},
                   {"root", {{"name", "r"}, {"components", {{{"type", "Stranger"}}}}}}};
       return Archive(Manifest({{{"name", "t"}, {"type", "template"}, {"file", "t.json"}}}),
                      {{"t.json", Text(DumpJson(tpl))}});
     },
     "unregistered type 'Stranger'"},
    {"settings record of the wrong shape",
     [] {
       // The record type is registered, but its speed field is an int, so text there must be
       // refused with the field named.
       return Archive(Manifest({{{"name", "s"}, {"type", "settings"}, {"file", "s.json"}, {"record", "Tuning"}}}),
                      {{"s.json", Text(R"({"speed": "fast"})")}});
     },
     "speed"},
    {"bad audio",
     [] { return Archive(Manifest({{{"name", "c"}, {"type", "audio"}, {"file", "c.wav"}}}), {{"c.wav", Text("RIFFxx")}}); },
     "'c.wav' cannot be decoded"},
};

class DamagedBundleTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBundleTest, IsRefusedWithAClearError) {
  Scene scene;
  Registries registries;
  const std::vector<uint8_t> bytes = GetParam().make();
  AssetBundle::LoadResult result = AssetBundle::LoadFromMemory(bytes, registries.Context(scene));
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find(GetParam().expected), std::string::npos) << result.error;
  // Holds for the template case too: a refused bundle may not leave objects in the scene.
  EXPECT_EQ(scene.objectCount(), 0u);
}

// No name generator is given, so test names end in the index into kCases, and inserting a case in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedBundleTest, ::testing::ValuesIn(kCases));

// Problems only a template build can find (a reference to a place the tree lacks, a wrong target type) fail
// the take of that template, name it, and leave nothing half-built in the scene.
TEST(DamagedTemplateTest, BadReferenceFailsTheTakeAndLeavesNothingBehind) {
  struct Case {
    Json fields;
    std::string expected;
  };
  // The template built below is a root with a Holder and one child without components. "4/1"
  // therefore leads nowhere, while "0" finds the child, which has no Holder for the partner field
  // to refer to. The asset "t" in the fourth case is the template itself, the only asset in the
  // bundle.
  const std::vector<Case> cases = {
      {{{"target", {{"ref", "4/1"}}}}, "refers to '4/1', which is not in the template"},
      {{{"partner", {{"ref", "0"}}}}, "refers to '0', which is not of the field's type"},
      {{{"icon", {{"asset", "nope"}}}}, "asset 'nope' does not exist"},
      {{{"icon", {{"asset", "t"}}}}, "asset 't' is of type 'template', not 'sprite'"},
      {{{"speed", "fast"}}, "field 'speed'"},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so the object count at the end speaks for that case alone.
    Scene scene;
    Registries registries;
    Json tpl = {{"format", kTemplateFormatName},
                {"version", 1},
                {"root",
                 {{"name", "r"},
                  {"components", {{{"type", "Holder"}, {"fields", c.fields}}}},
                  {"children", {{{"name", "child"}}}}}}};
    auto bytes = Archive(Manifest({{{"name", "t"}, {"type", "template"}, {"file", "t.json"}}}),
                         {{"t.json", Text(DumpJson(tpl))}});
    AssetBundle::LoadResult result = AssetBundle::LoadFromMemory(bytes, registries.Context(scene));
    // The load has to succeed, or the case would not reach the take it is meant to test.
    ASSERT_TRUE(result) << result.error;
    std::string error;
    EXPECT_FALSE(result.bundle->TryLoadAsset<GameObject>("t", &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The message must name the template as well as the cause, so that the broken asset can be
    // found in a larger bundle.
    EXPECT_NE(error.find("template 't'"), std::string::npos) << error;
    EXPECT_EQ(scene.objectCount(), 0u) << c.expected;
  }
}

}  // namespace
}  // namespace engine::assettest
