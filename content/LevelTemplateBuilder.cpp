#include "content/LevelTemplateBuilder.h"

#include "content/JsonReader.h"
#include "engine/core/Object.h"
#include "game/flow/LevelRefs.h"

namespace content {

namespace {
struct LevelData {
    std::string name;
    engine::Vec3 squadStart{0.f};
};
}  // namespace

engine::TemplateRef LoadLevelTemplate(const std::string& path, const std::string& displayName,
                                      const std::string& name) {
    const Json doc = LoadJsonFile(path, displayName);
    JsonReader r(doc, displayName, name);
    LevelData data;
    data.name = name;
    data.squadStart = r.OptVec3("squadStart").value_or(engine::Vec3(0.f));
    r.Done();
    return engine::MakeTemplate("Level_" + name, [data](engine::Object& root) {
        auto& refs = root.AddComponent<game::LevelRefs>();
        engine::Object& parent = root.AddChild("CharactersParent");
        parent.SetLocalPosition(data.squadStart);
        refs.charactersParent = &parent;
    });
}

}  // namespace content
