/*
 * Draws a test avatar from formulas, stores it as files and turns the stored case back into input
 * for the compositor. Pixels depend only on coordinates, the look and constants, so repeated runs
 * draw the same pictures. WriteCase draws and encodes the base and parts, then hands the encoded
 * bytes to WriteAppCase, which lays the same avatar out for the app. On the way back, ReadCase
 * yields the case, and Layers and Placements turn it into layers and a position lookup. Parts are
 * matched by index throughout, so their order must survive every step.
 */
#include "bench/BenchScene.h"

#include "platform/pictures/ImageCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr int kSide = Compositor::kSide;

enum class Shape { Disc, Ring, Strands };

// One row of the part table: the drawn shape and its own colour, then the tint and finish
// distances that go into the case instead of the pixels.
struct PartLook {
    int side;
    Shape shape;
    float cx, cy, rx, ry; // centre and radii as fractions of the side
    Color32 colour;
    RgbaColor tint;
    int finishX, finishY;
};

// The position in this table is the part's number. It sets the file name, the layer title and the
// grain seed, so reordering rows changes the pictures as well as their stacking.
const std::vector<PartLook>& Looks() {
    static const std::vector<PartLook> looks = {
        {1024, Shape::Disc, 0.50f, 0.30f, 0.42f, 0.30f, {230, 200, 180, 255}, {0.95f, 0.8f, 0.7f, 1}, 0, 0},
        {960, Shape::Disc, 0.50f, 0.55f, 0.33f, 0.40f, {240, 210, 190, 255}, {1, 0.85f, 0.75f, 1}, 32, 20},
        {1000,
         Shape::Strands,
         0.50f,
         0.62f,
         0.40f,
         0.34f,
         {200, 160, 90, 255},
         {0.4f, 0.25f, 0.1f, 1},
         12,
         0},
        {900, Shape::Ring, 0.50f, 0.55f, 0.20f, 0.08f, {40, 60, 90, 255}, RgbaColor::white, 62, 120},
        {1024, Shape::Strands, 0.50f, 0.66f, 0.22f, 0.04f, {90, 70, 50, 255}, {0.2f, 0.2f, 0.2f, 1}, 0, 0},
        {800, Shape::Disc, 0.50f, 0.40f, 0.12f, 0.05f, {220, 120, 120, 255}, {0.9f, 0.3f, 0.3f, 1}, 112, 300},
        {1024, Shape::Disc, 0.50f, 0.08f, 0.48f, 0.20f, {120, 160, 220, 255}, {0.2f, 0.5f, 0.9f, 1}, 0, 40},
        {980, Shape::Ring, 0.50f, 0.56f, 0.30f, 0.10f, {30, 30, 30, 220}, {1, 1, 1, 0.5f}, 22, 60},
        {1024, Shape::Disc, 0.50f, 0.85f, 0.38f, 0.16f, {200, 40, 40, 255}, {0.8f, 0.1f, 0.1f, 1}, -30, -60},
        {700,
         Shape::Strands,
         0.50f,
         0.35f,
         0.30f,
         0.22f,
         {150, 110, 70, 255},
         {0.999998f, 1, 1, 1},
         162,
         500},
    };
    return looks;
}

// Coverage of one pixel by the shape, with a soft edge about 1.5 pixels wide.
float Coverage(const PartLook& look, float x, float y) {
    float side = static_cast<float>(look.side);
    float dx = (x - look.cx * side) / (look.rx * side);
    float dy = (y - look.cy * side) / (look.ry * side);
    // Normalised distance from the centre: 0 in the middle, 1 on the outline of the ellipse.
    float e = std::sqrt(dx * dx + dy * dy);
    // Scales e so that coverage rises from 0 to 1 over 1.5 pixels along the shorter radius. For a
    // side of 1024 and a radius of 0.30 that radius is 307.2 pixels and edge is 204.8, so coverage
    // is full once e is below about 0.995.
    float edge = std::min(look.rx, look.ry) * side / 1.5f;
    float inside = std::clamp((1 - e) * edge, 0.0f, 1.0f);
    if (look.shape == Shape::Ring) {
        // The second ramp cuts the hole: nothing is covered where e is 0.6 or less, and the
        // smaller ramp wins at both borders.
        inside = std::min(inside, std::clamp((e - 0.6f) * edge, 0.0f, 1.0f));
    }
    if (look.shape == Shape::Strands) {
        // Vertical stripes repeating about every 42 columns (2π / 0.15), bent sideways by the slow
        // sine over y. The clamp below leaves gaps fully open where strand is under 1/6 and fully
        // covered from 0.5 up.
        float strand = 0.5f + 0.5f * std::sin(x * 0.15f + 3 * std::sin(y * 0.01f));
        inside *= std::clamp(strand * 3 - 0.5f, 0.0f, 1.0f);
    }
    return inside;
}

