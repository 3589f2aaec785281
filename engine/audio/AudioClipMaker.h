#pragma once
// Whatever makes the samples of a set of clips when they are wanted: nothing
// is made before a clip asks, so a run that never plays a sound never pays
// for making one. The clips keep their maker alive.
#include <cstddef>

namespace engine {

class AudioClipMaker {
public:
    virtual ~AudioClipMaker() = default;
    // Begins making every clip in the background, in the maker's own order;
    // returns at once, and does nothing once begun.
    virtual void Start() = 0;
    // The clip of this index is wanted soon: it goes next in line (the work
    // begins when it has not yet).
    virtual void Want(std::size_t index) = 0;
};

}  // namespace engine
