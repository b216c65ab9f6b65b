#include "convert/cabinet/Cabinet.h"

#include <limits>
#include <set>
#include <string>
#include <utility>

#include "convert/source/ByteSource.h"
#include "convert/source/DirectorySource.h"
#include "foundation/AsciiCase.h"
#include "foundation/TextConversion.h"

namespace tdm::convert {

namespace {

constexpr std::uint32_t kSignature = 0x28635349;  // "ISc(" read little-endian
constexpr std::uint32_t kVersion = 0x0100600C;    // the one version of the original CDs
constexpr std::uint64_t kDescriptorOffsetField = 12;
constexpr std::uint32_t kMinimumDescriptorOffset = 20;  // the descriptor never overlaps the common header

// Fields of the cabinet descriptor, relative to its start.
constexpr std::uint64_t kFileTableOffsetField = 12;
constexpr std::uint64_t kDirectoryCountField = 28;
constexpr std::uint64_t kFileCountField = 40;
constexpr std::uint64_t kFileEntryOffsetField = 44;
constexpr std::uint64_t kGroupSlotsField = 62;
constexpr std::uint64_t kGroupSlotCount = 71;

// Fields of a file group list entry and of a file group descriptor.
constexpr std::uint64_t kGroupListDescriptorField = 4;
constexpr std::uint64_t kGroupListNextField = 8;
constexpr std::uint64_t kGroupFirstFileField = 22;
constexpr std::uint64_t kGroupLastFileField = 26;

// A file entry and its fields.
constexpr std::uint64_t kFileEntrySize = 87;
constexpr std::uint64_t kEntryFlags = 0;
constexpr std::uint64_t kEntryExpandedSize = 2;
constexpr std::uint64_t kEntryCompressedSize = 10;
constexpr std::uint64_t kEntryDataOffset = 18;
constexpr std::uint64_t kEntryMd5 = 26;
constexpr std::uint64_t kEntryNameOffset = 58;
constexpr std::uint64_t kEntryDirectoryIndex = 62;
constexpr std::uint64_t kEntryVolume = 85;

// Names in the header are Windows paths, which cannot exceed MAX_PATH. Longer
// strings only come from damage; refusing them keeps the memory of the parsed
// names proportional to the header's size even when many entries point at one
// long run of bytes.
constexpr std::size_t kMaximumNameLength = 260;

// Bounds-checked little-endian reads of the header's bytes. Offsets are 64-bit
// so that sums of 32-bit fields cannot wrap.
class HeaderBytes {
public:
    explicit HeaderBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t Size() const { return bytes_.size(); }

    // True when the `width` bytes at `offset` lie wholly inside the file.
    bool Holds(std::uint64_t offset, std::uint64_t width) const {
        return offset <= bytes_.size() && bytes_.size() - offset >= width;
    }

    // A little-endian integer of 1 to 8 bytes.
    std::optional<std::uint64_t> Unsigned(std::uint64_t offset, std::uint64_t width) const {
        if (!Holds(offset, width)) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < width; ++i) {
            value |= static_cast<std::uint64_t>(bytes_[offset + i]) << (8 * i);
        }
        return value;
    }

