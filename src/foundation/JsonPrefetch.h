// Bringing JSON trees into the cache ahead of a walk.
//
// A document that was just parsed or copied lies scattered over the heap and
// mostly outside the cache. A walk through it waits for every node before it
// learns where the next one is: a map node's children, an array's element
// block and a long text's characters are each a separate wait, one after the
// other. JsonPrefetcher visits the trees breadth first instead, asking for
// each container, member node, element block and long text as soon as its
// address is known and reading it only after the rest of that level was
// asked for, so that the waits of a whole level overlap. A walk that follows
// finds the trees in the cache.
//
// The caller keeps the trees it hands over small enough to stay in the cache
// until it walks them (a few hundred kilobytes). The trees are only read. A prefetcher keeps nothing but its
// work list between calls; each thread uses its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::foundation {

class JsonPrefetcher {
public:
    // Asks for every node of the trees under `roots` (the roots themselves
    // are taken to be in the cache already: they are read at once). Returns
    // the number of JSON values reached, the roots included: every value of
    // the trees.
    std::size_t Prefetch(std::span<const nlohmann::json* const> roots);
    std::size_t Prefetch(std::span<const nlohmann::ordered_json* const> roots);

private:
    // What reading a listed object does.
    enum class Step : std::uint8_t {
        MapHeader,      // a plain object: its root node is asked for
        MapNode,        // a plain object's node: its children and its value
        OrderedObject,  // an insertion-ordered object: its member block is asked for
        MemberBlock,    // an insertion-ordered object: its members are read
        Array,          // an array: its element block is asked for
        ElementBlock,   // an array: its elements are read
        TextHeader,     // a text: its characters are asked for when not inline
    };
    struct Item {
        Step step;
        const void* address;
    };

    void Push(Step step, const void* address);
    template <class T>
    void Follow(Step step, const T* object);
    template <class Json>
    void Value(const Json& value);
    template <class Json>
    void Drain();
    template <class Json>
    std::size_t Run(std::span<const Json* const> roots);

    std::vector<Item> queue_;  // items [0, count_) are in use
    std::size_t count_ = 0;
    std::size_t values_ = 0;
};

}  // namespace tdm::foundation
