#pragma once

#include <vector>

#include "engine/platform/FrameSystem.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshLook.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class ContactShadow;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

// What the renderer draws: the active cameras, mesh renderers, lights, particle systems and
// trails (each registers itself while active and enabled, in that order of arrival), the
// lighting environment, the quality settings and the shared meshes and materials. At the render
// stage of each frame it advances particles and records trails in scaled time, after every
// object has moved; a drawing backend then reads the lists.
class RenderWorld : public FrameSystem {
public:
    // The window size assumed while the platform has reported none (headless runs): the game's
    // portrait window.
    static constexpr Resolution kFallbackScreen{540, 960};

    explicit RenderWorld(Engine& engine);
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    RenderSettings settings;
    QualitySettings quality;
    MeshLibrary meshes;
    MaterialLibrary materials;
    // The looks of the mesh parts the game's scenes draw, for a renderer that makes its programs
    // ahead (see MeshLook); the game sets them before its first frame.
    std::vector<MeshLook> expectedLooks;

    // Window pixels, as touches are measured.
    int screenWidth() const;
    int screenHeight() const;
    Resolution screen() const { return {screenWidth(), screenHeight()}; }
    // The size of the frame drawn, from the quality settings' resolution.
    Resolution renderSize() const { return quality.RenderSize(screen()); }

    // The first registered camera on an object tagged "MainCamera", or null.
    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Cameras by depth, ties in order of arrival; the vector is reused between calls.
    const std::vector<Camera*>& camerasInDrawOrder();
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }
    const std::vector<ContactShadow*>& contactShadows() const { return contactShadows_; }

    // Called by the components from OnEnable and OnDisable.
    void Register(Camera& c);
    void Unregister(Camera& c);
    void Register(MeshRenderer& r);
    void Unregister(MeshRenderer& r);
    void Register(Light& l);
    void Unregister(Light& l);
    void Register(ParticleSystem& p);
    void Unregister(ParticleSystem& p);
    void Register(TrailRenderer& t);
    void Unregister(TrailRenderer& t);
    void Register(ContactShadow& s);
    void Unregister(ContactShadow& s);

    // Particles by `deltaTime`, trails at `now`; the render stage passes the frame's scaled time.
    void Simulate(float deltaTime, float now);
    void Render() override;

private:
    Engine& engine_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> drawOrder_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<TrailRenderer*> trails_;
    std::vector<ContactShadow*> contactShadows_;
    std::vector<ParticleSystem*> finished_;
};

}  // namespace engine
