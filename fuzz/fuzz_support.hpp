#pragma once
// What every fuzz target needs: a scratch folder of its own process and silent
// console streams. Each input is a run of its own: run_zkc makes a fresh run
// (settings, diagnostics) and reads its command line afresh.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zkcfuzz {

/// The process's own scratch folder (made on first use, removed at exit), with a
/// trailing '/'.
const std::string &scratch_dir();

/// Writes the bytes to a file of the scratch folder and returns its path.
std::string write_scratch_file(const std::string &name, const std::uint8_t *data, std::size_t size);

/// Removes every file of the scratch folder but those named in keep.
void clear_scratch_dir(const std::string &keep = std::string());

/// Sends the standard output and error streams of the program to nowhere, unless
/// ZKC_FUZZ_VERBOSE is set (to see what a reproduced input makes zkc say). The
/// sanitizers and libFuzzer write to the error file descriptor directly.
void silence_console();

/// Files written by an input are capped, so that a run that expands without end
/// fails to write instead of filling the disk.
void cap_file_size();

/// Runs the program's entry point (run_zkc, run_import) on the arguments, the
/// program's name first, as its main would; returns its status.
int run_program(int (*program)(int argc, char **argv), std::vector<std::string> args);

/// What every target does once at start: silent console streams, capped files.
void prepare_process();

} // namespace zkcfuzz
