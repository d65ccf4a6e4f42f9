#pragma once
// LayerDictionary: the top-level layers by title, enumerated in catalogue order. It owns them.

#include "avatar/Layer.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class LayerDictionary {
  public:
    using Layers = std::vector<std::unique_ptr<Layer>>;

    // Adds the layer under its title; false (and the layer dropped) when the title is taken.
    bool Add(std::unique_ptr<Layer> layer);
    // Null when no top-level layer has that title.
    Layer* Find(std::string_view title) const;
    bool Contains(std::string_view title) const { return Find(title) != nullptr; }

    std::size_t size() const { return ordered.size(); }
    bool empty() const { return ordered.empty(); }
    Layers::const_iterator begin() const { return ordered.begin(); }
    Layers::const_iterator end() const { return ordered.end(); }
    void clear();

  private:
    struct TitleHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view title) const { return std::hash<std::string_view>{}(title); }
    };

    Layers ordered;
    std::unordered_map<std::string, Layer*, TitleHash, std::equal_to<>> byTitle;
};
