#pragma once

namespace engine {
class Engine;
}

namespace tools {

class Finger;

// The autoplay player's answers to the services' own dialogs, through touches: the consent
// dialog (accept all, or refuse: both switches off, accept, then "I understand"), the rating
// dialog ("Later") and the sponsor break (watched to its end).
class ServicesPlay {
public:
    enum class Consent { Accept, Refuse };

    ServicesPlay(engine::Engine& engine, Consent consent) : engine_(engine), consent_(consent) {}

    // Plans this frame's touch for a dialog that is up; true while one is (the rest of the
    // player waits and keeps its finger off the screen).
    bool Step(Finger& finger);
    // A services dialog or a break is up.
    bool Busy() const;

private:
    engine::Engine& engine_;
    Consent consent_;
};

}  // namespace tools
