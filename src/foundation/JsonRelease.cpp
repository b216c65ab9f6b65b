#include "foundation/JsonRelease.h"

namespace tdm::foundation {

namespace {

// Deeper than any save document nests; below it the library's destructor
// frees what is left without recursing.
constexpr int kMaxReleaseDepth = 64;

template <class Json>
void Release(Json& node, int depth) {
    if (depth > kMaxReleaseDepth) {
        return;
    }
    if (node.is_array()) {
        auto& elements = node.template get_ref<typename Json::array_t&>();
        for (Json& element : elements) {
            if (element.is_structured()) {
                Release(element, depth + 1);
            }
        }
        elements.clear();
    } else if (node.is_object()) {
        auto& members = node.template get_ref<typename Json::object_t&>();
        for (auto& member : members) {
            if (member.second.is_structured()) {
                Release(member.second, depth + 1);
            }
        }
        members.clear();
    }
}

}  // namespace

void ReleaseJsonTree(nlohmann::json& node) { Release(node, 0); }

void ReleaseJsonTree(nlohmann::ordered_json& node) { Release(node, 0); }

}  // namespace tdm::foundation