uint8_t Level(float v) {
    // Clamping comes before the rounding offset, so the largest value is 255.5, which truncates to
    // 255 and cannot overflow the byte.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Grain of painted art: a fixed hash of the pixel and channel, -1..1.
float Grain(int x, int y, int channel, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the hash is the same on every platform and in
    // any drawing order.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9e3779b1u ^
                      static_cast<std::uint32_t>(y) * 0x85ebca77u ^
                      static_cast<std::uint32_t>(channel) * 0xc2b2ae3du ^ seed;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Maps the low 16 bits linearly: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
    return static_cast<float>(h & 0xffff) / 32767.5f - 1;
}

// The shade of a pixel: flat art darkens evenly toward the bottom; painted art adds a diagonal
// light, a soft highlight and grain of about ±6 levels.
float Shade(BenchLook look, float u, float v) {
    // Row 0 is the bottom of the picture, so v grows upward and the factor runs from 0.8 at the
    // bottom to 1 at the top.
    float shade = 0.8f + 0.2f * v;
    if (look == BenchLook::Painted) {
        float dx = u - 0.35f, dy = v - 0.7f;
        // The result may exceed 1 and relies on Level to clamp. At the highlight's centre (u 0.35,
        // v 0.7) it is 0.94 * 1.164, about 1.09, which takes a channel of 240 to about 263 and so
        // to 255.
        shade *= 0.85f + 0.25f * (1 - u) * v + 0.2f * std::exp(-8 * (dx * dx + dy * dy));
    }
    return shade;
}

// Colour is stored without being multiplied by coverage; the soft edge lives in the alpha channel
// alone.
Texture Draw(const PartLook& look, BenchLook art, std::uint32_t seed) {
    Texture texture(look.side, look.side, TextureFormat::RGBA32, "part");
    uint8_t* p = texture.MutableData();
    const float side = static_cast<float>(look.side);
    const float grain = art == BenchLook::Painted ? 6 : 0;
    for (int y = 0; y < look.side; ++y) {
        for (int x = 0; x < look.side; ++x, p += 4) {
            // Samples at the pixel's centre, hence the half-pixel offset.
            float alpha = Coverage(look, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (alpha <= 0) {
                // Uncovered pixels are cleared in all four channels, so grain and shading leave no
                // varying colour under transparent areas. The pointer advances in the loop header,
                // so the continue does not lose step.
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            float shade = Shade(art, static_cast<float>(x) / side, static_cast<float>(y) / side);
            const uint8_t colour[3] = {look.colour.r, look.colour.g, look.colour.b};
            for (int c = 0; c < 3; ++c) {
                p[c] = Level(colour[c] * shade + grain * Grain(x, y, c, seed));
            }
            p[3] = Level(look.colour.a * alpha);
        }
    }
    return texture;
}

// An empty directory leaves the name relative; adding the slash there would point at the file
// system root.
std::string Join(const std::string& directory, const std::string& file) {
    return directory.empty() || directory.back() == '/' ? directory + file : directory + "/" + file;
}

} // namespace

Texture BenchScene::MakeBase(BenchLook look) {
    Texture texture(kSide, kSide, TextureFormat::RGBA32, "base");
    uint8_t* p = texture.MutableData();
    const float grain = look == BenchLook::Painted ? 8 : 0;
    for (int y = 0; y < kSide; ++y) {
        float up = static_cast<float>(y) / kSide;
        for (int x = 0; x < kSide; ++x, p += 4) {
            float dx = static_cast<float>(x - 760), dy = static_cast<float>(y - 800);
            // A disc around (760, 800): full up to 148 pixels from the centre, 0 from 150 on, and
            // 0.5 at 149.
            float sun = std::clamp((150 - std::sqrt(dx * dx + dy * dy)) / 2, 0.0f, 1.0f);
            // The horizon waves between rows 160 and 200, counted from the bottom.
            bool ground = y < 180 + 20 * std::sin(x * 0.01f);
            // Painted ground is lit from the left; a flat one is one colour.
            float field = look == BenchLook::Painted ? 0.8f + 0.4f * (1 - static_cast<float>(x) / kSide) : 1;
            // Sky plus sun can pass 255: at row 800 red reaches 120 + 78 + 120 = 318 and is
            // clamped by Level.
            p[0] = Level((ground ? 90 * field : 120 + 100 * up + 120 * sun) + grain * Grain(x, y, 0, 1));
            p[1] = Level((ground ? 160 * field : 170 + 60 * up + 60 * sun) + grain * Grain(x, y, 1, 1));
            p[2] = Level((ground ? 80 * field : 230 - 20 * up) + grain * Grain(x, y, 2, 1));
            p[3] = 255;
        }
    }
    return texture;
}

// The index must lie within the table, as at() throws otherwise. Seeds start at 2 because the base
// uses 1, so no two pictures share a grain pattern.
Texture BenchScene::MakePart(std::size_t index, BenchLook look) {
    Texture texture = Draw(Looks().at(index), look, static_cast<std::uint32_t>(index + 2));
    texture.SetName("part" + std::to_string(index));
    return texture;
}

// File names are bare here, whereas ReadCase returns them joined to the directory. WriteCase needs
// the bare form, since it adds the directory itself.
BenchCase BenchScene::DefaultCase() {
    BenchCase scene{"base.png", {}};
    for (std::size_t k = 0; k < Looks().size(); ++k) {
        const PartLook& look = Looks()[k];
        scene.parts.push_back({"part" + std::to_string(k) + ".png", look.tint, look.finishX, look.finishY});
    }
    return scene;
}

// The directory must already exist: case.txt is written into it before any folder is created.
Status BenchScene::WriteCase(const std::string& directory, BenchLook look) {
    BenchCase scene = DefaultCase();
    std::ostringstream text;
    // Nine significant digits are enough to restore any float exactly, so a case read back has the
    // same tints.
    text.precision(9);
    text << "base " << scene.baseFile << "\n";
    for (const BenchPart& part : scene.parts) {
        text << "part " << part.file << " " << part.tint.r << " " << part.tint.g << " " << part.tint.b << " "
             << part.tint.a << " " << part.finishX << " " << part.finishY << "\n";
    }
    std::string caseText = text.str();
    AM_TRY(WriteFile(Join(directory, "case.txt"), {caseText.begin(), caseText.end()}));
    std::vector<Texture> pictures;
    // The base takes index 0, which shifts part k to index k + 1 here and in pngs.
    pictures.push_back(MakeBase(look));
    for (std::size_t k = 0; k < scene.parts.size(); ++k) {
        pictures.push_back(MakePart(k, look));
    }
    std::vector<std::vector<uint8_t>> pngs;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        AM_TRY_ASSIGN(std::vector<uint8_t> png, ImageCodec::EncodePng(pictures[i]));
        const std::string& file = i == 0 ? scene.baseFile : scene.parts[i - 1].file;
        AM_TRY(WriteFile(Join(directory, file), png));
        // The bytes are kept because the app case stores the same encodings again, without a
        // second encoding pass.
        pngs.push_back(std::move(png));
    }
    return WriteAppCase(directory, scene, pngs);
}

// Expects the base at pngs[0] and part k at pngs[k + 1], so pngs needs one more entry than the
// scene has parts.
Status BenchScene::WriteAppCase(const std::string& directory, const BenchCase& scene,
                                const std::vector<std::vector<uint8_t>>& pngs) {
    const std::string resources = Join(directory, "app/resources");
    const std::string data = Join(directory, "app/data");
    for (const char* folder : {"xml", "images", "p"}) {
        std::error_code error;
        // Folders that already exist are no error, so a case can be written again over an earlier
        // one.
        std::filesystem::create_directories(Join(resources, folder), error);
        if (error) {
            return MakeError("cannot create " + Join(resources, folder) + ": " + error.message());
        }
    }
    std::error_code error;
    std::filesystem::create_directories(data, error);
    if (error) {
        return MakeError("cannot create " + data + ": " + error.message());
    }
    std::ostringstream catalogue, sizes, avatar;
    avatar.precision(9);
    catalogue << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<parts>\n"
              << "  <layer file=\"background\" z=\"0\"/>\n";
    sizes << "background_0 " << kSide << " 0 0\n";
    avatar << "{\n\"parts\" : [\n{\"title\" : \"background\", \"parts\" : [0]}";
    for (std::size_t k = 0; k < scene.parts.size(); ++k) {
        const BenchPart& part = scene.parts[k];
        const std::string title = "part" + std::to_string(k);
        // The base holds z 0, so part k goes to k + 1. The tag must match the one written to the
        // colour list below, which is how a tint finds its layer.
        catalogue << "  <layer file=\"" << title << "\" z=\"" << k + 1 << "\" tag=\"tint" << k << "\"/>\n";
        // The case holds no picture widths, so each is taken from the encoded file.
        Result<ImageInfo> info = ImageCodec::ReadImageInfo(pngs[k + 1], part.file);
        sizes << title << "_0 " << (info ? info->width : 0) << " " << part.finishX << " " << part.finishY
              << "\n";
        avatar << ",\n{\"title\" : \"" << title << "\", \"parts\" : [0]}";
    }
    catalogue << "</parts>\n";
    avatar << "\n],\n\"colors\" : [";
    for (std::size_t k = 0; k < scene.parts.size(); ++k) {
        const RgbaColor& c = scene.parts[k].tint;
        // The first entry has no comma before it. The parts list above needs no such test, because
        // the background entry always comes first.
        avatar << (k == 0 ? "\n" : ",\n") << "{\"tag\" : \"tint" << k << "\", \"color\" : [" << c.r << ", "
               << c.g << ", " << c.b << ", " << c.a << "]}";
    }
    avatar << "\n]\n}";
    const auto write = [](const std::string& path, const std::string& text) {
        return WriteFile(path, {text.begin(), text.end()});
    };
    AM_TRY(write(Join(resources, "xml/avatar.xml"), catalogue.str()));
    AM_TRY(write(Join(resources, "images/sizes.txt"), sizes.str()));
    AM_TRY(write(Join(data, "autoSave.avatar"), avatar.str()));
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        const std::string title = i == 0 ? "background" : "part" + std::to_string(i - 1);
        AM_TRY(WriteFile(Join(resources, "images/" + title + "_0.png"), pngs[i]));
        AM_TRY(WriteFile(Join(resources, "p/" + title + "_0.png"), pngs[i]));
    }
    return Status::Ok();
}

