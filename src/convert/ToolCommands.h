// The entry points of the importer's tool commands. All follow
// ToolCommandHandler (ToolCommand.h).
#pragma once

#include "convert/ToolCommand.h"

namespace tdm::convert {

// identify <installation directory or CD root>: prints the executable's
// build, the data revision and one "sha256 <hash> <path>" line per identified
// file.
int IdentifyCommand(CommandWords words, std::ostream& out, std::ostream& err);

// gui-tables <Lidoria.exe> [output directory]: lists the object-browser
// tables and the executable's credits, or writes their two documents under
// <output directory>/gui.
int GuiTablesCommand(CommandWords words, std::ostream& out, std::ostream& err);

// footprints <installation directory>: lists the footprint grids of the
// installation's Lidoria.exe, found for the keys of its building list, one
// "<key> <address> <width>x<height>" line each, then "<n> footprints".
int FootprintsCommand(CommandWords words, std::ostream& out, std::ostream& err);

// pack <installation directory> <pack directory> [--language <lang>]
// [--schemas <dir>]: identifies the installation and writes pack.json for the
// files already in the pack directory (which must exist).
int PackCommand(CommandWords words, std::ostream& out, std::ostream& err);

// save-info <old save> [--objects]: prints the save's header and the number
// of its records of each type, or with --objects its sections, objects and
// consistency checks. "error: <path>: <message>" when it cannot be read.
int SaveInfoCommand(CommandWords words, std::ostream& out, std::ostream& err);

// save <old save> <pack directory> <output file> [--schemas <dir>]: converts
// one old save into a validated save document at <output file> and prints
// "<output file> written"; "error: <message>" and nothing written otherwise.
// Any other shape of the line prints the usage (2).
int SaveCommand(CommandWords words, std::ostream& out, std::ostream& err);

}  // namespace tdm::convert
