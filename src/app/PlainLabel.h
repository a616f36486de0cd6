#pragma once

#include <QLabel>

// A wrapped line of plain text named `name`: what a server or the user sent is never read as
// markup.
QLabel* PlainLabel(const QString& text, const char* name);
