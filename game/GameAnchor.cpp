// Keeps the game library non-empty; the game folders add the real sources.
namespace { [[maybe_unused]] int gameAnchor = 0; }
