/*
 * Installs Qt's texts first and the program's after them, because Qt searches the translator
 * installed last first. The application must already exist, since it becomes the parent that
 * deletes the translators.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

bool Install(const QLocale& locale, const QString& name, const QString& directory) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(locale, name, QStringLiteral("_"), directory))
    return QCoreApplication::installTranslator(translator);
  delete translator;
  return false;
}

}  // namespace

void InstallTranslations(const QLocale& locale) {
  // Qt's own texts: the installed Qt's, or those a static program carries.
  if (!Install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    Install(locale, QStringLiteral("qtbase"), QStringLiteral(":/i18n"));
  // The result is not needed: without a matching catalogue the texts appear as written in the
  // source.
  Install(locale, QStringLiteral("Project1"), QStringLiteral(":/i18n"));
}
