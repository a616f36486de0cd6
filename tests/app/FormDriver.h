#pragma once
// Drives the window as a user does: text into the input field, a real click on the button.

#include <QString>
#include <QStringList>

#include "Unit1.h"

void ClickWith(TForm1& form, const QString& authId);

// The four output fields, in order.
QStringList OutputFields(const TForm1& form);
