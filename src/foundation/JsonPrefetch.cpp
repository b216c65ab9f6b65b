#include "foundation/JsonPrefetch.h"

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace tdm::foundation {

namespace {

using PlainObject = nlohmann::json::object_t;

constexpr std::size_t kCacheLine = 64;

// Every cache line of the block [begin, end).
void AskBlock(const void* begin, const void* end) {
    const auto first = reinterpret_cast<std::uintptr_t>(begin) & ~(kCacheLine - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(end);
    for (std::uintptr_t line = first; line < last; line += kCacheLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    }
}

// Every cache line of the object (a map node, at 80 bytes, always spans two).
template <class T>
void Ask(const T* object) {
    AskBlock(object, object + 1);
}

// The characters of a text, unless a short text keeps them inside the string
// object itself (which was asked for with its node or value).
void AskCharacters(const std::string& text) {
    const char* const characters = text.data();
    const auto* const object = reinterpret_cast<const char*>(&text);
    if (characters < object || characters >= object + sizeof(std::string)) {
        AskBlock(characters, characters + text.size());
    }
}

#if defined(__GLIBCXX__)
// A plain object's nodes are reached through the tree's own links (the
// standard library's red-black tree): level by level, not in key order,
// which is what lets the waits overlap.
using MapNodeBase = std::_Rb_tree_node_base;
using MapNode = std::_Rb_tree_node<PlainObject::value_type>;

const MapNodeBase* RootNode(const PlainObject& object) {
    return object.end()._M_node->_M_parent;  // the header's parent is the root
}

const PlainObject::value_type& NodeMember(const void* node) {
    return *static_cast<const MapNode*>(static_cast<const MapNodeBase*>(node))->_M_valptr();
}
#endif

}  // namespace

inline void JsonPrefetcher::Push(Step step, const void* address) {
    if (count_ == queue_.size()) {
        queue_.resize(queue_.size() * 2 + 256);
    }
    queue_[count_++] = {step, address};
}

// Asks for the object and lists it to be read in its turn.
template <class T>
inline void JsonPrefetcher::Follow(Step step, const T* object) {
    Ask(object);
    Push(step, object);
}

template <class Json>
inline void JsonPrefetcher::Value(const Json& value) {
    ++values_;
    switch (value.type()) {
    case Json::value_t::object: {
        const auto* object = value.template get_ptr<const typename Json::object_t*>();
        Follow(std::is_same_v<Json, nlohmann::json> ? Step::MapHeader : Step::OrderedObject, object);
        break;
    }
    case Json::value_t::array: {
        const auto* array = value.template get_ptr<const typename Json::array_t*>();
        Follow(Step::Array, array);
        break;
    }
    case Json::value_t::string: {
        const auto* text = value.template get_ptr<const typename Json::string_t*>();
        Follow(Step::TextHeader, text);
        break;
    }
    default:
        break;  // numbers, booleans and null are held in the value itself
    }
}

template <class Json>
void JsonPrefetcher::Drain() {
    using Array = typename Json::array_t;
    using Object = typename Json::object_t;
    // The list grows while it is read: every item is read only after all the
    // items that were asked for before it.
    for (std::size_t next = 0; next < count_; ++next) {
        const Item item = queue_[next];
        switch (item.step) {
        case Step::MapHeader:
            if constexpr (std::is_same_v<Json, nlohmann::json>) {
                const auto& object = *static_cast<const PlainObject*>(item.address);
#if defined(__GLIBCXX__)
                if (const MapNodeBase* root = RootNode(object)) {
                    Follow(Step::MapNode, static_cast<const MapNode*>(root));
                }
#else
                // Without the tree's links the members come in key order.
                for (const auto& member : object) {
                    AskCharacters(member.first);
                    Value(member.second);
                }
#endif
            }
            break;
        case Step::MapNode:
#if defined(__GLIBCXX__)
            if constexpr (std::is_same_v<Json, nlohmann::json>) {
                const auto* node = static_cast<const MapNodeBase*>(item.address);
                for (const MapNodeBase* child : {node->_M_left, node->_M_right}) {
                    if (child != nullptr) {
                        Follow(Step::MapNode, static_cast<const MapNode*>(child));
                    }
                }
                const auto& member = NodeMember(node);
                AskCharacters(member.first);
                Value(member.second);
            }
#endif
            break;
        case Step::OrderedObject:
            if constexpr (!std::is_same_v<Json, nlohmann::json>) {
                const auto& object = *static_cast<const Object*>(item.address);
                AskBlock(object.data(), object.data() + object.size());
                Push(Step::MemberBlock, &object);
            }
            break;
        case Step::MemberBlock:
            if constexpr (!std::is_same_v<Json, nlohmann::json>) {
                for (const auto& member : *static_cast<const Object*>(item.address)) {
                    AskCharacters(member.first);
                    Value(member.second);
                }
            }
            break;
        case Step::Array: {
            const auto& array = *static_cast<const Array*>(item.address);
            AskBlock(array.data(), array.data() + array.size());
            Push(Step::ElementBlock, &array);
            break;
        }
        case Step::ElementBlock:
            for (const Json& element : *static_cast<const Array*>(item.address)) {
                Value(element);
            }
            break;
        case Step::TextHeader: {
            const auto& text = *static_cast<const std::string*>(item.address);
            AskCharacters(text);
            break;
        }
        }
    }
    count_ = 0;
}

template <class Json>
std::size_t JsonPrefetcher::Run(std::span<const Json* const> roots) {
    count_ = 0;
    values_ = 0;
    for (const Json* root : roots) {
        Value(*root);
    }
    Drain<Json>();
    return values_;
}

std::size_t JsonPrefetcher::Prefetch(std::span<const nlohmann::json* const> roots) {
    return Run(roots);
}

std::size_t JsonPrefetcher::Prefetch(std::span<const nlohmann::ordered_json* const> roots) {
    return Run(roots);
}

}  // namespace tdm::foundation
