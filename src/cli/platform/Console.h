#pragma once
// What userauth needs of the operating system: its arguments, its three standard streams, the
// terminal for a login, and Ctrl-C. One implementation per platform (PosixConsole.cpp,
// WindowsConsole.cpp); nothing else in the program calls the operating system.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class Stream { In, Out, Err };

// Standard input that cannot be read, or standard output that cannot be written: what() is
// "cannot read standard input: " or "cannot write to standard output: " and the system's reason.
class StreamError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The standard streams that were closed when the program started.
struct ClosedStreams {
  bool in = false, out = false, err = false;
};

// Call first: finds the standard streams that are closed and, on POSIX, opens each on the null
// device, so that no file or socket opened later takes its descriptor (and gets the records).
ClosedStreams OccupyClosedStreams();

// The arguments after the program's name, as UTF-8 (on Windows, from the wide command line).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// True when the stream is a terminal (a console on Windows).
bool IsTerminal(Stream stream);

// The keys that end input typed on the terminal: "Ctrl-D" ("Ctrl-Z, then Enter" on Windows).
std::string_view EndOfInputKeys();

// Writes all of `utf8` to standard output or standard error at once, so a reader of a pipe
// sees it now. A console gets it as its own characters (UTF-16 writes on Windows), a file or a
// pipe as the UTF-8 bytes. Raises StreamError when standard output cannot take it (a full disk,
// a reader that has gone, a closed descriptor); what standard error cannot take is let go, as
// there is nowhere left to say so.
void Write(Stream stream, std::string_view utf8);

// Reads up to `size` bytes of standard input; 0 at its end, or when Ctrl-C came first. Raises
// StreamError when it cannot be read.
size_t ReadInput(char* buffer, size_t size);

// The bytes left to read on standard input when it is a regular file; none for a pipe or a
// terminal.
std::optional<std::uint64_t> InputFileSize();

// Writes `prompt` on standard error and reads one line typed on the terminal of standard input,
// without its line ending; with `echo` false the characters typed are not shown (what was typed
// before the prompt is dropped). Nothing at the end of input or after Ctrl-C.
std::optional<std::string> ReadTerminalLine(std::string_view prompt, bool echo);

// From now on the first Ctrl-C only marks the run as interrupted (a blocked read of input
// returns); a second one ends the process as usual.
void CatchInterrupt();
bool Interrupted();
