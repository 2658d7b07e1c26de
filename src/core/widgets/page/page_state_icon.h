#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace oravela {

enum class PageStateIconKind { inbox, cloudOff, refresh, search, history, error };

// The icons of the page placeholders (56 px) and of the retry button, from the icon registry.
QString pageStateIconName(PageStateIconKind kind);
QPixmap pageStateIconPixmap(PageStateIconKind kind, const QColor& color, int size);
QIcon pageStateIcon(PageStateIconKind kind, const QColor& color, int size);

} // namespace oravela
