/*
 * Runs the whole program, then passes its result through EndProcess.
 */
#include "app/GameProgram.h"
#include "app/ProcessEnd.h"

int main(int argc, char** argv) {
    return app::EndProcess(app::RunProgram(argc, argv));
}
