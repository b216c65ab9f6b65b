/*
 * Reads the line-based logs beside the blobs and lists their names. The first letter of a line
 * gives its kind; an R line belongs to the latest G line, so the order of lines matters.
 */
#include "save/oldsave/BlobLogs.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tdm::convert::testing {

BlobLog ReadBlobLog(const std::filesystem::path& path) {
    BlobLog log;
    std::ifstream in(path);
    std::string line;
    LoggedGroup* group = nullptr;
    while (std::getline(in, line)) {
        std::istringstream fields(line.substr(2));
        const char kind = line[0];
        if (kind == 'K') {
            log.kind = line.substr(2);
        } else if (kind == 'E') {
            log.error = line.substr(2);
        } else if (kind == 'G') {
            LoggedGroup g;
            fields >> g.what >> g.offset >> g.class_id >> g.base_index;
            // Drops the single separator after the numbers, so that getline takes the rest of the
            // line, spaces included, as the name.
            fields.get();
            std::getline(fields, g.name);
            auto& list = g.what == "object" ? log.objects : log.sections;
            list.push_back(std::move(g));
            // The pointer stays valid while records are added, since a list grows only at a G
            // line, which sets it anew.
            group = &list.back();
        } else if (kind == 'R' && group != nullptr) {
            LoggedRecord r;
            fields >> r.offset >> r.tag >> r.count >> r.payload;
            fields.get();
            std::getline(fields, r.label);
            group->records.push_back(std::move(r));
        }
    }
    return log;
}

std::vector<std::string> BlobNames(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().extension() == ".log") {
            names.push_back(entry.path().stem().string());
        }
    }
    // directory_iterator gives no fixed order, so sorting keeps the result the same between runs.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tdm::convert::testing
