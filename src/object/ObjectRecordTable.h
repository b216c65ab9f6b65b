// The class records of object entries, by class id: what writes an object
// of the class into its entry, what reads an entry into one, and where the
// class keeps the name an object was created from.
//
// The classes' own libraries fill their rows beside their factory rows
// (SetObjectFactory), so the entry writer and reader never name a class
// above the object core. A row's writer writes the class's records in their
// order, "base" and "sprite" among them; its reader reads them back in the
// same order, with the callbacks of the reader in between where the class
// needs them. A class without a writer or reader fails its entries with "no
// writer for object type" or "no reader for object type". Rows are filled
// at start-up on the main thread and only read afterwards.
#pragma once

#include <cstdint>

namespace tdm::object {

struct Base;
class ObjectStateWriter;
class ObjectStateReader;

struct ObjectRecordRow {
    // Writes the class's records of the object.
    void (*write)(const Base& object, ObjectStateWriter& writer) = nullptr;
    // Reads the class's records into the object, which has its class id and id.
    void (*read)(Base& object, ObjectStateReader& reader) = nullptr;
    // The name the object was created from (engine text, at most 31 bytes and
    // a NUL); null: the object's own name.
    const char* (*creation_name)(const Base& object) = nullptr;
    // Whether the class's factory can make an object of this creation name
    // from the installed pack; null: any name.
    bool (*makes)(const char* creation_name) = nullptr;
};

// Installs the row of a class id 1-20 (other ids are ignored); an empty row
// clears it.
void SetObjectRecordRow(std::uint8_t class_id, const ObjectRecordRow& row);
// The row of a class id; an empty row for ids outside 1-20.
ObjectRecordRow GetObjectRecordRow(std::uint8_t class_id);

}  // namespace tdm::object
