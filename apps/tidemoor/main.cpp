// Tidemoor, the game program: the standalone host's entry.
#include "tidemoor/HostMain.h"

int main(int argc, char** argv) { return tdm::program::HostMain(argc, argv); }