    std::optional<std::uint32_t> U32(std::uint64_t offset) const {
        const auto value = Unsigned(offset, 4);
        return value ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*value)) : std::nullopt;
    }

    // The NUL-terminated Windows-1252 string at `offset`, as UTF-8; none when
    // the offset is outside the file, no NUL follows, or it is too long.
    std::optional<std::string> Text(std::uint64_t offset) const {
        if (offset >= bytes_.size()) {
            return std::nullopt;
        }
        std::u16string wide;
        for (std::uint64_t i = offset; i < bytes_.size(); ++i) {
            if (bytes_[i] == 0) {
                return foundation::WideToUtf8(wide);
            }
            if (wide.size() == kMaximumNameLength) {
                return std::nullopt;
            }
            wide.push_back(static_cast<char16_t>(
                foundation::CodePageToUnicode(foundation::CodePage::Windows1252, bytes_[i])));
        }
        return std::nullopt;
    }

    std::span<const std::uint8_t> Bytes(std::uint64_t offset, std::uint64_t width) const {
        return bytes_.subspan(offset, width);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

struct Descriptor {
    std::uint64_t offset = 0;      // D, from the start of the file
    std::uint64_t file_table = 0;  // D + T
    std::uint32_t directory_count = 0;
    std::uint32_t file_count = 0;
    std::uint64_t file_entries = 0;  // D + T + E
};

bool ReadDescriptor(const HeaderBytes& header, Descriptor& descriptor, std::string& error) {
    const auto d = header.U32(kDescriptorOffsetField);
    if (!d || *d < kMinimumDescriptorOffset) {
        error = "truncated cab descriptor";
        return false;
    }
    const auto t = header.U32(*d + kFileTableOffsetField);
    const auto directories = header.U32(*d + kDirectoryCountField);
    const auto files = header.U32(*d + kFileCountField);
    const auto e = header.U32(*d + kFileEntryOffsetField);
    if (!t || !directories || !files || !e) {
        error = "truncated cab descriptor";
        return false;
    }
    descriptor.offset = *d;
    descriptor.file_table = std::uint64_t{*d} + *t;
    descriptor.directory_count = *directories;
    descriptor.file_count = *files;
    descriptor.file_entries = descriptor.file_table + *e;
    return true;
}

bool ReadDirectories(const HeaderBytes& header, const Descriptor& descriptor, std::vector<std::string>& names,
                     std::string& error) {
    for (std::uint32_t i = 0; i < descriptor.directory_count; ++i) {
        const auto name_offset = header.U32(descriptor.file_table + 4 * std::uint64_t{i});
        std::optional<std::string> name;
        if (name_offset) {
            name = header.Text(descriptor.file_table + *name_offset);
        }
        if (!name) {
            error = "bad directory name " + std::to_string(i);
            return false;
        }
        for (char& c : *name) {
            if (c == '\\') {
                c = '/';
            }
        }
        names.push_back(std::move(*name));
    }
    return true;
}

// Walks the 71 group lists and gives each listed file its group's name.
bool ReadGroups(const HeaderBytes& header, const Descriptor& descriptor, std::vector<std::string>& groups,
                std::string& error) {
    groups.assign(descriptor.file_count, std::string());
    std::set<std::uint64_t> owned;  // indexes a group with a name has taken
    const std::uint64_t d = descriptor.offset;
    for (std::uint64_t slot = 0; slot < kGroupSlotCount; ++slot) {
        const auto first_entry = header.U32(d + kGroupSlotsField + 4 * slot);
        if (!first_entry) {
            error = "truncated file group table";
            return false;
        }
        std::uint64_t walked = 0;
        for (std::uint32_t entry = *first_entry; entry != 0;) {
            // A cyclic list is caught here at the latest.
            if (walked > descriptor.file_count) {
                error = "bad file group list";
                return false;
            }
            const auto group = header.U32(d + entry + kGroupListDescriptorField);
            const auto next = header.U32(d + entry + kGroupListNextField);
            if (!group || !next) {
                error = "bad file group list";
                return false;
            }
            const auto name_offset = header.U32(d + *group);
            const auto first = header.U32(d + *group + kGroupFirstFileField);
            const auto last = header.U32(d + *group + kGroupLastFileField);
            std::optional<std::string> name;
            if (name_offset) {
                name = header.Text(d + *name_offset);
            }
            if (!name || !first || !last || *first > *last || *last >= descriptor.file_count) {
                error = "bad file group descriptor";
                return false;
            }
            // The first index of the range that a named group already owns
            // is the one the walk would stop at. Looking it up in the set of
            // owned indexes keeps a crafted header whose lists repeat unnamed
            // groups over every file from costing the square of the file count.
            const auto owner = owned.lower_bound(*first);
            if (owner != owned.end() && *owner <= *last) {
                error = "file " + std::to_string(*owner) + " is in two groups";
                return false;
            }
            if (!name->empty()) {
                for (std::uint64_t index = *first; index <= *last; ++index) {
                    groups[index] = *name;
                    owned.insert(owned.end(), index);
                }
            }
            ++walked;
            entry = *next;
        }
    }
    return true;
}

bool ReadFiles(const HeaderBytes& header, const Descriptor& descriptor, const std::vector<std::string>& directories,
               std::vector<std::string>& groups, std::vector<CabinetFile>& files, std::string& error) {
    for (std::uint32_t i = 0; i < descriptor.file_count; ++i) {
        const std::uint64_t entry = descriptor.file_entries + kFileEntrySize * i;
        if (!header.Holds(entry, kFileEntrySize)) {
            error = "truncated file table";
            return false;
        }
        CabinetFile file;
        file.flags = static_cast<std::uint16_t>(*header.Unsigned(entry + kEntryFlags, 2));
        if ((file.flags & kCabinetFileUnused) != 0) {
            continue;
        }
        file.index = i;
        file.expanded_size = *header.Unsigned(entry + kEntryExpandedSize, 8);
        file.compressed_size = *header.Unsigned(entry + kEntryCompressedSize, 8);
        file.data_offset = *header.Unsigned(entry + kEntryDataOffset, 8);
        const auto md5 = header.Bytes(entry + kEntryMd5, file.md5.size());
        std::copy(md5.begin(), md5.end(), file.md5.begin());
        file.volume = static_cast<std::uint16_t>(*header.Unsigned(entry + kEntryVolume, 2));
        const std::uint64_t name_offset = *header.Unsigned(entry + kEntryNameOffset, 4);
        const std::uint64_t directory = *header.Unsigned(entry + kEntryDirectoryIndex, 2);
        const auto name = header.Text(descriptor.file_table + name_offset);
        if (!name || directory >= descriptor.directory_count) {
            error = "bad name of file " + std::to_string(i);
            return false;
        }
        const std::string& directory_name = directories[directory];
        file.path = directory_name.empty() ? *name : directory_name + "/" + *name;
        file.group = std::move(groups[i]);
        files.push_back(std::move(file));
    }
    return true;
}

bool ParseHeader(std::span<const std::uint8_t> bytes, std::vector<CabinetFile>& files, std::string& error) {
    const HeaderBytes header(bytes);
    if (header.U32(0) != kSignature) {
        error = "not an InstallShield cabinet header";
        return false;
    }
    if (header.U32(4) != kVersion) {
        error = "unsupported InstallShield version (only that of the Lidoria CDs is read)";
        return false;
    }
    Descriptor descriptor;
    if (!ReadDescriptor(header, descriptor, error)) {
        return false;
    }
    // Checked before any table is read, so that no list is sized by a count
    // the file cannot hold.
    if (descriptor.file_count > header.Size() / kFileEntrySize) {
        error = "truncated file table";
        return false;
    }
    std::vector<std::string> directories;
    std::vector<std::string> groups;
    return ReadDirectories(header, descriptor, directories, error) &&
           ReadGroups(header, descriptor, groups, error) &&
           ReadFiles(header, descriptor, directories, groups, files, error);
}

}  // namespace

