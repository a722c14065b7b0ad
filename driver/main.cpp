/*
 * Guards the standard descriptors before the run opens its files.
 */
#include "driver/console.hpp"
#include "driver/driver.hpp"

int main(int argc, char **argv)
{
   ZELK::guard_standard_streams();
   return ZELK::run_zkc(argc, argv);
}
