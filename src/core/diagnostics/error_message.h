#pragma once

#include <QString>

#include <exception>

namespace oravela {

namespace ErrorTexts {
inline const QString generic = QStringLiteral("Não foi possível concluir a operação. Tente novamente.");
} // namespace ErrorTexts

// The reason of any failure caught by a screen: the one way to turn an error into text.
QString messageFromError(std::exception_ptr error);
// The same for a screen with a sentence of its own: a failed request reads as `messageFromRequestError`
// with that fallback, anything else as the fallback.
QString messageFromError(std::exception_ptr error, const QString& fallback);
// A write that may have been done though its answer was lost (UserFacingFailure::outcomeUnknown).
bool isOutcomeUnknown(std::exception_ptr error);
// Screen context + ": " + reason.
QString errorNotice(const QString& context, std::exception_ptr error);

} // namespace oravela
