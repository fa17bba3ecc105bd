// Checks the built Resources folder: every sprite-sheet frame the game names is in one of
// the two atlases at every scale with sizes that agree across scales, the stand-alone
// images are there (tablecloth tiles power-of-two), and each bitmap font holds every
// character of the texts drawn with it.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/platform/ImageDecoder.h"
#include "support/TextPatterns.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = PICNIC_RESOURCES_DIR;
// The font test takes its reference from the pass at scale 1, so 1 has to stay first.
constexpr std::array kScales = {1, 2, 4};

// Every frame the game asks the atlases for. '#' is replaced by 0..count-1; a second '#'
// by 0..count2-1.
struct FrameFamily {
    // Both counts default to 1, so a pattern without '#' yields exactly one name.
    const char* pattern;
    int count = 1;
    int count2 = 1;
};
const FrameFamily kFrames[] = {
    // table
    {"plate_#", 6},
    {"cup_#", 6},
    {"plate_big"},
    {"plate_big_lid"},
    {"shadow"},
    {"food_#_#", 6, 3},
    {"mask_food_#", 6},
    {"mask_food_#_cut", 6},
    {"food_crumb"},
    {"beverage_base"},
    {"beverage_waves"},
    {"beverage_bubbles"},
    {"beverage_addon_#", 6},
    {"beverage_drop"},
    {"beverage_drop_blik"},
    {"thermos_side"},
    {"thermos_top"},
    {"thermos_lid"},
    {"thermos_lid_tag"},
    {"thermos_lid_tag_shadow"},
    {"thermos_lid_rope_back"},
    {"thermos_lid_rope_front"},
    {"thermos_lid_tag_beverage_#", 6},
    {"basket_base"},
    {"basket_left_side"},
    {"basket_left_up"},
    {"basket_right_side"},
    {"basket_right_up"},
    {"belt"},
    // insects
    {"ant_#_body", 3},
    {"ant_#_leg", 3},
    {"ladybug_#_body", 3},
    {"ladybug_#_wing", 3},
    {"ladybug_#_up", 3},
    // scenery
    {"grass"},
    {"snow"},
    {"sand"},
    {"grass_addon_#", 4},
    {"snow_addon_#", 4},
    {"sand_addon_#", 4},
    {"tree_shadow_#", 3},
    // result box
    {"9slicebg"},
    {"win_foot_0"},
    {"win_foot_1"},
    {"win_foot_0_shadow"},
    {"win_foot_1_shadow"},
    {"win_confetti_#", 6},
    {"win_home"},
    {"win_restart"},
    // menus
    {"si_logo_image"},
    {"si_logo_text"},
    {"si_copy"},
    {"logo_basket"},
    {"logo_handle_0"},
    {"logo_handle_1"},
    {"logo_sign"},
    {"logo_play"},
    {"btn_more_apps"},
    {"btn_home_small"},
    {"btn_no"},
    {"badge_lock"},
};

// Expands the families into file names, the second index running fastest: "food_#_#" with 6 and 3
// gives food_0_0.png, food_0_1.png, food_0_2.png, food_1_0.png and so on, 18 names in all. A count
// above 1 without a matching '#' would repeat a name, which the atlas test rejects.
std::vector<std::string> expectedFrames() {
    std::vector<std::string> names;
    for (const auto& f : kFrames) {
        for (int a = 0; a < f.count; ++a) {
            for (int b = 0; b < f.count2; ++b) {
                std::string n = f.pattern;
                // Each replacement takes the first '#' still left, so the order of these two lines
                // ties the first mark to a and the second to b.
                if (auto p = n.find('#'); p != std::string::npos) n.replace(p, 1, std::to_string(a));
                if (auto p = n.find('#'); p != std::string::npos) n.replace(p, 1, std::to_string(b));
                names.push_back(n + ".png");
            }
        }
    }
    return names;
}

// Serves both for a place on the atlas page and for a place inside the untrimmed source picture,
// in pixels of the scale being read.
struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// "{{x,y},{w,h}}" or "{w,h}" into numbers; nothing when the text has another form.
std::optional<std::vector<double>> numbers(const std::string& text, size_t count) {
    std::vector<double> out;
    // Only the numbers are picked out and counted; braces and commas are not checked.
    // "{{10,20},{30,40}}" passes with a count of 4 and gives nothing with a count of 2.
    for (const testsupport::Match& number : testsupport::everyMatch(text, "-?[0-9]+(\\.[0-9]+)?"))
        out.push_back(std::stod(number[0]));
    if (out.size() != count) return std::nullopt;
    return out;
}

