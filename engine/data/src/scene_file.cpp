// Scene and template files. Format:
//   { "layers": {"Ground": 8},
//     "objects": [ { "name": "Body", "id": "body", "tag": "CharacterBody", "layer": "Default", "active": true,
//                    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "PlayerController", "enabled": true, "fields": { ... } } ],
//                    "children": [ ... ],
//                    "template": "name",                // optional: a clone of a template, then the overrides
//                    "dormantInClones": true } ] }      // optional, templates: clones leave it unmade while inactive
// References in fields: {"object": "Root/Child"} or {"object": "#id"}, {"component": "Root/Child", "type": "T"},
// {"template": "name"}, {"asset": "name"}.
#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/data/content.hpp"
#include "engine/data/data_asset.hpp"
#include "engine/data/layers.hpp"
#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/reflect.hpp"
#include "json_document.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Members outside this set fail the load, so a misspelt one is reported instead of ignored. A new
// member needs an entry here as well as its handling in createObject.
const std::set<std::string> kObjectMembers = {"name",       "id",       "tag",      "layer",
                                              "active",     "position", "rotation", "scale",
                                              "components", "children", "template", "dormantInClones"};
const std::set<std::string> kComponentMembers = {"type", "enabled", "fields"};

// Templates that use templates: a chain this long is surely a mistake, and each link costs stack while it loads.
constexpr std::size_t kMaxTemplateNesting = 16;

// The templates a world has loaded, by name. The world owns it (as a service with no frame work), so it goes with
// the world.
struct TemplateCache : FrameService {
  // An entry can outlive its object, so findTemplate tests the reference and loads the template
  // again when it is empty.
  std::map<std::string, Ref<SceneObject>> byName;
  std::vector<std::string> loading;  // the chain of templates being read right now, outermost first
};

// Builds one document in two passes: createObject makes the whole tree with its components and
// queues their fields, then load reads the queued fields with this object resolving references.
// The queue points into the JSON, so the document must stay alive and unchanged until load
// returns. A failed load leaves the objects it made in the scene; removing them is up to the
// caller.
class FileLoader : public LoadContext {
 public:
  FileLoader(World& world, Scene& scene, std::string label) : world_(world), scene_(scene), label_(std::move(label)) {}

