#pragma once
// EditorLink: what the avatar controller asks of the editor's tab bar and part grid. The tab bar
// implements it; with no link set, Layers simply skips these calls.

class EditorLink {
  public:
    virtual ~EditorLink() = default;
    // Refresh the grid's selection marks after the avatar's parts changed.
    virtual void updateSelected() = 0;
    // Show every part of the grid unlocked, including tiles scrolled into view later.
    virtual void OnAllUnlocked() = 0;
    // The screen was laid out anew: the grid shows this many cells per row (the current tab is
    // shown again for it).
    virtual void UpdateTab(int iconsInRow) = 0;
};
