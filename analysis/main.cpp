// The analysis program.
#include "analysis/ProgramBlock.h"

int main(int argc, char** argv)
{
    return zv::analysis::RunAnalysisProgram(argc, argv);
}