  bool load(const json& document, std::vector<SceneObject*>& roots, std::string& error) {
    if (!document.is_object()) return fail(error, "", "the file must hold a JSON object");
    // Layers come before objects, so an object can use a layer name that the same document
    // defines.
    if (document.contains("layers")) {
      const json& layerTable = document["layers"];
      if (!layerTable.is_object()) return fail(error, "", "member 'layers': expected object of name to number");
      for (auto it = layerTable.begin(); it != layerTable.end(); ++it) {
        int layer = -1;
        if (!detail::readInteger(*it, layer) || layer < 0 || layer > 31) {
          return fail(error, "", "layer '" + it.key() + "': expected integer 0..31");
        }
        layers::define(it.key(), layer);
      }
    }
    const json* objects = nullptr;
    if (document.contains("objects")) {
      objects = &document["objects"];
    } else if (document.contains("object")) {
      // The single-object form is wrapped in an array so one loop serves both. The array is a
      // member because the queued fields point into it until the second pass is over.
      single_ = json::array({document["object"]});
      objects = &single_;
    }
    if (!objects || !objects->is_array()) return fail(error, "", "member 'objects': expected array of objects");
    for (const json& o : *objects) {
      SceneObject* made = createObject(o, nullptr, "", error);
      if (!made) return false;
      roots.push_back(made);
    }
    // Second pass: fields, now that every object a reference can name exists.
    for (const Pending& p : pending_) {
      path_ = p.path;
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        // A field the type does not have stops the load; otherwise a misspelt name would leave the
        // default in place without a word.
        const FieldInfo* field = p.component->typeInfo().findField(it.key());
        if (!field) {
          return fail(error, p.path,
                      "component '" + p.component->typeInfo().name + "': unknown field '" + it.key() + "'");
        }
        std::string why;
        if (!field->read(*it, p.component, *this, why)) {
          return fail(error, p.path,
                      "component '" + p.component->typeInfo().name + "', field '" + it.key() + "': expected " + why);
        }
      }
    }
    return true;
  }

  // Tries the forms in a fixed order, and the first member holding a string decides. Objects and
  // components are looked up in this document only, while templates and assets may load further
  // files in the middle of this load.
  Object* resolveReference(const json& value, std::string& why) override {
    if (!value.is_object()) {
      why =
          "a reference is written {\"object\": path}, {\"component\": path, \"type\": name}, "
          "{\"template\": name} or {\"asset\": name}";
      return nullptr;
    }
    if (value.contains("object") && value["object"].is_string()) {
      return findPath(value["object"].get<std::string>(), why);
    }
    if (value.contains("component") && value["component"].is_string()) {
      SceneObject* o = findPath(value["component"].get<std::string>(), why);
      if (!o) return nullptr;
      // Without a type name the object itself is returned, not one of its components.
      if (!value.contains("type") || !value["type"].is_string()) return o;
      const TypeInfo* type = world_.types().findByName(value["type"].get<std::string>());
      for (const auto& c : o->components()) {
        // Matches the exact type, so naming a base type does not find a derived component. Of
        // several with the same type, the first on the object is taken.
        if (&c->typeInfo() == type) return c.get();
      }
      why =
          "no component '" + value["type"].get<std::string>() + "' on '" + value["component"].get<std::string>() + "'";
      return nullptr;
    }
    if (value.contains("template") && value["template"].is_string()) {
      return findTemplate(world_, value["template"].get<std::string>(), why);
    }
    if (value.contains("asset") && value["asset"].is_string()) {
      return Assets::findByName(value["asset"].get<std::string>(), why);
    }
    why = "unknown reference form";
    return nullptr;
  }

 private:
  struct Pending {
    Component* component;
    const json* fields;
    std::string path;
  };

  // Returns false so that a caller can report and leave in one statement. With label town.json and
  // path Root/Child the message starts "town.json: object 'Root/Child': ".
  bool fail(std::string& error, const std::string& path, const std::string& what) {
    error = label_ + (path.empty() ? "" : ": object '" + path + "'") + ": " + what;
    return false;
  }

  // "#body" looks up the id "body"; other text is a full path from a root, such as "Root/Child".
  // Only objects written in this document are listed, so the children a template clone brings
  // along cannot be reached this way.
  SceneObject* findPath(const std::string& path, std::string& why) {
    if (!path.empty() && path[0] == '#') {
      auto it = byId_.find(path.substr(1));
      if (it != byId_.end()) return it->second;
      why = "no object with id '" + path.substr(1) + "' in this file";
      return nullptr;
    }
    auto it = byPath_.find(path);
    if (it != byPath_.end()) return it->second;
    why = "no object '" + path + "' in this file";
    return nullptr;
  }

  // Needs exactly three numbers. On failure out may be partly written, so callers must not use it.
  static bool readVec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
      if (!detail::readFloat(j[i], out[static_cast<int>(i)])) return false;
    }
    return true;
  }

  // Makes one object and, by recursion, its children; nullptr means the error is set and the load
  // must stop. The parser's limit of 128 levels bounds the recursion: under "objects" the first
  // object sits at level 3 and each child lies two levels deeper, so at most 63 objects nest.
  SceneObject* createObject(const json& j, Transform* parent, const std::string& parentPath, std::string& error) {
    if (!j.is_object()) {
      fail(error, parentPath, "expected an object description");
      return nullptr;
    }
    // A name of the wrong type becomes "Object" for the moment, so that errors found before the
    // type check below still have a path to show.
    const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Object";
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!kObjectMembers.count(it.key())) {
        fail(error, path, "unknown member '" + it.key() + "'");
        return nullptr;
      }
    }
    if (j.contains("name") && !j["name"].is_string()) return failNull(error, path, "member 'name': expected string");

    SceneObject* object = nullptr;
    if (j.contains("template")) {
      if (!j["template"].is_string()) return failNull(error, path, "member 'template': expected string");
      std::string why;
      // May read and build the template right now, so loads nest here; the chain in TemplateCache
      // keeps that finite.
      SceneObject* source = findTemplate(world_, j["template"].get<std::string>(), why);
      if (!source) return failNull(error, path, "member 'template': " + why);
      // Cloned into the scene being built (not live yet), so its hooks run with the rest of the scene.
      object = &world_.instantiate(*source);
      // A clone without a name of its own takes the template's, but its lookup path in this
      // document still ends in "Object".
      object->setName(j.contains("name") ? name : source->name());
      object->setActive(source->activeSelf());
    } else {
      object = &world_.createObjectInScene(scene_, name, true);
    }
    // Parented before the transform members are applied, since those are set as local values
    // relative to the parent.
    if (parent) object->transform().setParent(parent, false);
    // emplace keeps the first entry, so when two siblings share a name the path means the earlier
    // one; an id tells them apart.
    byPath_.emplace(path, object);
    if (j.contains("id")) {
      if (!j["id"].is_string()) return failNull(error, path, "member 'id': expected string");
      // Unlike paths, ids must be unique in the document, because a reference by id has to mean
      // exactly one object.
      if (!byId_.emplace(j["id"].get<std::string>(), object).second) {
        return failNull(error, path, "member 'id': '" + j["id"].get<std::string>() + "' is used twice");
      }
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return failNull(error, path, "member 'tag': expected string");
      object->setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      const json& l = j["layer"];
      int layer = -1;
      // Faulty values all end as -1 and meet the range check below: an integer too large for int,
      // a fraction such as 8.5 or an unknown layer name. An integer like 40 is read as it is and
      // refused there too.
      if (l.is_number_integer() && !detail::readInteger(l, layer)) layer = -1;
      if (l.is_string()) layer = layers::nameToLayer(l.get<std::string>());
      if (layer < 0 || layer > 31) return failNull(error, path, "member 'layer': expected a layer name or 0..31");
      object->setLayer(layer);
    }
    // Position, rotation and scale are each set only when present, so a clone keeps the template's
    // value for those left out.
    Transform& t = object->transform();
    if (j.contains("position")) {
      Vec3 p;
      if (!readVec3(j["position"], p))
        return failNull(error, path, "member 'position': expected vector of 3 numbers within the range of float");
      t.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
      Quat q;
      std::string why;
      if (!detail::readQuat(j["rotation"], q, why)) return failNull(error, path, "member 'rotation': expected " + why);
      t.setLocalRotation(q);
    }
    if (j.contains("scale")) {
      Vec3 s;
      if (!readVec3(j["scale"], s))
        return failNull(error, path, "member 'scale': expected vector of 3 numbers within the range of float");
      t.setLocalScale(s);
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) return failNull(error, path, "member 'components': expected array");
      for (const json& c : j["components"]) {
        if (!addComponent(*object, c, path, error)) return nullptr;
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) return failNull(error, path, "member 'children': expected array");
      for (const json& child : j["children"]) {
        if (!createObject(child, &object->transform(), path, error)) return nullptr;
      }
    }
    // When absent, the state set earlier stands, which for a clone is the template's own active
    // flag.
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return failNull(error, path, "member 'active': expected bool");
      object->setActive(j["active"].get<bool>());
    }
    if (j.contains("dormantInClones")) {
      if (!j["dormantInClones"].is_boolean()) return failNull(error, path, "member 'dormantInClones': expected bool");
      object->setDormantInClones(j["dormantInClones"].get<bool>());
    }
    return object;
  }

  // The counterpart of fail for functions that return an object.
  SceneObject* failNull(std::string& error, const std::string& path, const std::string& what) {
    fail(error, path, what);
    return nullptr;
  }

  // Creates the component but only queues its fields. Their values may refer to objects and
  // components further down the document, which do not exist yet.
  bool addComponent(SceneObject& object, const json& c, const std::string& path, std::string& error) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      return fail(error, path, "a component is written {\"type\": name, \"fields\": {...}}");
    }
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (!kComponentMembers.count(it.key())) {
        return fail(error, path, "component '" + c["type"].get<std::string>() + "': unknown member '" + it.key() + "'");
      }
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = world_.types().findByName(typeName);
    if (!type || type->kind != TypeKind::Component) {
      return fail(error, path, "unknown component type '" + typeName + "'");
    }
    Component* component = nullptr;
    // An object already has its Transform, so this entry addresses the existing one instead of
    // adding another.
    if (typeName == "Transform" || type == &typeOf<Transform>()) {
      component = &object.transform();
    } else {
      component = object.addComponent(*type);
    }
    if (!component) return fail(error, path, "component '" + typeName + "' cannot be created");
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean())
        return fail(error, path, "component '" + typeName + "': 'enabled': expected bool");
      component->setEnabled(c["enabled"].get<bool>());
    }
    if (c.contains("fields")) {
      if (!c["fields"].is_object()) return fail(error, path, "component '" + typeName + "': 'fields': expected object");
      // Stores a pointer to the JSON fields, not a copy, which is why the document has to outlive
      // the second pass.
      pending_.push_back({component, &c["fields"], path});
    }
    return true;
  }

  World& world_;
  Scene& scene_;
  std::string label_;
  std::string path_;
  json single_;
  std::map<std::string, SceneObject*> byPath_;
  // Keyed by the id as written in the document, without the '#' that references put in front.
  std::map<std::string, SceneObject*> byId_;
  std::vector<Pending> pending_;
};