// Fields are separated by whitespace, so the file names in the case cannot contain spaces, though
// the directory can.
Result<BenchCase> BenchScene::ReadCase(const std::string& directory) {
    std::ifstream in(Join(directory, "case.txt"));
    if (!in) {
        return MakeError("cannot read " + Join(directory, "case.txt"));
    }
    BenchCase scene;
    std::string kind;
    int line = 0;
    while (in >> kind) {
        ++line;
        if (kind == "base") {
            in >> scene.baseFile;
            scene.baseFile = Join(directory, scene.baseFile);
        } else if (kind == "part") {
            BenchPart part;
            in >> part.file >> part.tint.r >> part.tint.g >> part.tint.b >> part.tint.a >> part.finishX >>
                part.finishY;
            part.file = Join(directory, part.file);
            scene.parts.push_back(part);
        }
        // Tested after the fields are read, so a missing or malformed number is an error. Reaching
        // the end of the file right after the last number is not, as that sets only the
        // end-of-file state.
        if (!in) {
            return MakeError("case.txt line " + std::to_string(line) + ": unreadable");
        }
    }
    return scene;
}

// Tints come from scene.parts[k] and pixels from parts[k], so both must be in the same order and
// the scene must have at least as many parts as there are textures.
std::vector<CompositionLayer> BenchScene::Layers(const BenchCase& scene, std::shared_ptr<const Texture> base,
                                                 const std::vector<std::shared_ptr<const Texture>>& parts) {
    std::vector<CompositionLayer> layers;
    layers.push_back({"background", {0}, {CompositionImage{std::move(base), true, RgbaColor::white, kSide}}});
    for (std::size_t k = 0; k < parts.size(); ++k) {
        float width = static_cast<float>(parts[k]->width());
        layers.push_back({"part" + std::to_string(k),
                          {static_cast<int32_t>(k)},
                          {CompositionImage{parts[k], true, scene.parts[k].tint, width}}});
    }
    return layers;
}

