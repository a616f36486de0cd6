/*
 * Makes a label without a parent, to be owned through the layout it joins, and turns off QLabel's
 * own detection of rich text.
 */
#include "PlainLabel.h"

QLabel* PlainLabel(const QString& text, const char* name) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}
