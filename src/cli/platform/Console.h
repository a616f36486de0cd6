#pragma once
// What userauth needs of the operating system: its arguments, its three standard streams, the
// terminal for a login, and Ctrl-C. One implementation per platform (PosixConsole.cpp,
// WindowsConsole.cpp); nothing else in the program calls the operating system.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Stream { In, Out, Err };

// The arguments after the program's name, as UTF-8 (on Windows, from the wide command line).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// True when the stream is a terminal (a console on Windows).
bool IsTerminal(Stream stream);

// Writes all of `utf8` to standard output or standard error at once, so a reader of a pipe
// sees it now. A console gets it as its own characters (UTF-16 writes on Windows), a file or a
// pipe as the UTF-8 bytes.
void Write(Stream stream, std::string_view utf8);

// Reads up to `size` bytes of standard input; 0 at its end, or when Ctrl-C came first.
size_t ReadInput(char* buffer, size_t size);

// Writes `prompt` on standard error and reads one line typed on the terminal of standard input,
// without its line ending; with `echo` false the characters typed are not shown (what was typed
// before the prompt is dropped). Nothing at the end of input or after Ctrl-C.
std::optional<std::string> ReadTerminalLine(std::string_view prompt, bool echo);

// From now on the first Ctrl-C only marks the run as interrupted (a blocked read of input
// returns); a second one ends the process as usual.
void CatchInterrupt();
bool Interrupted();
