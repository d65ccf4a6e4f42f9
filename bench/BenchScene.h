#pragma once
// BenchScene: the deterministic avatar the benchmarks compose: an opaque 1024 × 1024 background and
// ten tinted part pictures of about that size (shapes with soft edges on transparent ground, as drawn
// avatar parts are). Flat, they are evenly shaded, as the built-in vector art is; painted, they carry
// gradients and grain, as painted or photographed art does, which neither compresses nor repeats
// as well. It writes them as PNG files with a case file that the peer programs read too, so every
// program composes the same picture.
//
// Case file "case.txt": a line "base <file>", then per part "part <file> r g b a finishX finishY"
// (tint channels, then the distances from the right and top edges of the 1024 frame).

#include "export/Compositor.h"
#include "platform/base/Result.h"
#include "platform/pictures/Texture.h"

#include <memory>
#include <string>
#include <vector>

struct BenchPart {
    std::string file;
    RgbaColor tint;
    int finishX = 0;
    int finishY = 0;
};

struct BenchCase {
    std::string baseFile;
    std::vector<BenchPart> parts;
};

enum class BenchLook { Flat, Painted };

class BenchScene {
  public:
    static Texture MakeBase(BenchLook look = BenchLook::Flat);
    static Texture MakePart(std::size_t index, BenchLook look = BenchLook::Flat);
    static BenchCase DefaultCase();

    // Writes base, parts (PNG at libpng's default settings) and the case file into `directory`, and
    // the same avatar for the app under `directory`/app (see WriteAppCase).
    static Status WriteCase(const std::string& directory, BenchLook look = BenchLook::Flat);
    // The case as the app's own export reads it: app/resources holds a catalogue of a mandatory
    // "background" layer (the base) and one mandatory layer "part<k>" with a tag of its own per part,
    // each with the one part 0 (its picture, the same file as its preview, and its sizes entry);
    // app/data holds the automatic save with each part's tint as its tag's colour. Then
    // `avatar-maker --resources DIR/app/resources --data-dir DIR/app/data export --out F` composes the
    // picture bench_export composes.
    static Status WriteAppCase(const std::string& directory, const BenchCase& scene,
                               const std::vector<std::vector<uint8_t>>& pngs);
    static Result<BenchCase> ReadCase(const std::string& directory);

    // One layer for the base and one per part, titled "part<k>" and showing part number k.
    static std::vector<CompositionLayer> Layers(const BenchCase& scene, std::shared_ptr<const Texture> base,
                                                const std::vector<std::shared_ptr<const Texture>>& parts);
    static PlacementLookup Placements(const BenchCase& scene);

    // The whole file, or an error naming it.
    static Result<std::vector<uint8_t>> ReadFile(const std::string& path);
    static Status WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
};
