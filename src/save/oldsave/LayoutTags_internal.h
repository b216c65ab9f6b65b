// Short names for the record tags, so the layout tables read as columns.
#pragma once

#include "save/oldsave/RecordStream.h"

namespace tdm::convert::layout {

inline constexpr RecordTag kString = RecordTag::String;
inline constexpr RecordTag kBool = RecordTag::Bool;
inline constexpr RecordTag kFloat = RecordTag::Float;
inline constexpr RecordTag kInt = RecordTag::Int;
inline constexpr RecordTag kUint = RecordTag::Uint;
inline constexpr RecordTag kInts = RecordTag::IntArray;
inline constexpr RecordTag kWString = RecordTag::WString;
inline constexpr RecordTag kByte = RecordTag::Byte;
inline constexpr RecordTag kBytes = RecordTag::ByteArray;
inline constexpr RecordTag kFloats = RecordTag::FloatArray;
inline constexpr RecordTag kDword = RecordTag::Dword;
inline constexpr RecordTag kWord = RecordTag::Word;

}  // namespace tdm::convert::layout