PlacementLookup BenchScene::Placements(const BenchCase& scene) {
    std::map<std::string, PlacementEntry, std::less<>> entries;
    for (std::size_t k = 0; k < scene.parts.size(); ++k) {
        // The key joins the title and part number given by Layers: part 3 is found under
        // "part3_3". The background has no entry, so looking it up yields nullopt.
        entries["part" + std::to_string(k) + "_" + std::to_string(k)] = {0, scene.parts[k].finishX,
                                                                         scene.parts[k].finishY};
    }
    // The map moves into the returned function, so the lookup stays valid after the scene is gone.
    // The map's std::less<> lets find take the string_view without building a string.
    return [entries = std::move(entries)](std::string_view key) -> std::optional<PlacementEntry> {
        auto found = entries.find(key);
        return found == entries.end() ? std::nullopt : std::optional<PlacementEntry>(found->second);
    };
}

Result<std::vector<uint8_t>> BenchScene::ReadFile(const std::string& path) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    // When the size cannot be determined, the open is skipped and both failures share one message.
    std::FILE* file = error ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return MakeError("cannot open " + path);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that got shorter since its size was taken fails here, while an empty file succeeds
    // with an empty vector.
    bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read) {
        return MakeError("cannot read " + path);
    }
    return bytes;
}

Status BenchScene::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return MakeError("cannot create " + path);
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show up only here. The close runs before
    // either result is tested, which releases the file after a short write too.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        return MakeError("cannot write " + path);
    }
    return Status::Ok();
}
