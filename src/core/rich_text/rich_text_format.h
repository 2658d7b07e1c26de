#pragma once

#include "core/rich_text/delta.h"
#include "core/rich_text/rich_text_controller.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

namespace oravela {

// The yellow the highlighter writes; only this exact spelling counts as its own mark.
inline constexpr QStringView kHighlighterColor = u"#ffff00";

// Line formats sit on the line break that ends a line; every other attribute formats text.
bool isLineAttribute(QStringView key);

// The attributes the selection shares: the inline ones of every character it covers (of the character
// before the cursor when it is collapsed) and the line ones of every line it touches.
QJsonObject selectionStyle(const Delta& document, TextSelection selection);

// The change that sets `key` to `value` (null removes it) on the selection: on its text for an inline
// attribute (line breaks are left alone), on the line break of every line it touches for a line one. An
// inline attribute on a collapsed selection changes nothing.
Delta formatChange(const Delta& document, TextSelection selection, const QString& key, const QJsonValue& value);

// Moves every line the selection touches one indent level up (step 1) or down (step -1); level 0 is no
// indent at all.
Delta indentChange(const Delta& document, TextSelection selection, int step);

// Formats the controller's selection and keeps the selection where it was.
void formatSelection(RichTextController& controller, const QString& key, const QJsonValue& value);

} // namespace oravela
