#pragma once

#include <QByteArray>
#include <QString>

namespace oravela::dev {

// A field of the demo's CSV answers: quoted, its quotes doubled, in UTF-8.
QByteArray csvField(const QString& text);

} // namespace oravela::dev
