#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace oravela {

// Labels show their text as it is: a value from the service holding "<img src=…>" or "<table width=…>"
// must neither load a file nor stretch the window. The program's style calls this for every widget it
// polishes; a label that has not asked for its own markup through showOwnMarkup becomes plain text.
// Qt's tooltip label is one of them: a tooltip's text is drawn as written, so tips are given plain text,
// never escaped markup.
void keepLabelPlain(QWidget* widget);

// Shows the program's own markup in `label`; any outside value inside `html` must already be escaped
// (QString::toHtmlEscaped).
void showOwnMarkup(QLabel* label, const QString& html);

// Whether `label` draws its text as markup now.
bool rendersMarkup(const QLabel* label);
// Whether `label` was given the program's own markup through showOwnMarkup.
bool showsOwnMarkup(const QLabel* label);

} // namespace oravela
