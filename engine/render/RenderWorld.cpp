#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Registration is idempotent and keeps the order of arrival, which decides ties (the main
// camera, equal depths).
template <class T>
void Add(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <class T>
void Remove(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

}  // namespace

RenderWorld::RenderWorld(Engine& engine) : engine_(engine) {}

int RenderWorld::screenWidth() const {
    const int w = engine_.input.screenWidth();
    return w > 0 && engine_.input.screenHeight() > 0 ? w : kFallbackScreen.width;
}

int RenderWorld::screenHeight() const {
    const int h = engine_.input.screenHeight();
    return h > 0 && engine_.input.screenWidth() > 0 ? h : kFallbackScreen.height;
}

Camera* RenderWorld::mainCamera() const {
    for (Camera* c : cameras_) {
        if (c->gameObject().CompareTag("MainCamera"))
            return c;
    }
    return nullptr;
}

const std::vector<Camera*>& RenderWorld::camerasInDrawOrder() {
    // An insertion sort: stable like std::stable_sort but without its scratch buffer, so a
    // frame allocates nothing; there are only ever a few cameras.
    drawOrder_.assign(cameras_.begin(), cameras_.end());
    for (std::size_t i = 1; i < drawOrder_.size(); ++i) {
        Camera* c = drawOrder_[i];
        std::size_t j = i;
        for (; j > 0 && c->depth < drawOrder_[j - 1]->depth; --j)
            drawOrder_[j] = drawOrder_[j - 1];
        drawOrder_[j] = c;
    }
    return drawOrder_;
}

void RenderWorld::Register(Camera& c) {
    Add(cameras_, c);
}
void RenderWorld::Unregister(Camera& c) {
    Remove(cameras_, c);
}
void RenderWorld::Register(MeshRenderer& r) {
    Add(renderers_, r);
}
void RenderWorld::Unregister(MeshRenderer& r) {
    Remove(renderers_, r);
}
void RenderWorld::Register(Light& l) {
    Add(lights_, l);
}
void RenderWorld::Unregister(Light& l) {
    Remove(lights_, l);
}
void RenderWorld::Register(ParticleSystem& p) {
    Add(particleSystems_, p);
}
void RenderWorld::Unregister(ParticleSystem& p) {
    Remove(particleSystems_, p);
    std::erase(finished_, &p);
}
void RenderWorld::Register(TrailRenderer& t) {
    Add(trails_, t);
}
void RenderWorld::Unregister(TrailRenderer& t) {
    Remove(trails_, t);
}
void RenderWorld::Register(ContactShadow& s) {
    Add(contactShadows_, s);
}
void RenderWorld::Unregister(ContactShadow& s) {
    Remove(contactShadows_, s);
}

void RenderWorld::Simulate(float deltaTime, float now) {
    // Stop actions wait until every system has stepped: disabling an object would change the
    // list being walked.
    finished_.clear();
    for (ParticleSystem* p : particleSystems_) {
        if (p->Simulate(deltaTime))
            finished_.push_back(p);
    }
    while (!finished_.empty()) {
        ParticleSystem* p = finished_.back();
        finished_.pop_back();
        p->RunStopAction();
    }
    for (TrailRenderer* t : trails_)
        t->Record(now);
}

void RenderWorld::Render() {
    Simulate(engine_.time.deltaTime(), engine_.time.time());
}

}  // namespace engine
