#include "game/meta/TopViewController.h"

#include "engine/ui/Text.h"

namespace game {

void TopViewController::Init(const std::string& currCash) {
    if (engine::Text* label = cashTxt.get())
        label->text = currCash;
}

}  // namespace game
