/*
 * Turns a parsed scene or template file into game objects in a scene, and writes an object tree
 * back out in the same JSON form. Building goes in passes over the same entries: create the
 * objects, link parents, add components and read their fields, run the deferred reference steps,
 * then optionally check required references. Each pass relies on the one before, because ids may
 * name entries that stand later in the file. A template entry loads another resource in the middle
 * of a build, so a per-thread depth counter is shared by all nested builds. A read context carries
 * the current location through every pass, so any failure can name file, object and field.
 */
#include "platform/assets/Document.h"

#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/assets/RenamedFields.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"

namespace engine::assets {
namespace {

// The limit is tested before the counter goes up: at 15 one more level may start, at 16 the next
// load or template fails.
constexpr int kMaxTemplateDepth = 16;
thread_local int g_templateDepth = 0;

// A resource named by a file: missing ones fail here, with the file's location, instead
// of as a separate log line from Resources::Load. Loading builds the resource's file, which
// may load further resources: one that reaches itself would recurse until the stack ran out.
GameObject* LoadNestedResource(Engine& engine, const std::string& path, const ReadContext& ctx) {
    // For example "Templates/Droplet" becomes "resources/Templates/Droplet.json".
    const auto file = ResolveAssetPath("resources/" + path + ".json");  // none out of the root
    // With an error code the file check returns false instead of throwing, so a file system error
    // is also reported as "not found" at this location.
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec))
        ctx.Fail("resource '" + path + "' not found");
    if (g_templateDepth >= kMaxTemplateDepth) ctx.Fail("resources nest too deep (a cycle?)");
    // The destructor lowers the count again even when the load throws; a level left behind would
    // count against every later load on this thread.
    struct Nesting {
        Nesting() { ++g_templateDepth; }
        ~Nesting() { --g_templateDepth; }
    } nesting;
    return Resources::Load(engine, path);
}

// The closed set of keys an object entry may have. A new key must be added here as well as read in
// BuildDocument, or files using it are rejected. "note" is accepted but its value is not read, so
// it can hold free text.
const std::unordered_set<std::string>& ObjectKeys() {
    static const std::unordered_set<std::string> k{
        "id",           "name",  "active",     "layer",    "parent",    "position", "rotation",
        "rotationQuat", "scale", "components", "template", "overrides", "note"};
    return k;
}

// Applies only the keys that are present, so a template instance keeps its own placement for the
// rest. All values are local to the parent. ReadFloats fills consecutive floats from the address
// of x, so the members must lie in order.
void ReadTransform(const nlohmann::json& e, GameObject& o, ReadContext& ctx) {
    Transform& t = o.transform();
    if (e.contains("position")) {
        ctx.at.field = "position";
        Vec3 p;
        ReadFloats(e["position"], &p.x, 3, ctx);
        t.SetLocalPosition(p);
    }
    if (e.contains("rotation")) {
        ctx.at.field = "rotation";
        Vec3 r;
        ReadFloats(e["rotation"], &r.x, 3, ctx);
        t.SetLocalRotation(QuatFromEulerDegrees(r));
    }
    // Comes after "rotation", so it wins when an entry has both.
    if (e.contains("rotationQuat")) {
        ctx.at.field = "rotationQuat";
        Vec4 q;
        ReadFloats(e["rotationQuat"], &q.x, 4, ctx);
        // The file order is x, y, z, w, while this constructor takes w first.
        t.SetLocalRotation(Quat(q.w, q.x, q.y, q.z));
    }
    if (e.contains("scale")) {
        ctx.at.field = "scale";
        Vec3 s;
        ReadFloats(e["scale"], &s.x, 3, ctx);
        t.SetLocalScale(s);
    }
    ctx.at.field.clear();
}

// Reads each key through the type's field table and fails on a name the table lacks, with a hint
// if the field was renamed. With skipReserved, "type", "id" and "enabled" are passed over because
// they share the JSON object with the fields; a registered field with such a name could not be set
// from a component entry. Overrides pass false, so there these names are looked up like any other
// field.
void ReadFields(Component& c, const TypeDesc& type, const nlohmann::json& fields, ReadContext& ctx,
                bool skipReserved) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (skipReserved && (key == "type" || key == "id" || key == "enabled")) continue;
        ctx.at.field = key;
        const FieldDesc* f = type.FindField(key);
        if (!f) {
            if (const RenamedField* r = FindRenamedField(key))
                ctx.Fail("renamed to '" + std::string(r->now) + "'");
            ctx.Fail("unknown field of " + type.name);
        }
        f->read(c, it.value(), ctx);
    }
    ctx.at.field.clear();
}

