// The `gui-layouts` step: the original GUI scripts (Data/Script/GUI/*.lde,
// every byte inverted, 8-bit text of Windows-1252, or Windows-1250 for the
// Polish scripts) become the pack's layout files gui/<file>.gui and the
// layout list gui/layouts.json (kind "tdm.gui_layouts"), which names the file
// of each layout per language with "*" as the fallback.
//
// A layout file is the line "#tdm-gui 1" (ending in one line feed, no byte
// order mark before it) followed by the whole script as UTF-8: one character
// per byte of the script, line ends, comments, blank lines and NUL bytes
// passed through unchanged, nothing added at the end. The game's layout
// reader (content/gui/GuiLayouts.h) reads it back.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/PackSink.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// One layout of the game: its name, the base name of its script in the
// installation, the base name of the files written for it, and whether only
// the fallback and the Polish scripts are taken.
struct GuiLayoutSource {
    std::string_view layout;
    std::string_view script;
    std::string_view output;
    bool fallback_and_polish_only = false;
};

// The layouts in the order they are converted and listed. The reset menu
// shares the main menu's script and files.
inline constexpr std::array<GuiLayoutSource, 5> kGuiLayoutSources = {{
    {"in_game", "GUI", "in_game", false},
    {"intro", "Intro", "intro", false},
    {"main_menu", "MainMenu", "main_menu", false},
    {"reset_menu", "MainMenu", "main_menu", true},
    {"game_won", "gamewon", "game_won", false},
}};

// The languages of a layout in their order; "*" is a script without a
// language suffix.
inline constexpr std::array<std::string_view, 7> kGuiLayoutLanguages = {"*", "en", "fr", "it", "de", "es", "pl"};

// Lower-cased script base name to language to the script's installation path.
using GuiScriptIndex = std::map<std::string, std::map<std::string, std::string>, std::less<>>;

// Enters the scripts of one listing of `directory` (a resolved installation
// path), taken in listing order: a file whose name is longer than ".lde" and
// ends in it (any case) is a script; its stem's text after the first "_"
// names its language (TextTableLanguage; no language: skipped) and the text
// before it is its base name. The first script of a base name and language
// wins.
GuiScriptIndex IndexGuiScripts(std::span<const ByteSource::Entry> entries, std::string_view directory);

// Appends one UTF-16 code unit as UTF-8 (one to three bytes); a surrogate is
// encoded by itself.
void AppendUtf8Unit(std::string& out, char16_t unit);

// One unit per byte of a stored script: the byte inverted, then above 0x7F
// through Windows-1250 when `polish`, else Windows-1252; a byte the code page
// has no character for gives the code point of its own value. False with
// "GUI layout is empty" for no bytes.
[[nodiscard]] bool DecodeGuiScript(std::span<const std::uint8_t> bytes, bool polish, std::u16string& text,
                                   std::string& error);

// Converts the GUI scripts of the installation. `count` is set to 0 and
// raised for every file written (each layout file, then gui/layouts.json);
// files written before a failure stay. Messages: "no GUI scripts found in
// installation Data/Script/GUI", the reader's, "<script file name>: GUI
// layout is empty", "no GUI layout has a fallback file", the validator's,
// the sink's, or the text of a standard exception.
[[nodiscard]] bool ConvertGuiLayouts(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                                     int& count, std::string& error);

}  // namespace tdm::convert