struct PngInfo {
    int width = 0, height = 0, bitDepth = 0, colourType = 0;
};

// Reads the fixed start of a PNG without decoding any pixels: 8 signature bytes, the IHDR chunk's
// length and type, then width at byte 16, height at 20, bit depth at 24 and colour type at 25. A
// missing file, one shorter than 26 bytes or one with another signature gives nothing.
std::optional<PngInfo> readPngHeader(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 26> b{};
    if (!in.read(reinterpret_cast<char*>(b.data()), b.size())) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(sig), std::end(sig), b.begin()) || std::string(&b[12], &b[16]) != "IHDR") {
        return std::nullopt;
    }
    // PNG stores integers with the high byte first, so bytes 0, 0, 2, 0 make 512.
    auto be32 = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    return PngInfo{be32(16), be32(20), b[24], b[25]};
}

// One plist entry. `frame` is the trimmed picture's place on the page, `sourceColor` its place
// within the source, and both carry the unrotated width and height. The offset is fractional
// because centres can fall between pixels.
struct AtlasFrame {
    std::string atlas;
    FrameRect frame;
    double offsetX = 0, offsetY = 0;
    FrameRect sourceColor;
    int sourceW = 0, sourceH = 0;
    bool rotated = false;
};

// Reads one "format 2" atlas into `frames`, checking its own consistency as it goes.
void readAtlas(int scale, const std::string& atlas, std::map<std::string, AtlasFrame>& frames) {
    // A failed ASSERT leaves only this helper, not the calling test, so a caller carries on with
    // whatever frames were collected before the failure. The trace names the atlas in each
    // message.
    SCOPED_TRACE("Scale" + std::to_string(scale) + "/" + atlas);
    const fs::path dir = kResources / ("Scale" + std::to_string(scale));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((dir / (atlas + ".plist")).c_str()));
    const pugi::xml_node root = doc.child("plist").child("dict");
    // A plist dictionary is a flat run of siblings, each key followed by its value, so the value
    // is the node right after the matching key. An absent key gives an empty node, whose text
    // holds no numbers, and the checks on the parsed values then report it.
    auto valueOf = [](pugi::xml_node dict, const char* key) {
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
            if (std::string(k.text().get()) == key) return k.next_sibling();
        }
        return pugi::xml_node();
    };
    const pugi::xml_node meta = valueOf(root, "metadata");
    ASSERT_TRUE(meta);
    EXPECT_EQ(valueOf(meta, "format").text().as_int(), 2);
    const std::string texture = valueOf(meta, "textureFileName").text().get();
    EXPECT_EQ(texture, atlas + ".png");
    const auto size = numbers(valueOf(meta, "size").text().get(), 2);
    ASSERT_TRUE(size);
    const auto png = readPngHeader(dir / texture);
    ASSERT_TRUE(png) << "missing or unreadable " << texture;
    // The size written in the metadata has to equal the real one in the PNG header, since the
    // frame bounds below are checked against the PNG.
    EXPECT_EQ(png->width, (*size)[0]);
    EXPECT_EQ(png->height, (*size)[1]);
    EXPECT_EQ(png->bitDepth, 8);
    EXPECT_EQ(png->colourType, 6) << "atlas pages are RGBA";
    EXPECT_LE(png->width, 4096);
    EXPECT_LE(png->height, 4096);

    const pugi::xml_node dict = valueOf(root, "frames");
    ASSERT_TRUE(dict);
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        const std::string name = k.text().get();
        // The search starts from the current key, so this is the entry belonging to that name.
        const pugi::xml_node d = k.next_sibling("dict");
        AtlasFrame f;
        f.atlas = atlas;
        const auto fr = numbers(valueOf(d, "frame").text().get(), 4);
        const auto off = numbers(valueOf(d, "offset").text().get(), 2);
        const auto scr = numbers(valueOf(d, "sourceColorRect").text().get(), 4);
        const auto ss = numbers(valueOf(d, "sourceSize").text().get(), 2);
        ASSERT_TRUE(fr && off && scr && ss) << name << " has a malformed entry";
        f.frame = {int((*fr)[0]), int((*fr)[1]), int((*fr)[2]), int((*fr)[3])};
        f.offsetX = (*off)[0];
        f.offsetY = (*off)[1];
        f.sourceColor = {int((*scr)[0]), int((*scr)[1]), int((*scr)[2]), int((*scr)[3])};
        f.sourceW = int((*ss)[0]);
        f.sourceH = int((*ss)[1]);
        // A plist boolean is an empty element called true or false, so the element's name is
        // compared rather than its text.
        f.rotated = std::string(valueOf(d, "rotated").name()) == "true";
        // Frames lie on the page, and the trimmed rectangle sits inside the source where its
        // offset (centre of the trimmed rectangle from the centre of the source, y up) says.
        const int pageW = f.rotated ? f.frame.h : f.frame.w, pageH = f.rotated ? f.frame.w : f.frame.h;
        // A rotated frame covers the page with its sides swapped: one of 30 by 50 takes 50 columns
        // and 30 rows. Reaching the page's far edge exactly is allowed.
        EXPECT_GE(f.frame.x, 0) << name;
        EXPECT_GE(f.frame.y, 0) << name;
        EXPECT_LE(f.frame.x + pageW, png->width) << name;
        EXPECT_LE(f.frame.y + pageH, png->height) << name;
        EXPECT_EQ(f.sourceColor.w, f.frame.w) << name;
        EXPECT_EQ(f.sourceColor.h, f.frame.h) << name;
        // For a source of 100 by 80 with a trimmed part of 60 by 40 at (10, 10), the offset must
        // be 10 + 30 - 50 = -20 + 10 = -10 across and 40 - (10 + 20) = 10 up. Halves are exact in
        // a double, so no tolerance is needed.
        EXPECT_DOUBLE_EQ(f.offsetX, f.sourceColor.x + f.sourceColor.w / 2.0 - f.sourceW / 2.0) << name;
        EXPECT_DOUBLE_EQ(f.offsetY, f.sourceH / 2.0 - (f.sourceColor.y + f.sourceColor.h / 2.0)) << name;
        // emplace refuses a name already in the map, which exposes a duplicate. It sees across
        // atlases only when the caller passes the same map for both.
        EXPECT_TRUE(frames.emplace(name, f).second) << name << " is in more than one atlas";
    }
}

