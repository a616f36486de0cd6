#pragma once

#include <QString>

// The program's title from its executable's path: the file name cut at its first ".", its
// first character kept and the rest lower-cased ("PROJECT1.EXE" gives "Project1").
QString ProgramTitle(const QString& executablePath);
