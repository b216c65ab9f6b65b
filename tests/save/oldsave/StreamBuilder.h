// Small old-save streams written inline by the tests: each call appends one
// record in the stream's encoding (tag byte, a little-endian count for the
// counted tags, the items).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "save/oldsave/RecordStream.h"

namespace tdm::convert::testing {

class StreamBuilder {
public:
    StreamBuilder& Raw(std::initializer_list<std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    // A record of `tag` holding `payload` as its items (its count is the
    // payload size over the tag's width).
    StreamBuilder& Record(RecordTag tag, std::vector<std::uint8_t> payload) {
        bytes_.push_back(static_cast<std::uint8_t>(tag));
        if (IsCountedTag(tag)) {
            Little(static_cast<std::uint32_t>(payload.size() / ElementWidth(tag)));
        }
        bytes_.insert(bytes_.end(), payload.begin(), payload.end());
        return *this;
    }
    StreamBuilder& Value(RecordTag tag, std::uint32_t value) {
        std::vector<std::uint8_t> payload;
        for (std::uint32_t i = 0; i < ElementWidth(tag); ++i) {
            payload.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return Record(tag, payload);
    }
    StreamBuilder& Bool(bool value) { return Value(RecordTag::Bool, value ? 1 : 0); }
    StreamBuilder& Int(std::int32_t value) { return Value(RecordTag::Int, static_cast<std::uint32_t>(value)); }
    StreamBuilder& Uint(std::uint32_t value) { return Value(RecordTag::Uint, value); }
    StreamBuilder& Float(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return Value(RecordTag::Float, bits);
    }
    StreamBuilder& Text(RecordTag tag, std::string_view text) {
        return Record(tag, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    StreamBuilder& Class(std::string_view name) { return Text(RecordTag::Class, name); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    void Little(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace tdm::convert::testing
