/*
 * Gathers the world's navigation sources into one geometry and turns it into a mesh, by reading a
 * bake file or by building. rebuild() runs the whole path: collectSources, loadOrBuild, the log
 * line, then the hand-over to the service. A bake is loaded only if the hash of geometry and
 * settings equals the text kept beside it, and a failure on that route falls through to a build.
 * The switch for writing bakes is shared by all surfaces of the process.
 */
#include "engine/nav/components/nav_mesh_surface.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/fnv1a.hpp"
#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/components/nav_mesh_source.hpp"
#include "engine/nav/components/navigation_service.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// FNV-1a, 64 bits: enough to tell one set of build inputs from another.
class InputHash {
 public:
  void add(const void* data, std::size_t size) { hash_.bytes(data, size); }
  void add(float v) { hash_.pod(v); }
  void add(int v) { hash_.pod(v); }
  void add(long long v) { hash_.pod(v); }
  void add(const Vec3& v) {
    // Rounded, so that the last bit of a transform's arithmetic (another compiler, other flags) keeps the bake.
    for (float c : {v.x, v.y, v.z}) {
      // For example, 1.23456 and 1.23459 both become 12346, while 1.23454 becomes 12345: values on
      // two sides of a rounding step still hash differently, however close they are.
      add(static_cast<long long>(std::llround(static_cast<double>(c) * 1e4)));
    }
  }
  std::string hex() const {
    std::ostringstream out;
    out << std::hex << hash_.value();
    return out.str();
  }

 private:
  Fnv1a64 hash_;
};

std::string hashOf(const nav::NavMeshGeometry& geometry, const nav::NavMeshBuildSettings& s) {
  InputHash hash;
  for (const Vec3& v : geometry.vertices) hash.add(v);
  // Goes in as raw bytes, because an unsigned 32-bit value would be ambiguous between the number
  // overloads. Vertices and indices are hashed in list order, so the same sources gathered in
  // another order count as other input.
  for (std::uint32_t i : geometry.indices) hash.add(&i, sizeof i);
  for (const nav::NavObstacleBox& box : geometry.obstacles) {
    hash.add(box.center);
    hash.add(box.halfExtents);
    hash.add(static_cast<long long>(std::llround(static_cast<double>(box.yawDegrees) * 1e3)));
  }
  // Settings are hashed unrounded, unlike the geometry. The list includes values the component
  // does not expose, so changing one of their defaults also makes existing bakes stale. A new
  // build setting must be added here, or a change to it would go unnoticed.
  for (float v :
       {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.minRegionArea,
        s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance, s.detailSampleMaxError}) {
    hash.add(v);
  }
  hash.add(s.maxVerticesPerPolygon);
  hash.add(static_cast<int>(s.partition));
  return hash.hex();
}

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string text;
  // Takes the first line without its line end, which matches how the hash is written: the digits,
  // then a newline. A file that cannot be opened gives an empty string, and that never equals a
  // hash, which has at least one digit.
  std::getline(in, text);
  return text;
}

std::atomic<bool> g_bakeWriting{true};

bool isActiveChain(const SceneObject& object) {
  // An object counts as active only if it and every ancestor have their own flag set, so the walk
  // goes up to the root and stops at the first inactive one.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (!t->sceneObject().activeSelf()) return false;
  }
  return true;
}

}  // namespace

void NavMeshSurface::setBakeWriting(bool on) { g_bakeWriting = on; }
bool NavMeshSurface::bakeWriting() { return g_bakeWriting; }

nav::NavMeshBuildSettings NavMeshSurface::buildSettings() const {
  // Settings not assigned below keep the defaults of NavMeshBuildSettings.
  nav::NavMeshBuildSettings settings;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.agentMaxClimb = agentMaxClimb;
  settings.agentMaxSlope = agentMaxSlope;
  settings.cellSize = cellSize;
  settings.cellHeight = cellHeight;
  return settings;
}

nav::NavMeshGeometry NavMeshSurface::collectSources() const {
  nav::NavMeshGeometry geometry;
  // Inactive objects included in the search and filtered by their own flags: at scene load the sources may not
  // have had their enable hooks yet when the surface builds.
  for (const NavMeshSource* source : world().findObjectsOfType<NavMeshSource>(true)) {
    if (source->enabled() && isActiveChain(source->sceneObject())) source->appendTo(geometry);
  }
  return geometry;
}

void NavMeshSurface::onCreate() { rebuild(); }

