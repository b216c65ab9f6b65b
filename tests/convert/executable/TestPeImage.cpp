#include "convert/executable/TestPeImage.h"

#include <algorithm>

namespace tdm::test {

void PutU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::vector<std::uint8_t> BuildPeImage(std::uint32_t image_base, const std::vector<TestSection>& sections) {
    const std::size_t headers = kSectionTableOffset + 40 * sections.size();
    std::vector<std::uint8_t> bytes(headers);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    PutU32(bytes, 0x3C, kPeHeaderOffset);
    PutU32(bytes, kPeHeaderOffset, 0x4550);
    PutU16(bytes, kPeHeaderOffset + 4, 0x014C);
    PutU16(bytes, kPeHeaderOffset + 6, static_cast<std::uint16_t>(sections.size()));
    PutU16(bytes, kPeHeaderOffset + 20, 0xE0);
    PutU16(bytes, kPeHeaderOffset + 24, 0x010B);
    PutU32(bytes, kPeHeaderOffset + 52, image_base);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const TestSection& section = sections[i];
        const std::size_t entry = kSectionTableOffset + 40 * i;
        std::copy_n(section.name.begin(), std::min<std::size_t>(section.name.size(), 8), bytes.begin() + entry);
        const auto stored = static_cast<std::uint32_t>(section.data.size());
        PutU32(bytes, entry + 8, section.virtual_size != 0 ? section.virtual_size : stored);
        PutU32(bytes, entry + 12, section.virtual_address);
        PutU32(bytes, entry + 16, stored);
        PutU32(bytes, entry + 20, static_cast<std::uint32_t>(bytes.size()));
        bytes.insert(bytes.end(), section.data.begin(), section.data.end());
    }
    return bytes;
}

std::uint32_t TableImageBuilder::Name(const std::string& name) {
    const auto address = static_cast<std::uint32_t>(kNameBase + names_.size());
    names_.insert(names_.end(), name.begin(), name.end());
    names_.push_back(0);
    return address;
}

void TableImageBuilder::Record(std::uint32_t number, const std::string& name) {
    RawRecord(number, name.empty() ? 0 : Name(name));
}

void TableImageBuilder::RawRecord(std::uint32_t number, std::uint32_t name_address) {
    const std::size_t at = records_.size();
    records_.resize(at + 8);
    PutU32(records_, at, number);
    PutU32(records_, at + 4, name_address);
}

void TableImageBuilder::Zeros(std::size_t count) {
    records_.resize(records_.size() + count);
}

void TableImageBuilder::Table(const std::string& prefix, std::uint32_t count) {
    for (std::uint32_t number = 0; number < count; ++number) {
        Record(number, prefix + std::to_string(number));
    }
}

std::vector<std::uint8_t> TableImageBuilder::Build() const {
    return BuildPeImage(kImageBase, {{".rdata", kNameBase - kImageBase, 0, names_},
                                     {".data", kRecordBase - kImageBase, 0, records_}});
}

std::vector<std::uint8_t> TableImageBuilder::BuildWithCopiesOfData(std::size_t copies, std::uint32_t stride) const {
    std::vector<TestSection> sections = {{".rdata", kNameBase - kImageBase, 0, names_},
                                         {".data", kRecordBase - kImageBase, 0, records_}};
    for (std::size_t i = 2; i < copies; ++i) {
        sections.push_back({".copy", 0, 0, {}});
    }
    std::vector<std::uint8_t> bytes = BuildPeImage(kImageBase, sections);
    const std::size_t data_entry = kSectionTableOffset + 40;
    for (std::size_t i = 2; i < copies; ++i) {
        const std::size_t entry = kSectionTableOffset + 40 * i;
        std::copy_n(bytes.begin() + data_entry + 8, 16, bytes.begin() + entry + 8);  // sizes, address, offset
        PutU32(bytes, entry + 12, static_cast<std::uint32_t>(kRecordBase - kImageBase + stride * (i - 1)));
    }
    return bytes;
}

}  // namespace tdm::test
