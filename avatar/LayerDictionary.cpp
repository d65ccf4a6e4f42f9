#include "avatar/LayerDictionary.h"

bool LayerDictionary::Add(std::unique_ptr<Layer> layer) {
    auto [slot, added] = byTitle.emplace(layer->GetTitle(), layer.get());
    if (added) {
        ordered.push_back(std::move(layer));
    }
    return added;
}

Layer* LayerDictionary::Find(std::string_view title) const {
    auto found = byTitle.find(title);
    return found == byTitle.end() ? nullptr : found->second;
}

void LayerDictionary::clear() {
    byTitle.clear();
    ordered.clear();
}
