/*
 * Puts one mesh on the GPU once and draws many copies of it with a single instanced call per pass.
 * Each pass has its own list, with its own vertex array and instance buffer, while the mesh's
 * vertex and index buffers are shared by all lists. A frame runs Clear, then the filling of the
 * lists, then Upload, then Draw for each pass. Draw takes its count from the list in memory, so a
 * list changed after Upload would no longer match its buffer.
 */
#include "engine/render/InstanceBatch.h"

#include <cstddef>

#include "engine/render/GlApi.h"
#include "engine/render/ShaderSource.h"

namespace engine {

namespace {
// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Records into the bound vertex array and takes its data from the bound array buffer, so both must
// be set before the call. Divisor 1 moves to the next value once per instance instead of once per
// vertex.
void InstanceAttribute(unsigned location, int components, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), Offset(offset));
    glVertexAttribDivisor(location, 1);
}
}  // namespace

InstanceBatch::InstanceBatch(const PrimitiveMesh& mesh) {
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(PrimitiveVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // Only named here: in a core profile the element buffer binding needs a bound vertex array, so
    // the indices are filled inside the loop.
    glGenBuffers(1, &indexBuffer_);
    indexCount_ = static_cast<int>(mesh.indices.size());

    namespace attr = shader::attr;
    for (List& list : lists_) {
        glGenVertexArrays(1, &list.vao);
        glGenBuffers(1, &list.buffer);
        glBindVertexArray(list.vao);
        // The element buffer binding is part of the vertex array's state.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        // The indices are shared, so the first list uploads them and the others merely bind the
        // buffer.
        if (&list == &lists_[0])
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                         mesh.indices.data(), GL_STATIC_DRAW);
        // glVertexAttribPointer remembers the array buffer bound at that moment. The mesh's buffer
        // therefore has to be bound for position and normal, and the list's own for the instance
        // attributes further down.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glEnableVertexAttribArray(attr::kPosition);
        glVertexAttribPointer(attr::kPosition, 4, GL_FLOAT, GL_FALSE, sizeof(PrimitiveVertex),
                              Offset(offsetof(PrimitiveVertex, position)));
        glEnableVertexAttribArray(attr::kNormal);
        glVertexAttribPointer(attr::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveVertex),
                              Offset(offsetof(PrimitiveVertex, normal)));
        glBindBuffer(GL_ARRAY_BUFFER, list.buffer);
        // An attribute holds at most four floats, so each row and each column gets a location of
        // its own, counted up from the first.
        InstanceAttribute(attr::kRow0 + 0, 4, offsetof(MeshInstance, row0));
        InstanceAttribute(attr::kRow0 + 1, 4, offsetof(MeshInstance, row1));
        InstanceAttribute(attr::kRow0 + 2, 4, offsetof(MeshInstance, row2));
        InstanceAttribute(attr::kNormalCol0 + 0, 3, offsetof(MeshInstance, normal0));
        InstanceAttribute(attr::kNormalCol0 + 1, 3, offsetof(MeshInstance, normal1));
        InstanceAttribute(attr::kNormalCol0 + 2, 3, offsetof(MeshInstance, normal2));
        InstanceAttribute(attr::kSize, 4, offsetof(MeshInstance, size));
        InstanceAttribute(attr::kColour, 4, offsetof(MeshInstance, colour));
    }
    // Unbound first, so that later element buffer bindings can't change the last list's vertex
    // array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

InstanceBatch::~InstanceBatch() {
    // Needs the GL context to be current, like the constructor.
    for (List& list : lists_) {
        glDeleteVertexArrays(1, &list.vao);
        glDeleteBuffers(1, &list.buffer);
    }
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void InstanceBatch::Clear() {
    // The GL buffers and their recorded capacity stay, ready for the next filling.
    for (List& list : lists_) list.instances.clear();
}

void InstanceBatch::Upload() {
    for (List& list : lists_) {
        // The buffer keeps its old contents, which is harmless because Draw skips an empty list as
        // well.
        if (list.instances.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, list.buffer);
        const std::size_t count = list.instances.size();
        // Capacity counts instances, not bytes. From 0, 100 instances make room for 150; 120 then
        // fit as they are, and 151 raise it to 226. The buffer keeps its name, so the vertex array
        // needs no new setup.
        if (count > list.capacity) {
            // Room to grow by half again, so that a scene filling up does not
            // reallocate every frame.
            list.capacity = count + count / 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.capacity * sizeof(MeshInstance)),
                         nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)),
                        list.instances.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InstanceBatch::Draw(Pass pass) const {
    const List& list = lists_[pass];
    if (list.instances.empty()) return;
    glBindVertexArray(list.vao);
    // The index type matches the 16-bit indices uploaded by the constructor, which limits a mesh
    // to 65536 vertices. The null pointer means offset 0 in the vertex array's element buffer.
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(list.instances.size()));
    glBindVertexArray(0);
}

}  // namespace engine
