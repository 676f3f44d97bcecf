#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// An object template: a named builder that fills a fresh root object with its hierarchy and
// authored values. Instantiating it (Scene::Instantiate) runs the builder and then the lifecycle.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// Templates by name, so that data assets can refer to them.
class TemplateRegistry {
public:
    const Template& Add(std::string name, std::function<void(GameObject&)> build) {
        auto [it, inserted] = templates_.try_emplace(name, Template{name, std::move(build)});
        if (!inserted)
            throw std::logic_error("template registered twice: " + name);
        return it->second;
    }
    const Template* Find(std::string_view name) const {
        auto it = templates_.find(name);
        return it == templates_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace engine
