/*
 * Shows or hides the settings panel through its holder object; without a holder both calls do
 * nothing.
 */
#include "game/meta/SettingsView.h"

#include "engine/scene/GameObject.h"

namespace game {

void SettingsView::Show() {
    if (holder)
        holder->SetActive(true);
}

void SettingsView::Hide() {
    if (holder)
        holder->SetActive(false);
}

}  // namespace game
