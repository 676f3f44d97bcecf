/*
 * Drives the brief's backdrop blur and speech bubble. SetMessage sizes an invisible-to-logic guide
 * from the wrapped text, and FollowGuide copies that guide to the visible background, so a new
 * message reaches the bubble's shape only when FollowGuide next runs.
 */
#include "game/meta/MissionBriefView.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void MissionBriefView::Show() {
    if (bg)
        bg->SetActive(true);
}

void MissionBriefView::Hide() {
    if (bg)
        bg->SetActive(false);
}

void MissionBriefView::SetMessage(const std::string& message) {
    if (!messageText)
        return;
    messageText->text = message;
    if (!messageBgGuide)
        return;
    // The guide keeps its width and takes the height of the wrapped lines, as a fitter would.
    const engine::RectTransform* textRect = messageText->rectTransform();
    const float width = textRect ? textRect->rect().width : messageBgGuide->rect().width;
    // The width decides the wrapping; a height of 100 font sizes leaves ample room for the lines.
    const engine::Text::Layout layout =
        messageText->ComputeLayout({width, messageText->fontSize * 100});
    // An empty message still gets the height of one line. With a text height of 80 and the default
    // padding of 36, the guide becomes 152 high.
    const float height = std::max(layout.size.y, messageText->fontSize * engine::Text::kLineHeight);
    messageBgGuide->sizeDelta.y = height + 2 * messagePadding;
}

void MissionBriefView::SetBlur(float size) {
    if (blurImage && blurImage->material)
        blurImage->material->SetFloat(kBlurProperty, size);
}

float MissionBriefView::blur() const {
    // Without an image or material this reads 0, the same as no blur.
    return blurImage && blurImage->material ? blurImage->material->GetFloat(kBlurProperty) : 0;
}

void MissionBriefView::FollowGuide() {
    if (!messageBg || !messageBgGuide)
        return;
    messageBg->SetPosition(messageBgGuide->position());
    const engine::Rect guide = messageBgGuide->rect();
    messageBg->sizeDelta = {guide.width, guide.height};
}

}  // namespace game
