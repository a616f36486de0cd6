#pragma once
// What the window's start needs of the operating system, one file per system.

#include <string>
#include <vector>

class QWidget;

// The program's arguments, without its name, in UTF-8.
std::vector<std::string> CommandArguments(int argc, char* argv[]);

// Makes what the program writes to its standard output and error reach the console it was
// started from, where a window program is given none.
void ReachParentConsole();

// Draws the window's stored font with a face that scales on this system: on Windows the bitmap
// "MS Sans Serif", which has a few sizes only and outgrows the labels above 96 DPI, becomes its
// TrueType twin "Microsoft Sans Serif" (the same metrics at 96 DPI).
void UseScalableFont(QWidget& window);
