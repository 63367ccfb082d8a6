// Keeps the support library non-empty.
namespace tests {
int supportAnchor() { return 0; }
}  // namespace tests