bool parseFile(const std::filesystem::path& file, json& out, std::string& error) {
  return data::parseJsonFile(file.string(), out, error);
}

// Removes what a refused file had made (nothing of it ever ran a hook).
void discard(World& world, const std::vector<SceneObject*>& roots, Scene& scene) {
  (void)scene;
  for (SceneObject* r : roots) world.destroyNow(r);
}

SceneObject* loadTemplateDocument(World& world, const std::string& name, const json& document, const std::string& label,
                                  std::string& error) {
  // Loading a template can load the templates it uses (objects and references): refuse a chain that comes back to
  // itself, which would otherwise recurse until the stack runs out.
  auto& loading = world.service<TemplateCache>().loading;
  // findTemplate refuses a cycle before it reads the file, but loadTemplateText arrives here
  // directly, so the check is needed in both places. With 16 names in the chain a seventeenth is
  // refused; a name already in the chain is reported as a cycle even at that length.
  if (std::find(loading.begin(), loading.end(), name) != loading.end() || loading.size() >= kMaxTemplateNesting) {
    std::string chain;
    for (const std::string& link : loading) chain += link + " -> ";
    chain += name;
    error =
        loading.size() >= kMaxTemplateNesting && std::find(loading.begin(), loading.end(), name) == loading.end()
            ? label + ": templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep (" + chain + ")"
            : label + ": template cycle (" + chain + ")";
    return nullptr;
  }
  loading.push_back(name);
  // Pops the name on every return. Nested loads push and pop on the same vector, so each guard
  // finds its own name at the back. It refers to the vector, not to an element, because a push may
  // move the elements.
  struct PopOnExit {
    std::vector<std::string>& chain;
    ~PopOnExit() { chain.pop_back(); }
  } popOnExit{loading};

  Scene& templates = world.templateScene();
  FileLoader loader(world, templates, label);
  std::vector<SceneObject*> roots;
  if (!loader.load(document, roots, error) || roots.size() != 1) {
    // Each failure inside load sets a message, so an empty error means that the load passed and
    // the number of roots was wrong.
    if (error.empty()) error = label + ": a template holds exactly one root object";
    discard(world, roots, templates);
    return nullptr;
  }
  // Registered only once complete, so a template still being read is never handed out. An earlier
  // entry under the same name is replaced.
  world.service<TemplateCache>().byName[name] = Ref<SceneObject>(roots.front());
  return roots.front();
}

}  // namespace

