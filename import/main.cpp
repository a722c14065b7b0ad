/*
 * Hands the command line to run_import and returns its result as the exit status.
 */
#include "import/import.hpp"

int main(int argc, char **argv) { return ZELK::run_import(argc, argv); }
