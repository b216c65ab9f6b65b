#pragma once

// Reading the case files that the tests' Python transcriptions write: one case
// a line, a name and then whitespace-separated values, integers as signed
// decimals and floats and doubles as hexadecimal bit patterns (0x...).

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tdm::test {

struct CaseLine {
    std::string name;
    std::vector<std::string> values;
    std::string text;  // the whole line, for failure messages

    std::int64_t Int(std::size_t i) const { return std::stoll(values.at(i), nullptr, 0); }
    std::uint64_t Bits(std::size_t i) const { return std::stoull(values.at(i), nullptr, 0); }
    float Float(std::size_t i) const { return std::bit_cast<float>(static_cast<std::uint32_t>(Bits(i))); }
    double Double(std::size_t i) const { return std::bit_cast<double>(Bits(i)); }
};

// Every line of the file; empty when it cannot be read.
inline std::vector<CaseLine> ReadCaseLines(const std::string& path) {
    std::vector<CaseLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty()) {
            continue;
        }
        CaseLine line;
        line.text = text;
        std::istringstream words(text);
        words >> line.name;
        std::string value;
        while (words >> value) {
            line.values.push_back(value);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A binary case file read front to back as little-endian values. Reading past
// the end yields zeros and sets failed().
class CaseBytes {
public:
    explicit CaseBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool empty() const { return bytes_.empty(); }
    bool failed() const { return failed_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

    template <typename T>
    T Next() {
        T value{};
        if (at_ + sizeof(T) > bytes_.size()) {
            failed_ = true;
            return value;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    template <typename T>
    std::vector<T> Many(std::size_t n) {
        std::vector<T> values(n);
        for (T& v : values) {
            v = Next<T>();
        }
        return values;
    }

private:
    std::vector<char> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace tdm::test