bool loadSceneText(World& world, Scene& scene, const std::string& text, const std::string& label, std::string& error) {
  json document;
  if (!data::parseJsonText(text, label, document, error)) return false;
  FileLoader loader(world, scene, label);
  std::vector<SceneObject*> roots;
  if (!loader.load(document, roots, error)) {
    // Asks the world for the scene's roots because the local list lacks a root that failed
    // halfway. This destroys whatever the scene holds, so it must be empty when the load starts.
    for (SceneObject* root : world.rootObjects(scene)) world.destroyNow(root);
    return false;
  }
  return true;
}

// The document of the scene file loaded last, kept for its next load: reloading a level then costs what it
// builds, not the parse (nearly half of it for the shipped town). One document at a time bounds the memory; a file
// changed on disk since (by its time and size) is read again.
struct LastSceneDocument : FrameService {
  // Empty when no document is kept.
  std::string path;
  std::filesystem::file_time_type written{};
  std::uintmax_t size = 0;
  json document;
};

// The result points into the world's cache and lasts until the next call that has to parse.
// Templates loaded meanwhile use documents of their own and leave it alone.
const json* sceneDocument(World& world, const std::filesystem::path& file, std::string& error) {
  LastSceneDocument& last = world.service<LastSceneDocument>();
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
  // The path is compared as text, so a relative and an absolute spelling of one file count as
  // different files.
  if (!ec && last.path == file.string() && last.written == written && last.size == size) return &last.document;
  // Forgotten before parsing, so a failed read cannot leave the old path, time and size standing
  // for a document that is gone.
  last.path.clear();
  last.document = nullptr;
  if (!parseFile(file, last.document, error)) return nullptr;
  // If the time or size could not be read, the document is still used for this load but the path
  // stays empty, so the next load parses again.
  if (!ec) {
    last.path = file.string();
    last.written = written;
    last.size = size;
  }
  return &last.document;
}

