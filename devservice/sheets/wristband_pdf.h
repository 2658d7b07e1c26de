#pragma once

#include <QByteArray>
#include <QStringList>

namespace oravela::dev {

// A one-page PDF the size of a wristband label holding the given lines (Latin-1 text).
QByteArray wristbandPdf(const QStringList& lines);

} // namespace oravela::dev
