#pragma once
// Every instance of one unit shape for one frame, drawn with a single
// instanced call per pass. The mesh is uploaded once; the instance lists are
// refilled each frame and keep their capacity (CPU and GPU side), so a steady
// scene allocates nothing per frame. Needs a current GL context throughout.
#include <algorithm>
#include <vector>

#include "engine/render/MeshInstance.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

class InstanceBatch {
public:
    enum Pass { kLit = 0, kShadow = 1, kPassCount = 2 };

    explicit InstanceBatch(const PrimitiveMesh& mesh);
    ~InstanceBatch();
    InstanceBatch(const InstanceBatch&) = delete;
    InstanceBatch& operator=(const InstanceBatch&) = delete;

    void Clear();
    void Add(Pass pass, const MeshInstance& instance) { lists_[pass].instances.push_back(instance); }
    std::size_t Count(Pass pass) const { return lists_[pass].instances.size(); }
    const std::vector<MeshInstance>& Instances(Pass pass) const { return lists_[pass].instances; }
    // Replaces the pass's instances (keeping the list's capacity).
    void Assign(Pass pass, const std::vector<MeshInstance>& instances) { lists_[pass].instances = instances; }
    // Orders the pass's instances by before(a, b), keeping equals in order.
    template <class Before>
    void Order(Pass pass, Before before) {
        auto& v = lists_[pass].instances;
        std::stable_sort(v.begin(), v.end(), before);
    }
    // Keeps the instances of pass whose index keep(i) accepts, in order.
    template <class Keep>
    void Filter(Pass pass, Keep keep) {
        auto& v = lists_[pass].instances;
        std::size_t out = 0;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (keep(i)) v[out++] = v[i];
        v.resize(out);
    }
    // Sends this frame's instances of every pass to the GPU.
    void Upload();
    // Draws the pass with whatever program is in use.
    void Draw(Pass pass) const;
    std::size_t TriangleCount() const { return indexCount_ / 3; }

private:
    struct List {
        std::vector<MeshInstance> instances;
        unsigned vao = 0;
        unsigned buffer = 0;
        std::size_t capacity = 0;  // instances the GPU buffer holds
    };
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    int indexCount_ = 0;
    List lists_[kPassCount];
};

}  // namespace engine
