#pragma once

#include <QString>

namespace oravela {

// Searches and sorts compare this form so that "jose" finds "José" however the accent was typed
// (precomposed or combining). Only the accents of Portuguese are dropped; other characters are just
// lower-cased.
QString foldSearchText(QStringView text);

} // namespace oravela