// Every reference the component's type requires is set; reads no further than the fields.
void CheckReferences(const GameObject& o, Location at) {
    // Components of unregistered types and fields without an isMissing test are passed over. The
    // location is taken by value so the field name can be filled in, and the first unset reference
    // throws.
    for (const auto& c : o.components()) {
        const TypeDesc* type = Registry::Get().Find(TypeOf(*c));
        if (!type) continue;
        for (const FieldDesc& f : type->fields) {
            if (!f.isMissing || !f.isMissing(*c)) continue;
            at.field = f.name;
            ReadContext::FailAt(at, "reference not set");
        }
    }
}

}  // namespace

// Errors are reported under the label, not the path that was opened.
nlohmann::json ReadJsonFile(const std::string& path, const std::string& label) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(label + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw AssetError(label + ": not valid JSON: " + what);
    }
}

// Returns the objects without a parent in this file, in file order. The lookups and deferred steps
// refer to locals of this call, so they must all have run before it returns.
std::vector<GameObject*> BuildDocument(const nlohmann::json& doc, const std::string& file,
                                       Scene* scene, ReferenceCheck references) {
    ReadContext ctx;
    ctx.at.file = file;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        ctx.Fail("expected an object with a list \"objects\"");
    // A missing scene is a mistake of the caller, not of the file, hence a different exception
    // type.
    if (!scene) throw std::logic_error("BuildDocument: " + file + " has no scene to go into");
    Engine& engine = scene->engine();
    ctx.engine = &engine;
    const auto& entries = doc["objects"];

    // Objects and components draw their ids from one number space, so a plain id in a reference
    // can mean only one of them. Both maps are consulted before an id is accepted.
    std::unordered_map<int, GameObject*> objects;
    std::unordered_map<int, Component*> components;
    // Stays parallel to the entries: created[i] was made from entries[i], and the later passes
    // index both together.
    std::vector<GameObject*> created;  // per entry
    ctx.objectById = [&](int id) -> GameObject* {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    };
    ctx.componentById = [&](int id) -> Component* {
        auto it = components.find(id);
        return it == components.end() ? nullptr : it->second;
    };
    ctx.loadResource = [&ctx, &engine](const std::string& path) {
        return LoadNestedResource(engine, path, ctx);
    };

    // Objects, with their own placement.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // Starts from a fresh location so that an error does not carry the previous entry's name
        // or id.
        ctx.at = Location{file, "", 0, ""};
        if (!e.is_object()) ctx.Fail("object #" + std::to_string(i) + " is not a JSON object");
        // Checked first because value() below throws the library's own type error, without a
        // location, when the name is not a string.
        if (e.contains("name") && !e["name"].is_string()) {
            ctx.at.field = "name";
            ctx.Fail("expected a string");
        }
        ctx.at.object = e.value("name", std::string());
        ctx.at.field = "id";
        if (!e.contains("id") || !e["id"].is_number_integer())
            ctx.Fail("expected a positive integer id");
        // Read as 64 bits so the range test sees the real number; 4294967297 would otherwise wrap
        // to id 1. Zero is refused because it means "none" as a parent and "outside" when writing.
        const long long idl = e["id"].get<long long>();
        if (idl <= 0 || idl > 1000000000) ctx.Fail("expected a positive integer id");
        const int id = static_cast<int>(idl);
        ctx.at.objectId = id;
        if (objects.count(id) || components.count(id)) ctx.Fail("id used twice");
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (!ObjectKeys().count(it.key())) {
                ctx.at.field = it.key();
                ctx.Fail("unknown key of an object");
            }
        }
        // An entry either copies a template or starts as a new object. The keys handled after this
        // apply to both, and an absent one leaves the object as it was made.
        GameObject* o = nullptr;
        if (e.contains("template")) {
            ctx.at.field = "template";
            if (!e["template"].is_string()) ctx.Fail("expected a resource path");
            if (g_templateDepth >= kMaxTemplateDepth)
                ctx.Fail("templates nest too deep (a cycle?)");
            GameObject* templ = LoadNestedResource(engine, e["template"].get<std::string>(), ctx);
            if (!templ) ctx.Fail("resource '" + e["template"].get<std::string>() + "' not found");
            // Making the copy counts as a level too. The catch undoes it before passing the error
            // on, so the counter is balanced on both ways out.
            ++g_templateDepth;
            try {
                o = InstantiateUnborn(templ, scene);
            } catch (...) {
                --g_templateDepth;
                throw;
            }
            --g_templateDepth;
            if (e.contains("name")) o->SetName(ctx.at.object);
        } else {
            o = engine.CreateUnborn(ctx.at.object.empty() ? "GameObject" : ctx.at.object, scene);
        }
        if (e.contains("active")) {
            ctx.at.field = "active";
            bool active = true;
            FieldCodec<bool>::Read(e["active"], active, ctx);
            o->SetActive(active);
        }
        if (e.contains("layer")) {
            ctx.at.field = "layer";
            const auto& l = e["layer"];
            // Stays -1 for a value that is neither string nor integer, such as true or 2.5, so the
            // range test rejects it.
            int layer = -1;
            if (l.is_string())
                layer = Layers::SlotOf(engine, l.get<std::string>());
            else if (l.is_number_integer())
                FieldCodec<int>::Read(l, layer, ctx);
            if (layer < 0 || layer > 31) ctx.Fail("expected a layer name or a number 0..31");
            o->SetLayer(layer);
        }
        ctx.at.field.clear();
        ReadTransform(e, *o, ctx);
        objects[id] = o;
        created.push_back(o);
    }

    // Parents.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Done after all objects exist, since a child may be listed before its parent.
        const auto& e = entries[i];
        if (!e.contains("parent") || e["parent"].is_null()) continue;
        // Takes the name from the object, because a template instance may have none in its entry.
        ctx.at = Location{file, created[i]->name(), e["id"].get<int>(), "parent"};
        if (!e["parent"].is_number_integer()) ctx.Fail("expected the id of an object");
        int pid = 0;
        FieldCodec<int>::Read(e["parent"], pid, ctx);  // no silent wrap onto another id
        if (pid == 0) continue;
        GameObject* p = ctx.objectById(pid);
        if (!p) ctx.Fail("no object with id " + std::to_string(pid));
        // Must be tested before linking. If 1 names 2 as parent and 2 names 1, the first link
        // succeeds; at the second, object 1 is already below object 2 and the build fails.
        if (p->transform().IsChildOf(created[i]->transform())) ctx.Fail("parent cycle");
        created[i]->transform().SetParent(&p->transform(), false);
    }

    // Components and their plain fields; references wait for the deferred pass.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        GameObject* o = created[i];
        ctx.at = Location{file, o->name(), e["id"].get<int>(), ""};
        if (e.contains("components")) {
            ctx.at.field = "components";
            if (!e["components"].is_array()) ctx.Fail("expected a list");
            for (const auto& ce : e["components"]) {
                ctx.at.field = "components";
                if (!ce.is_object()) ctx.Fail("expected a list of objects");
                ctx.at.field = "type";
                if (!ce.contains("type") || !ce["type"].is_string())
                    ctx.Fail("expected a component type name");
                const std::string typeName = ce["type"].get<std::string>();
                const TypeDesc* type = Registry::Get().Find(typeName);
                if (!type) ctx.Fail("unknown component type '" + typeName + "'");
                std::shared_ptr<Component> c = type->create();
                // Attached before its fields are read. Reference fields keep the address of their
                // slot until the deferred steps, so the component must stay alive and in place
                // until then.
                Component* raw = o->AddComponentShared(c);
                // The id is optional. A component without one can still be referenced through its
                // object's id, which is resolved by type.
                if (ce.contains("id")) {
                    ctx.at.field = "id";
                    // The integer test comes first, as get() would throw on a string or list.
                    if (!ce["id"].is_number_integer() || ce["id"].get<long long>() <= 0 ||
                        ce["id"].get<long long>() > 1000000000)
                        ctx.Fail("expected a positive integer id");
                    const int cid = ce["id"].get<int>();
                    if (objects.count(cid) || components.count(cid)) ctx.Fail("id used twice");
                    components[cid] = raw;
                }
                if (ce.contains("enabled")) {
                    ctx.at.field = "enabled";
                    bool en = true;
                    FieldCodec<bool>::Read(ce["enabled"], en, ctx);
                    raw->SetEnabled(en);
                }
                ReadFields(*raw, *type, ce, ctx, true);
            }
        }
        // Overrides follow the entry's own components, so those can be matched as well as the
        // template's.
        if (e.contains("overrides")) {
            ctx.at.field = "overrides";
            if (!e.contains("template")) ctx.Fail("only template instances take overrides");
            if (!e["overrides"].is_object()) ctx.Fail("expected {\"Type\": {fields}}");
            for (auto it = e["overrides"].begin(); it != e["overrides"].end(); ++it) {
                ctx.at.field = "overrides." + it.key();
                const TypeDesc* type = Registry::Get().Find(it.key());
                if (!type) ctx.Fail("unknown component type");
                // The match is on the exact type, not a base class. The loop does not stop at a
                // hit, so among several of one type the last is changed.
                Component* target = nullptr;
                for (auto& c : o->components())
                    if (TypeOf(*c) == type->type) target = c.get();
                if (!target) ctx.Fail("the template has no such component");
                if (!it.value().is_object()) ctx.Fail("expected an object of fields");
                ReadFields(*target, *type, it.value(), ctx, false);
            }
        }
    }

    // References, now that everything exists.
    for (std::size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
    // The file's own objects only: a template instance's children were checked with the
    // template, and overrides reach only the instance's root.
    if (references == ReferenceCheck::Check)
        for (std::size_t i = 0; i < entries.size(); ++i)
            CheckReferences(*created[i],
                            Location{file, created[i]->name(), entries[i]["id"].get<int>(), ""});

    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // Missing, null and 0 all mean no parent, as in the linking pass, which has already
        // rejected other non-integer values.
        const bool hasParent =
            e.contains("parent") && e["parent"].is_number_integer() && e["parent"].get<int>() != 0;
        if (!hasParent) roots.push_back(created[i]);
    }
    return roots;
}

