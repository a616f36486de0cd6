/*
 * Tests the two prompt streams; standard output may be redirected.
 */
#include "TerminalQuestions.h"

#include "platform/Console.h"

bool CanAskOnTerminal() { return IsTerminal(Stream::In) && IsTerminal(Stream::Err); }
