#pragma once

#include <QString>

#include <exception>

namespace oravela {

namespace ErrorTexts {
inline const QString generic = QStringLiteral("Não foi possível concluir a operação. Tente novamente.");
inline const QString unconfirmed = QStringLiteral(
    "Não foi possível confirmar se a operação foi concluída: a resposta do servidor não chegou inteira.");
// What every dialog says of a save whose answer was lost.
inline const QString unconfirmedSave
    = unconfirmed + QStringLiteral(" Tente de novo: o que já foi salvo não se repete.");
} // namespace ErrorTexts

// The reason of any failure caught by a screen: the one way to turn an error into text.
QString messageFromError(std::exception_ptr error);
// The same for a screen with a sentence of its own: a failed request reads as `messageFromRequestError`
// with that fallback, anything else as the fallback.
QString messageFromError(std::exception_ptr error, const QString& fallback);
// A write that may have been done though its answer was lost (UserFacingFailure::outcomeUnknown).
bool isOutcomeUnknown(std::exception_ptr error);
// Screen context + ": " + reason; a write that may have been done reads as unconfirmedSaveText instead,
// without the context (which names a failure: "Erro ao salvar…").
QString errorNotice(const QString& context, std::exception_ptr error);
// The one notice of a save that cannot tell whether it was stored: ErrorTexts::unconfirmedSave, or the
// failure's own words when it has more to tell (how many of a series are stored). Shown as a warning,
// never as an error, with another try offered.
QString unconfirmedSaveText(std::exception_ptr error);
// A write's notice in a screen's own words (`refusal`), or unconfirmedSaveText when its answer was lost.
QString refusedOrUnconfirmed(std::exception_ptr error, const QString& refusal);
// A failed write's notice: messageFromError with the screen's fallback, or unconfirmedSaveText when its
// answer was lost (a connection that closed after the work is no refusal).
QString writeFailureText(std::exception_ptr error, const QString& fallback);
// Whether a notice text says that an answer was lost (unconfirmedSaveText and its kin): such a notice is
// never shown as an error.
bool tellsOfLostAnswer(const QString& text);

} // namespace oravela