// Both atlases go into one map, so a name they share fails inside readAtlas.
std::map<std::string, AtlasFrame> readAtlases(int scale) {
    std::map<std::string, AtlasFrame> frames;
    for (const char* atlas : {"texture1", "texture2"}) readAtlas(scale, atlas, frames);
    return frames;
}

TEST(ArtResources, AtlasesHoldEveryFrameAtEveryScale) {
    const auto expected = expectedFrames();
    // Guards the table itself: a name listed twice would shrink the set below the vector's size.
    ASSERT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), expected.size());
    std::map<int, std::map<std::string, AtlasFrame>> byScale;
    for (int scale : kScales) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        byScale[scale] = readAtlases(scale);
        for (const auto& name : expected) EXPECT_TRUE(byScale[scale].count(name)) << name << " is missing";
    }
    // The same frame must have the same size in design units at every scale, and live in the
    // same atlas (the game loads both sheets, but the split should not drift between scales).
    // Its visible part, cut out with a pixel of margin at each scale, sits in the same place
    // give or take that margin and an edge pixel of anti-aliasing.
    for (const auto& name : expected) {
        const auto one = byScale[1].find(name);
        // A frame absent at some scale has already been reported above, so the comparison passes
        // over it instead of failing again.
        if (one == byScale[1].end()) continue;
        const FrameRect& part1 = one->second.sourceColor;
        for (int scale : {2, 4}) {
            SCOPED_TRACE(name + " at " + std::to_string(scale) + "x");
            const auto it = byScale[scale].find(name);
            if (it == byScale[scale].end()) continue;
            EXPECT_EQ(it->second.atlas, one->second.atlas);
            // Source sizes must scale exactly, unlike the trimmed parts: 50 pixels at 1x have to
            // be 200 at 4x.
            EXPECT_EQ(it->second.sourceW, one->second.sourceW * scale);
            EXPECT_EQ(it->second.sourceH, one->second.sourceH * scale);
            const FrameRect& part = it->second.sourceColor;
            const double s = scale;
            // Dividing by the scale brings each edge back to 1x pixels. A left edge at 41 on the
            // 4x sheet becomes 10.25, which agrees with 11 at 1x because they differ by less than
            // 2.
            EXPECT_NEAR(part.x / s, part1.x, 2);
            EXPECT_NEAR(part.y / s, part1.y, 2);
            EXPECT_NEAR((part.x + part.w) / s, part1.x + part1.w, 2);
            EXPECT_NEAR((part.y + part.h) / s, part1.y + part1.h, 2);
        }
    }
}