bool loadSceneFile(World& world, Scene& scene, const std::filesystem::path& file, std::string& error) {
  const json* parsed = sceneDocument(world, file, error);
  if (!parsed) return false;
  const json& document = *parsed;
  FileLoader loader(world, scene, file.string());
  std::vector<SceneObject*> roots;
  if (!loader.load(document, roots, error)) {
    for (SceneObject* root : world.rootObjects(scene)) world.destroyNow(root);
    return false;
  }
  return true;
}

SceneSource sceneFromFile(std::string name, std::filesystem::path file) {
  // The path is worked out when the scene loads, not when the entry is made, so a content folder
  // set in between takes effect. "town.json" becomes scenes/town.json under that folder, while an
  // absolute path is used unchanged.
  return SceneSource{name, [file](World& world, Scene& scene, std::string& error) {
                       const auto path = file.is_absolute() ? file : contentDirectory() / "scenes" / file;
                       return loadSceneFile(world, scene, path, error);
                     }};
}

SceneObject* findTemplate(World& world, const std::string& name, std::string& error) {
  auto& cache = world.service<TemplateCache>().byName;
  // An entry whose object has since been destroyed does not count as a hit, and the template is
  // read again from its file.
  if (auto it = cache.find(name); it != cache.end() && it->second) return it->second.get();
  // A template in progress is not in the cache yet, so without this check a reference back to it
  // would read its file again.
  if (const auto& loading = world.service<TemplateCache>().loading;
      std::find(loading.begin(), loading.end(), name) != loading.end()) {
    std::string chain;
    for (const std::string& link : loading) chain += link + " -> ";
    error = "template cycle (" + chain + name + ")";
    return nullptr;
  }
  const auto file = contentDirectory() / "templates" / (name + ".json");
  json document;
  if (!parseFile(file, document, error)) return nullptr;
  return loadTemplateDocument(world, name, document, file.string(), error);
}

// Does not look in the cache first, so the new template replaces one already registered under the
// name. The name also serves as the label in errors.
SceneObject* loadTemplateText(World& world, const std::string& name, const std::string& text, std::string& error) {
  json document;
  if (!data::parseJsonText(text, name, document, error)) return nullptr;
  return loadTemplateDocument(world, name, document, name, error);
}

}  // namespace engine
