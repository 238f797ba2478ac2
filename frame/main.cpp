// Zentrovia, the primer-design program.
#include "frame/ProgramBlock.h"

int main(int argc, char** argv)
{
    return zv::frame::RunDesignProgram(argc, argv);
}
