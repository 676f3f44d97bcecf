/*
 * Paints a crew figure dark or in its authored colours and keeps its hired flag in the
 * preferences. Start records the colours, reads the flag and paints; UnlockMember repaints, stores
 * the flag and spawns a short-lived effect. The colours must be recorded before the first Paint,
 * because Paint overwrites the same material slots.
 */
#include "game/meta/CrewMember.h"

#include <string>

#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PrefKeys.h"

namespace game {

void CrewMember::Start() {
    if (mesh) {
        const auto& slots = mesh->materials();
        if (!slots.empty())
            originalColor = slots.front()->color;
        otherColors_.clear();
        for (std::size_t i = 1; i < slots.size(); ++i)
            otherColors_.push_back(slots[i]->color);
    }
    started_ = true;
    const PrefKeys::BuiltIntKey key = PrefKeys::CrewMemberUnlocked(gameObject().name());
    const int stored = ReadPref(engine().prefs(), key);
    if (stored != 0 && stored != 1) {
        // Only 1 hires; the odd value stays in the file untouched until a hire rewrites it.
        engine().log.Error("crew: preference " + key.name + " is " + std::to_string(stored) +
                           ", not 0 or 1; the member stays locked");
    }
    isUnlocked = stored == 1;
    Paint(isUnlocked);
}

void CrewMember::UnlockMember() {
    isUnlocked = true;
    Paint(true);
    // Stored before the effect is looked at, so a member without unlockVfx stays hired too. If
    // this runs before Start, Paint does nothing and Start later reads the 1.
    WritePref(engine().prefs(), PrefKeys::CrewMemberUnlocked(gameObject().name()), 1);
    if (!unlockVfx)
        return;
    engine::GameObject& vfx = scene().Instantiate(*unlockVfx, &transform());
    vfx.transform().SetLocalPosition({0, 0, 0});
    StartCoroutine(DestroyAfter(&vfx, kVfxSeconds), "CrewMember.DestroyVfx");
}

void CrewMember::Paint(bool hired) {
    // Before Start the authored colours are not known yet: nothing to restore or darken.
    if (!mesh || !started_)
        return;
    const auto& slots = mesh->materials();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::Color authored = originalColor;
        // Slot 2 reads otherColors_[1]; a slot with no remembered colour falls back to that of
        // slot 0.
        if (i > 0 && i - 1 < otherColors_.size())
            authored = otherColors_[i - 1];
        slots[i]->color = hired ? authored : kLockedColor;
    }
}

engine::Task CrewMember::DestroyAfter(engine::Handle<engine::GameObject> effect, float seconds) {
    co_await engine::WaitSeconds(seconds);
    // The effect may be gone by the end of the wait, so the handle is tested first.
    if (effect)
        engine().scenes.Destroy(*effect);
}

}  // namespace game