// Pages hold little but pictures: frames are cut to what shows and packed tightly, since every
// texel of a page is decoded at launch and kept in memory for the whole run.
TEST(ArtResources, AtlasPagesAreMostlyPictures) {
    for (int scale : kScales) {
        for (const char* atlas : {"texture1", "texture2"}) {
            SCOPED_TRACE("Scale" + std::to_string(scale) + "/" + atlas);
            // A new map for each atlas keeps the other page's frames out of the area summed here.
            std::map<std::string, AtlasFrame> frames;
            readAtlas(scale, atlas, frames);
            const auto png =
                readPngHeader(kResources / ("Scale" + std::to_string(scale)) / (std::string(atlas) + ".png"));
            ASSERT_TRUE(png);
            double pictures = 0;
            for (const auto& [name, f] : frames) {
                // Each frame counts as two pixels larger on every side, so a 20 by 10 picture
                // claims 24 by 14, or 336 texels.
                pictures += static_cast<double>(f.frame.w + 4) * (f.frame.h + 4); // with its margin
                EXPECT_GT(f.sourceColor.w * f.sourceColor.h, 0) << name;
            }
            // Small pages pack coarsely; the big one must be tight.
            const double page = static_cast<double>(png->width) * png->height;
            // The limit depends on the page's area. A page of 1024 by 1024 has 1,048,576 texels,
            // above a million, so it may be at most 1.3 times its pictures; one of 512 by 512 may
            // be up to 2.5 times.
            EXPECT_LE(page, pictures * (page > 1e6 ? 1.3 : 2.5));
        }
    }
}

// Where a frame was cut, its outermost row or column is transparent, as the picture went on
// beyond it: filtering at the cut edge then fades out as it did on the whole picture.
TEST(ArtResources, FramesCutDownKeepATransparentEdge) {
    for (int scale : kScales) {
        for (const char* atlas : {"texture1", "texture2"}) {
            const fs::path dir = kResources / ("Scale" + std::to_string(scale));
            SCOPED_TRACE((dir / atlas).string());
            std::map<std::string, AtlasFrame> frames;
            readAtlas(scale, atlas, frames);
            const std::vector<uint8_t> bytes =
                eng::FileUtils::getInstance()->getDataFromFile((dir / (std::string(atlas) + ".png")).string());
            eng::DecodedImage page;
            std::string error;
            ASSERT_TRUE(eng::decodePng(bytes.data(), bytes.size(), page, error)) << error;
            // Pixels lie row by row, four bytes each, with alpha as the fourth. Widening to size_t
            // before multiplying keeps the index from overflowing an int.
            auto alpha = [&](int x, int y) {
                return page
                    .rgba[(static_cast<size_t>(y) * static_cast<size_t>(page.width) + static_cast<size_t>(x)) * 4 + 3];
            };
            for (const auto& [name, f] : frames) {
                const FrameRect& r = f.frame;
                const FrameRect& part = f.sourceColor;
                // A side counts as cut when the trimmed part stops short of the source there. With
                // a source 100 wide and a part 90 wide starting at 0, the right side was cut and
                // the left was not, so only the right column must be clear. A picture that reaches
                // its source's border may be opaque there.
                const bool cutLeft = part.x > 0, cutRight = part.x + part.w < f.sourceW;
                const bool cutTop = part.y > 0, cutBottom = part.y + part.h < f.sourceH;
                // Counts the visible pixels on cut edges. A corner shared by two cut edges can
                // count twice, which does no harm because only zero passes.
                int opaque = 0;
                for (int y = r.y; y < r.y + r.h; ++y) {
                    if (cutLeft) opaque += alpha(r.x, y) != 0;
                    if (cutRight) opaque += alpha(r.x + r.w - 1, y) != 0;
                }
                for (int x = r.x; x < r.x + r.w; ++x) {
                    if (cutTop) opaque += alpha(x, r.y) != 0;
                    if (cutBottom) opaque += alpha(x, r.y + r.h - 1) != 0;
                }
                EXPECT_EQ(opaque, 0) << name << " shows pixels on an edge where it was cut";
            }
        }
    }
}

