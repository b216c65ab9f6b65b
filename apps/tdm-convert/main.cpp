// tdm-convert: converts a user's copy of the original game into a data pack.
// One command per run; see the usage text (CommandLine.cpp).
#include "convert/CommandTable.h"

int main(int argc, char** argv) {
    return tdm::convert::RunImporter(argc, argv);
}
