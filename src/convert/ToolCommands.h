// The entry points of the importer's tool commands that exist so far, and the
// stand-in of every command whose conversion is not available yet. All follow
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

// Stand-ins for the commands that are recognised but not built yet. Each
// first checks its command line as the finished command will (a malformed one
// prints the usage and gives 2), then prints "error: <command> is not
// available yet" and gives 1. Nothing is read or written.
//
// save: three words after the command, or five with "--schemas" fourth.
int UnavailableSaveCommand(CommandWords words, std::ostream& out, std::ostream& err);

}  // namespace tdm::convert