void NavMeshSurface::onEnable() {
  // A surface whose build failed stays out of the service, so it cannot displace a mesh that is
  // already in use.
  if (!isBuilt()) return;
  if (NavigationService* service = NavigationService::of(world())) service->setSurface(*this);
}

void NavMeshSurface::onDisable() {
  if (NavigationService* service = NavigationService::of(world())) service->removeSurface(*this);
}

bool NavMeshSurface::rebuild() {
  const nav::NavMeshGeometry geometry = collectSources();
  // The clock starts after the sources are collected; the time covers hashing, loading or
  // building, and writing the bake.
  const auto start = std::chrono::steady_clock::now();
  const bool ok = loadOrBuild(geometry);
  lastBuildMilliseconds_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!ok) return false;
  std::ostringstream message;
  message.precision(1);
  message << std::fixed << "NavMeshSurface on " << sceneObject().describe() << ": "
          << (loadedFromBake_ ? "loaded from '" + bakeFile + "'" : std::string("built")) << " in "
          << lastBuildMilliseconds_ << " ms (" << mesh_.polygonCount() << " polygons, " << geometry.triangleCount()
          << " ground triangles, " << geometry.obstacles.size() << " obstacles)";
  log::info(message.str());
  // At creation onEnable follows and registers the mesh.
  if (isActiveAndEnabled()) {
    // A later rebuild of an enabled surface has no onEnable after it, so the service is told here.
    // The mesh_ object is the same one with new content, and the crowd has to take it up again.
    if (NavigationService* service = NavigationService::of(world())) service->setSurface(*this);
  }
  return true;
}

bool NavMeshSurface::loadOrBuild(const nav::NavMeshGeometry& geometry) {
  // Both flags are reset first, so that they describe this call on each of the early returns too.
  loadedFromBake_ = false;
  wroteBake_ = false;
  const nav::NavMeshBuildSettings settings = buildSettings();
  // Stays empty without a bakeFile, which is what the test before saving relies on.
  std::filesystem::path path;
  std::string hash;
  if (!bakeFile.empty()) {
    path = bakeFile;
    if (path.is_relative()) path = contentDirectory() / path;
    hash = hashOf(geometry, settings);
    const std::filesystem::path inputs = path.string() + ".inputs";
    // With an error code the file checks do not throw; a path that cannot be examined reads as
    // missing and leads to a build.
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
      // With writing on, a missing file is the normal first run and is created below, so there is
      // no warning.
      if (!g_bakeWriting) {
        log::warning("NavMeshSurface on " + sceneObject().describe() + ": no bake file '" + bakeFile +
                     "': building the mesh (the content tools bake it)");
      }
    } else if (readWholeFile(inputs) != hash) {
      log::warning("NavMeshSurface on " + sceneObject().describe() + ": the bake file '" + bakeFile +
                   "' was made from other sources or settings: building the mesh" +
                   (g_bakeWriting ? " and baking it again" : " (the content tools bake it again)"));
    } else {
      // The matching hash vouches for the inputs, not for the bake's own content, so loading can
      // still fail. The build below then takes over and, with writing on, replaces the file.
      const nav::NavStatus loaded = mesh_.load(path.string());
      if (loaded.ok()) {
        loadedFromBake_ = true;
        return true;
      }
      log::warning("NavMeshSurface on " + sceneObject().describe() + ": bake file not used: " + loaded.message());
    }
  }
  const nav::NavStatus built = mesh_.build(geometry, settings);
  if (!built.ok()) {
    log::error("NavMeshSurface on " + sceneObject().describe() + ": " + built.message());
    return false;
  }
  if (!path.empty() && g_bakeWriting) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    const nav::NavStatus saved = mesh_.save(path.string());
    bool written = saved.ok();
    if (written) {
      // Written only once the mesh is saved, so a new hash never ends up beside a mesh that failed
      // to save.
      std::ofstream inputs(path.string() + ".inputs", std::ios::trunc);
      inputs << hash << '\n';
      written = static_cast<bool>(inputs);
    }
    // A failed write costs only a warning: the mesh in memory is complete, and the function still
    // returns true.
    wroteBake_ = written;
    if (!written) {
      log::warning("NavMeshSurface on " + sceneObject().describe() + ": could not write the bake file '" +
                   path.string() + "'" + (saved.ok() ? "" : ": " + saved.message()));
    }
  }
  return true;
}

}  // namespace engine
