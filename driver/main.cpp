#include "driver/driver.hpp"

int main(int argc, char **argv) { return ZELK::run_zkc(argc, argv); }
