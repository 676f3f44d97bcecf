#pragma once

namespace engine {

// Something a component keeps alive for exactly its own lifetime (a bus subscription, say).
class Disposable {
public:
    virtual ~Disposable() = default;
};

}  // namespace engine
