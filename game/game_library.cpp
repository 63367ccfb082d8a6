// Anchor for the game library so it links before any game folder has sources.
namespace game {
int libraryVersion() { return 1; }
}  // namespace game