// Writes the tree below root in the form BuildDocument reads. A component whose type is not
// registered makes the whole write throw rather than be left out.
nlohmann::json WriteHierarchy(const GameObject& root) {
    std::vector<const GameObject*> all;
    // Collects depth first, each parent before its children. It is a std::function so that the
    // lambda can call itself.
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
        all.push_back(&o);
        for (Transform* c : o.transform().Children()) collect(c->gameObject());
    };
    collect(root);
    std::unordered_map<const GameObject*, int> objIds;
    std::unordered_map<const Component*, int> compIds;
    // All ids are given out before anything is written, so a field can refer to an object further
    // down. A root with two components gets 1, they get 2 and 3, and its first child gets 4.
    int next = 1;
    for (const GameObject* o : all) {
        objIds[o] = next++;
        for (auto& c : o->components())
            if (!c->IsDestroyed()) compIds[c.get()] = next++;
    }
    WriteContext wctx;
    // A result of 0 tells the field writers that the target lies outside this tree; destroyed
    // components have no id and count as outside too.
    wctx.localIdOfObject = [&](const GameObject* o) {
        auto it = objIds.find(o);
        return it == objIds.end() ? 0 : it->second;
    };
    wctx.localIdOfComponent = [&](const Component* c) {
        auto it = compIds.find(c);
        return it == compIds.end() ? 0 : it->second;
    };
    nlohmann::json list = nlohmann::json::array();
    for (const GameObject* o : all) {
        const Transform& t = o->transform();
        const Quat q = t.LocalRotation();
        // Pairs led by a string become an object's members, while the plain number lists become
        // arrays. The rotation is written as a quaternion, which avoids a conversion through Euler
        // angles.
        nlohmann::json e = {
            {"id", objIds[o]},
            {"name", o->name()},
            {"active", o->activeSelf()},
            {"layer", o->layer()},
            {"position", {t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z}},
            {"rotationQuat", {q.x, q.y, q.z, q.w}},
            {"scale", {t.LocalScale().x, t.LocalScale().y, t.LocalScale().z}}};
        // The root's own parent is left out, since it lies outside the tree and has no id here.
        // For the others the parent was collected, so the lookup finds an existing id.
        if (o != &root && t.Parent()) e["parent"] = objIds[&t.Parent()->gameObject()];
        nlohmann::json comps = nlohmann::json::array();
        for (auto& c : o->components()) {
            // Must skip the same components as the numbering loop; otherwise the lookup below
            // would insert a new entry with id 0, which the reader refuses.
            if (c->IsDestroyed()) continue;
            const TypeDesc* type = Registry::Get().Find(TypeOf(*c));
            if (!type)
                throw AssetError("object '" + o->name() +
                                 "' cannot be copied: a component type is "
                                 "not registered");
            nlohmann::json ce = {
                {"type", type->name}, {"id", compIds[c.get()]}, {"enabled", c->enabled()}};
            for (auto& f : type->fields) ce[f.name] = f.write(*c, wctx);
            comps.push_back(std::move(ce));
        }
        e["components"] = std::move(comps);
        list.push_back(std::move(e));
    }
    return {{"objects", std::move(list)}};
}

}  // namespace engine::assets