// The renderer draws solid colours from each atlas's white texel, filtered: it and its
// neighbours must be opaque white.
TEST(ArtResources, EveryAtlasNamesAWhiteTexelAmidWhite) {
    for (int scale : kScales) {
        for (const char* atlas : {"texture1", "texture2"}) {
            const fs::path dir = kResources / ("Scale" + std::to_string(scale));
            SCOPED_TRACE((dir / atlas).string());
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_file((dir / (std::string(atlas) + ".plist")).c_str()));
            std::string texel;
            // Walks the top-level keys to the metadata dictionary, then its keys to whiteTexel. If
            // either is absent the string stays empty, and the scan below converts nothing and
            // stops the test.
            for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key;
                 key = key.next_sibling("key")) {
                if (std::string(key.text().get()) != "metadata") continue;
                for (pugi::xml_node k = key.next_sibling("dict").child("key"); k; k = k.next_sibling("key"))
                    if (std::string(k.text().get()) == "whiteTexel") texel = k.next_sibling("string").text().get();
            }
            int x = -1, y = -1;
            ASSERT_EQ(std::sscanf(texel.c_str(), "{%d,%d}", &x, &y), 2) << "no whiteTexel in the metadata";
            const std::vector<uint8_t> bytes =
                eng::FileUtils::getInstance()->getDataFromFile((dir / (std::string(atlas) + ".png")).string());
            eng::DecodedImage image;
            std::string error;
            ASSERT_TRUE(eng::decodePng(bytes.data(), bytes.size(), image, error)) << error;
            // Covers the texel and its eight neighbours, the ones linear filtering could blend in
            // when sampling near it.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Has to come before the pixel is indexed: a texel on the page's border has
                    // neighbours outside the image, and the test stops here rather than read out
                    // of bounds.
                    ASSERT_TRUE(x + dx >= 0 && y + dy >= 0 && x + dx < image.width && y + dy < image.height);
                    const uint8_t* p = &image.rgba[(static_cast<size_t>(y + dy) * static_cast<size_t>(image.width) +
                                                    static_cast<size_t>(x + dx)) *
                                                   4];
                    // No channel can exceed 255, so the sum reaches 1020 only when red, green,
                    // blue and alpha are all full.
                    EXPECT_EQ(p[0] + p[1] + p[2] + p[3], 4 * 255) << "at " << x + dx << ", " << y + dy;
                }
        }
    }
}

TEST(ArtResources, StandaloneImagesExistAndTilesArePowersOfTwo) {
    struct Case {
        const char* file;
        bool powerOfTwo;
    };
    const Case cases[] = {{"square.png", false}, {"skat_0.png", true}, {"skat_1.png", true}, {"skat_2.png", true},
                          {"skat_3.png", true},  {"skat_4.png", true}, {"skat_5.png", true}};
    // A power of two has a single bit set, so clearing its lowest bit leaves zero: 64 & 63 is 0,
    // while 96 & 95 is 64. The first test keeps zero from passing.
    auto pot = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    for (const auto& c : cases) {
        // The 1x image sets the size the others are measured against, so it is read before the
        // loop over the scales.
        const auto one = readPngHeader(kResources / "Scale1" / c.file);
        ASSERT_TRUE(one) << c.file << " is missing at 1x";
        for (int scale : kScales) {
            const auto png = readPngHeader(kResources / ("Scale" + std::to_string(scale)) / c.file);
            ASSERT_TRUE(png) << c.file << " is missing at " << scale << "x";
            EXPECT_EQ(png->colourType, 6) << c.file;
            EXPECT_EQ(png->bitDepth, 8) << c.file;
            // Exact multiples are required: an image of 128 pixels at 1x must have 256 at 2x and
            // 512 at 4x.
            EXPECT_EQ(png->width, one->width * scale) << c.file;
            EXPECT_EQ(png->height, one->height * scale) << c.file;
            if (c.powerOfTwo) {
                EXPECT_TRUE(pot(png->width) && pot(png->height)) << c.file << " at " << scale << "x";
            }
        }
    }
}