bool IsStoredInCabinet(const CabinetFile& file) {
    return (file.flags & kCabinetFileCompressed) != 0 || file.data_offset != 0;
}

Cabinet::Cabinet(const ByteSource& source, std::string directory, std::vector<CabinetFile> files)
    : source_(&source), directory_(std::move(directory)), files_(std::move(files)) {}

Cabinet::~Cabinet() = default;

const CabinetFile* Cabinet::Find(std::string_view path, std::string& error) const {
    const CabinetFile* found = nullptr;
    for (const CabinetFile& file : files_) {
        if (!foundation::EqualsIgnoringAsciiCase(file.path, path)) {
            continue;
        }
        if (found != nullptr) {
            error = std::string(path) + " is in more than one file group (" + found->group + ", " + file.group + ")";
            return nullptr;
        }
        found = &file;
    }
    if (found == nullptr) {
        error = std::string(path) + " is not in the cabinet";
    }
    return found;
}

std::optional<Cabinet> OpenCabinet(const ByteSource& source, std::string_view header_path, std::string& error) {
    error.clear();
    // The signature is checked before the rest is read, so that a large file
    // of another kind costs four bytes, and the size before it is read whole.
    const std::optional<std::uint64_t> size =
        CheckSourceFile(source, header_path, std::numeric_limits<std::uint64_t>::max(), error);
    if (!size) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 4> signature{};
    if (*size >= signature.size() && !source.Read(header_path, 0, signature)) {
        error = "cannot read " + source.NativePath(header_path);
        return std::nullopt;
    }
    if (*size < signature.size() || HeaderBytes(signature).U32(0) != kSignature) {
        error = source.NativePath(header_path) + ": not an InstallShield cabinet header";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (!source.ReadFile(header_path, kWholeFileLimit, bytes, error)) {
        return std::nullopt;
    }
    std::vector<CabinetFile> files;
    std::string message;
    if (!ParseHeader(bytes, files, message)) {
        error = source.NativePath(header_path) + ": " + message;
        return std::nullopt;
    }
    const std::size_t slash = header_path.rfind('/');
    std::string directory = slash == std::string_view::npos ? std::string() : std::string(header_path.substr(0, slash));
    return Cabinet(source, std::move(directory), std::move(files));
}

std::optional<Cabinet> OpenCabinetFile(const std::filesystem::path& header, std::string& error) {
    const std::filesystem::path parent = header.parent_path();
    std::shared_ptr<const ByteSource> source = OpenDirectorySource(parent.empty() ? std::filesystem::path(".") : parent);
    const std::u8string name = header.filename().u8string();
    std::optional<Cabinet> cabinet =
        OpenCabinet(*source, std::string_view(reinterpret_cast<const char*>(name.data()), name.size()), error);
    if (cabinet) {
        cabinet->owner_ = std::move(source);
    }
    return cabinet;
}

}  // namespace tdm::convert
