#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace oravela {

enum class PageStateIconKind { inbox, cloudOff, refresh, search };

// The line icons of the page placeholders (56 px) and of the retry button, drawn in code so they take
// any colour and stay crisp at any size.
QPixmap pageStateIconPixmap(PageStateIconKind kind, const QColor& color, int size);
QIcon pageStateIcon(PageStateIconKind kind, const QColor& color, int size);

} // namespace oravela