// What the checks need from a text-form BMFont file. `scaleW` and `scaleH` are the page size the
// font claims, and `glyphsOnPage` starts true and is cleared by the first glyph found outside it.
struct FontFile {
    int lineHeight = 0;
    int scaleW = 0, scaleH = 0;
    std::string page;
    std::set<int> chars;
    bool glyphsOnPage = true;
};

// The key must open the line or follow a space, so it cannot match the tail of a longer name. A
// key that is absent gives -1, which for a glyph's position or size then fails the bounds check in
// readFont.
int field(const std::string& line, const std::string& key) {
    const auto match = testsupport::firstMatch(line, "(^| )" + key + "=(-?[0-9]+)");
    return match ? std::stoi((*match)[2]) : -1;
}

std::optional<FontFile> readFont(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    FontFile f;
    std::string line;
    // Rectangles are kept until the whole file is read, so the bounds check does not depend on the
    // "common" line coming before the glyphs.
    std::vector<std::array<int, 4>> rects;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 tests for a prefix. The trailing space matters for
        // "char ", which would otherwise also take in the "chars" count line.
        if (line.rfind("common ", 0) == 0) {
            f.lineHeight = field(line, "lineHeight");
            f.scaleW = field(line, "scaleW");
            f.scaleH = field(line, "scaleH");
        } else if (line.rfind("page ", 0) == 0) {
            if (const auto page = testsupport::firstMatch(line, "file=\"([^\"]+)\"")) f.page = (*page)[1];
        } else if (line.rfind("char ", 0) == 0) {
            f.chars.insert(field(line, "id"));
            rects.push_back({field(line, "x"), field(line, "y"), field(line, "width"), field(line, "height")});
        }
    }
    for (const auto& r : rects) {
        // The far edges may touch the page's border, so x + width equal to scaleW is still on the
        // page.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || r[0] + r[2] > f.scaleW || r[1] + r[3] > f.scaleH) {
            f.glyphsOnPage = false;
        }
    }
    return f;
}

TEST(ArtResources, FontsHoldEveryCharacterTheGameShows) {
    struct Case {
        const char* font;
        std::vector<std::string> texts;
    };
    // Lists the texts to check against each font, so a new character expected from one of these
    // fonts belongs here. Texts are checked byte by byte against glyph ids, which works because
    // these are plain ASCII.
    const Case cases[] = {
        {"pj", {"0123456789", ":", "..."}},
        {"default_comic",
         {"OK", "SEE MORE", "42 + 43 = ?", "0123456789", "1000",
          "Information for users residing\n in the European Union",
          "We use device identifiers to personalise content\n and ads, to provide social media "
          "features and to\n analyse our traffic. We also share such identifiers\n and other "
          "information from your device with our\n social media, advertising and analytics partners."}},
    };
    for (const auto& c : cases) {
        std::optional<FontFile> one;
        for (int scale : kScales) {
            SCOPED_TRACE(std::string(c.font) + " at " + std::to_string(scale) + "x");
            const fs::path dir = kResources / ("Scale" + std::to_string(scale));
            const auto font = readFont(dir / (std::string(c.font) + ".fnt"));
            ASSERT_TRUE(font) << "missing font file";
            // The page name comes from the font file itself, so a font pointing at an image that
            // is not beside it fails here.
            const auto png = readPngHeader(dir / font->page);
            ASSERT_TRUE(png) << "missing page " << font->page;
            EXPECT_EQ(png->width, font->scaleW);
            EXPECT_EQ(png->height, font->scaleH);
            EXPECT_TRUE(font->glyphsOnPage);
            for (const auto& text : c.texts) {
                for (unsigned char ch : text) {
                    // A newline breaks the line and draws nothing, so it needs no glyph.
                    if (ch == '\n') continue;
                    EXPECT_TRUE(font->chars.count(ch)) << "no glyph for '" << ch << "'";
                }
            }
            // The 1x pass stores the reference and the later ones compare with it. The tolerance
            // equals the scale: a line height of 30 at 1x allows 116 to 124 at 4x, one design unit
            // either way.
            if (scale == 1) {
                one = font;
            } else if (one) {
                // Same size in design units at every scale, up to rounding of each scale's metrics.
                EXPECT_NEAR(font->lineHeight, one->lineHeight * scale, scale);
            }
        }
    }
}

} // namespace
