#pragma once
// The program's own texts and Qt's standard ones (OK, Cancel) in the user's language.

#include <QLocale>

// Installs the translations for `locale` that exist: the program's, built into it, and Qt's own
// from the system's Qt translations. Texts with none stay as written. Call once the application
// exists; the translators live as long as it does.
void InstallTranslations(const QLocale& locale);
