// The program's entry: the engine runs the game's Main.
#include "vxl/System.hpp"

int main() { return vxl::RunEngine(&Main); }
