// The tag of the bare constructors: an object, manager or record made for a
// test read of a saved document, which belongs to nobody. A bare thing holds
// its declared member values only; making it moves no counter and registers
// it nowhere, and freeing it frees its own members and touches nothing else.
#pragma once

namespace tdm::object {

struct BareTag {
    explicit BareTag() = default;
};
inline constexpr BareTag kBare{};

}  // namespace tdm::object
