#pragma once

#include "core/rich_text/rich_text_controller.h"

#include <QString>

#include <algorithm>
#include <utility>

namespace oravela {

// The range an insertion replaces: the selection clamped into the text, or the end of the text.
inline std::pair<int, int> richTextInsertionRange(TextSelection selection, int documentLength)
{
    const int last = std::max(documentLength - 1, 0);
    if (!selection.isValid())
        return { last, last };
    const int start = std::clamp(selection.start(), 0, last);
    return { start, std::clamp(selection.end(), start, last) };
}

inline QString richTextImageRefusal() { return QStringLiteral("Escolha uma imagem PNG, JPG, GIF ou WebP válida."); }

} // namespace oravela
