/*
 * Runs the cabinet command's list, verify and extract in-process on the fixture cabinets and
 * compares exit code, both streams and the written files with the manifest. Tests go through one
 * helper that captures the streams, and choose a cabinet by the name of its fixture directory.
 * Output directories are reduced to a map from path to MD5, so one comparison finds missing, extra
 * and changed files alike. The last test starts another program, unshield, as an independent
 * reader, and is skipped where that is not found on PATH.
 */
#include "convert/cabinet/CabinetCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "CabinetTestSupport.h"
#include "convert/graphics/Md5.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// The command expects its own name as the first word, so it is inserted here and callers start
// with the subcommand.
Outcome Cabinet(std::vector<std::string> words) {
    words.insert(words.begin(), "cabinet");
    std::ostringstream out;
    std::ostringstream err;
    Outcome run;
    run.code = CabinetCommand(words, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::string Header(const std::string& variant) {
    return (test::CdRootFixture() / variant / "data1.hdr").string();
}

std::string Md5OfFile(const fs::path& path) {
    const std::string bytes = tdm::test::ReadFileBytes(path);
    // The digest reads through a view into `bytes`, so the string has to stay alive until the call
    // returns.
    return Md5Hex(Md5Digest({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
}

// Regular files under `root` by their relative path, each with its MD5.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    // Iterating over a missing directory would throw. An empty map instead lets a test state
    // "nothing was written" whether or not the directory was created.
    if (!fs::exists(root)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Directories are left out, so an empty directory does not show up in a comparison.
        if (entry.is_regular_file()) {
            // Forward slashes on every platform keep the keys comparable with the manifest's
            // paths.
            files[fs::relative(entry.path(), root).generic_string()] = Md5OfFile(entry.path());
        }
    }
    return files;
}

// `left` says where the text stands, not the fill: "42" at width 5 with left false becomes three
// spaces and then 42. Text as long as the width or longer is returned whole; without the size test
// the unsigned subtraction would wrap to a huge fill.
std::string Padded(std::string text, std::size_t width, bool left) {
    const std::string fill(text.size() < width ? width - text.size() : 0, ' ');
    return left ? text + fill : fill + text;
}

TEST(CabinetCommand, ListPrintsEveryEntryWithGroupSizeAndPath) {
    const Outcome run = Cabinet({"list", Header("cd")});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string expected;
    const auto manifest = test::ReadManifest();
    // The expected text follows the manifest's order, so the order of the listing is checked as
    // well. Entries that are not stored are listed too and count in the total.
    for (const test::ManifestLine& line : manifest) {
        expected += Padded(line.group, 30, true) + " " + Padded(std::to_string(line.size), 10, false) + " " +
                    line.path + (line.stored ? "" : "  (next to the cabinet)") + "\n";
    }
    expected += std::to_string(manifest.size()) + " files\n";
    EXPECT_EQ(run.out, expected);
}

TEST(CabinetCommand, VerifyCountsEveryStoredFileAndNamesTheDamagedOne) {
    int stored = 0;
    for (const test::ManifestLine& line : test::ReadManifest()) {
        stored += line.stored ? 1 : 0;
    }
    // The damaged cabinets share this prefix, because a file that fails still counts as checked.
    const std::string checked = std::to_string(stored) + " files checked, ";
    const Outcome good = Cabinet({"verify", Header("cd")});
    EXPECT_EQ(good.code, 0);
    EXPECT_EQ(good.out, checked + "0 failed\n");
    EXPECT_EQ(good.err, "");

    struct Case {
        std::string variant;
        std::string message;
    };
    const Case cases[] = {
        {"bad-md5", "MD5 mismatch (damaged CD or cabinet)"},
        {"truncated", "stored bytes lie outside data2.cab"},
        {"split", "split or obfuscated files are not supported"},
    };
    // Verify must not stop at the damaged file: the full count together with "1 failed" shows that
    // the remaining files were still examined.
    for (const Case& c : cases) {
        const Outcome run = Cabinet({"verify", Header(c.variant)});
        EXPECT_EQ(run.code, 1) << c.variant;
        EXPECT_EQ(run.out, checked + "1 failed\n") << c.variant;
        EXPECT_EQ(run.err, "error: " + test::DamagedPath(c.variant) + ": " + c.message + "\n");
    }

    // A header that cannot be read ends the command before any summary, hence the empty output.
    const Outcome missing = Cabinet({"verify", (test::CdRootFixture() / "none" / "data1.hdr").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err.rfind("error: cannot read ", 0), 0u) << missing.err;
}

TEST(CabinetCommand, ExtractWritesTheStoredFilesOfOneGroup) {
    const tdm::test::ScratchDirectory scratch("cabinet");
    const fs::path out = scratch.path() / "out";
    const Outcome run = Cabinet({"extract", Header("cd"), "Data Files", out.string()});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.code, 0);
    std::map<std::string, std::string> expected;
    for (const test::ManifestLine& line : test::ReadManifest()) {
        if (line.group == "Data Files" && line.stored) {
            // The key is the path without its group, so extract has to write straight below the
            // output directory and add no folder for the group.
            expected[line.path] = line.md5;
        }
    }
    EXPECT_EQ(Tree(out), expected);
    EXPECT_EQ(run.out, std::to_string(expected.size()) + " files extracted\n");

    // Group names keep their case; the entry beside the cabinet is never stored.
    for (const std::string group : {"data files", "Program Executable Files"}) {
        const Outcome none = Cabinet({"extract", Header("cd"), group, (scratch.path() / "none").string()});
        EXPECT_EQ(none.code, 1);
        EXPECT_EQ(none.err, "error: no stored files in group \"" + group + "\" (see cabinet list)\n");
    }
    // The group is looked up before the output directory is made, so a mistyped name leaves
    // nothing behind.
    EXPECT_FALSE(fs::exists(scratch.path() / "none"));
}

TEST(CabinetCommand, AFailedFileLeavesNoPartialTargetAndStopsTheCommand) {
    const tdm::test::ScratchDirectory scratch("cabinet");
    const fs::path out = scratch.path() / "out";
    const Outcome run = Cabinet({"extract", Header("truncated"), "Help Files", out.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "error: " + test::DamagedPath("truncated") + ": stored bytes lie outside data2.cab\n");
    // An empty tree rules out both a half-written target and any other file of the group.
    EXPECT_EQ(Tree(out), (std::map<std::string, std::string>{})) << "the file after the failure is not written";

    // A target that cannot be opened (a directory stands there) is reported
    // and left alone; the files written before it stay.
    const fs::path blocked = scratch.path() / "blocked";
    // This makes manual.txt itself a directory, so opening it for writing fails.
    fs::create_directories(blocked / "Help" / "manual.txt");
    const Outcome stopped = Cabinet({"extract", Header("cd"), "Help Files", blocked.string()});
    EXPECT_EQ(stopped.code, 1);
    EXPECT_EQ(stopped.err, "error: cannot write " + (blocked / "Help" / "manual.txt").string() + "\n");
    EXPECT_TRUE(fs::is_directory(blocked / "Help" / "manual.txt"));
    EXPECT_TRUE(fs::exists(blocked / "Help" / "readme.txt"));
}

TEST(CabinetCommand, ExtractNeverWritesOutsideTheOutputDirectory) {
    const tdm::test::ScratchDirectory scratch("cabinet");
    // The output lies two levels down so that "../outside.txt" would land in "nested", still
    // within the scratch directory, where the check of the whole scratch tree would find it.
    const fs::path out = scratch.path() / "nested" / "out";
    const Outcome unsafe = Cabinet({"extract", Header("unsafe"), "Unsafe", out.string()});
    EXPECT_EQ(unsafe.code, 1);
    EXPECT_EQ(unsafe.err, "error: unsafe path in the cabinet: ../outside.txt\n");
    EXPECT_EQ(Tree(scratch.path()), (std::map<std::string, std::string>{}));

    // A directory of the output that is a link to elsewhere is not followed.
    const fs::path elsewhere = scratch.path() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(out);
    // The entry inside/ok.txt would pass through this link and end up in `elsewhere`, although its
    // path has no "..". Checking the text of the path alone would miss it.
    fs::create_directory_symlink(elsewhere, out / "inside");
    const Outcome linked = Cabinet({"extract", Header("unsafe"), "Safe", out.string()});
    EXPECT_EQ(linked.code, 1);
    EXPECT_EQ(linked.err, "error: unsafe path in the cabinet: inside/ok.txt\n");
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // This removes the link and not the directory behind it. The same command then succeeds, which
    // shows that the link was the reason for the refusal.
    fs::remove(out / "inside");
    const Outcome safe = Cabinet({"extract", Header("unsafe"), "Safe", out.string()});
    EXPECT_EQ(safe.code, 0) << safe.err;
    EXPECT_EQ(tdm::test::ReadFileBytes(out / "inside" / "ok.txt"), "inside\n");
}

// The reference reader of the format, where the system has it.
std::optional<fs::path> FindUnshield() {
    const char* path = std::getenv("PATH");
    // getenv returns null for an unset variable, and a string must not be built from null.
    std::stringstream directories(path != nullptr ? path : "");
    for (std::string directory; std::getline(directories, directory, ':');) {
        const fs::path candidate = fs::path(directory) / "unshield";
        // An empty PATH element would turn the candidate into a relative path, looked up in the
        // current directory. The first match wins, as in a shell.
        if (!directory.empty() && fs::exists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Callers quote the paths inside `arguments` themselves. Error output is merged into the result
// and the exit status is not reported, so a failed run shows only through what the caller
// compares: no output gives an empty listing, which differs from the manifest.
std::string RunUnshield(const fs::path& unshield, const std::string& arguments) {
    std::FILE* pipe = popen(("'" + unshield.string() + "' " + arguments + " 2>&1").c_str(), "r");
    std::string output;
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) != 0;) {
        // The buffer is not NUL-terminated, so the count from fread decides how much is appended.
        output.append(buffer, got);
    }
    pclose(pipe);
    return output;
}

TEST(CabinetCommand, AgreesWithUnshieldOnFilesAndBytes) {
    const auto unshield = FindUnshield();
    if (!unshield) {
        GTEST_SKIP() << "unshield is not installed (scripts/setup.sh installs it)";
    }
    // unshield lists "<size>  <group>\<path with backslashes>" for each stored file.
    std::map<std::string, std::uint64_t> listed;
    std::istringstream lines(RunUnshield(*unshield, "l '" + Header("cd") + "'"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::uint64_t size = 0;
        std::string name;
        // A line counts only if it starts with a number and its name has a backslash, which drops
        // headings and a closing total. For example, "12  Data Files\a\b.bin" is kept as "Data
        // Files/a/b.bin" with size 12; the spaces within the name survive because getline reads
        // the rest of the line.
        if (fields >> size && std::getline(fields >> std::ws, name) && name.find('\\') != std::string::npos) {
            for (char& c : name) {
                c = c == '\\' ? '/' : c;
            }
            listed[name] = size;
        }
    }
    std::map<std::string, std::uint64_t> ours;
    std::set<std::string> groups;
    for (const test::ManifestLine& line : test::ReadManifest()) {
        if (line.stored) {
            ours[line.group + "/" + line.path] = line.size;
            groups.insert(line.group);
        }
    }
    EXPECT_EQ(listed, ours);

    const tdm::test::ScratchDirectory scratch("cabinet");
    RunUnshield(*unshield, "-d '" + (scratch.path() / "unshield").string() + "' x '" + Header("cd") + "'");
    for (const std::string& group : groups) {
        // Extract leaves the group out of its paths, so each group gets its own directory;
        // otherwise files of two groups could mix.
        const fs::path mine = scratch.path() / "ours" / group;
        const Outcome run = Cabinet({"extract", Header("cd"), group, mine.string()});
        ASSERT_EQ(run.code, 0) << run.err;
        std::string folder = group;
        for (char& c : folder) {
            // unshield names a group's folder with underscores, so "Data Files" is found under
            // "Data_Files".
            c = c == ' ' ? '_' : c;
        }
        const auto theirs = Tree(scratch.path() / "unshield" / folder);
        // Tree gives an empty map for a missing folder, so this check tells a wrong folder name
        // from a difference in bytes.
        EXPECT_FALSE(theirs.empty()) << group;
        EXPECT_EQ(Tree(mine), theirs) << group;
    }
}

}  // namespace
}  // namespace tdm::convert
