#pragma once
// A template is a recipe that fills a fresh root object with its children
// and components. Scene::Instantiate builds the whole tree first and only then
// runs the created and enabled steps, so components of one template can find
// each other (and the scene's features) when they are created.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;

struct Template {
    std::string name;
    std::function<void(Object& root)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, std::function<void(Object&)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

}  // namespace engine
