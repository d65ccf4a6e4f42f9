#pragma once
// Catalogue: the layers of the avatar catalogue ("xml/avatar") as the app reads them, with the
// attribute defaults, flag parsing and child inheritance of the catalogue format. The pipeline uses
// it to know which pictures each layer needs; the resource check and the contact sheet read it too.

#include "platform/base/Result.h"

#include <string>
#include <string_view>
#include <vector>

struct CatalogueLayer {
    std::string title;
    int z = -1;
    std::string tag; // the colour tag: the tag attribute when non-empty, else the title
    bool hasOwnTag = false;
    bool nullable = false;
    bool multiselect = false;
    bool colorize = false;        // colours saved and drawn at random
    bool colorizeManager = false; // has a palette tab
    std::vector<CatalogueLayer> childs;

    bool IsLeaf() const { return childs.empty(); }
};

class Catalogue {
  public:
    // Parses the catalogue text; `name` is used in error messages.
    static Result<Catalogue> Parse(std::string_view text, const std::string& name);
    static Result<Catalogue> Load(const std::string& path);

    const std::vector<CatalogueLayer>& Layers() const { return layers; }
    const CatalogueLayer* Find(std::string_view title) const;
    // Every drawn layer (children and childless top-level layers), in ascending z.
    std::vector<const CatalogueLayer*> Leaves() const;
    // The drawn layers of one top-level layer: its children, or itself.
    static std::vector<const CatalogueLayer*> LeavesOf(const CatalogueLayer& layer);

  private:
    std::vector<CatalogueLayer> layers;
};
