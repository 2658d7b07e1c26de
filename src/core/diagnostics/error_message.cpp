/*
 * Turns caught exceptions into notice texts by rethrowing them and matching UserFacingFailure
 * first. The write helpers at the end ask isOutcomeUnknown before choosing between a refusal and
 * the unconfirmed-save notice.
 */
#include "core/diagnostics/error_message.h"

#include "core/diagnostics/user_facing_failure.h"

namespace oravela {

QString messageFromError(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const UserFacingFailure& failure) {
        return failure.userText();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    // Reached by a null pointer and by exceptions of unknown type.
    return ErrorTexts::generic;
}

// Unlike the version without a fallback, this one never shows the what() of other exceptions.
QString messageFromError(std::exception_ptr error, const QString& fallback)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const UserFacingFailure& failure) {
        return failure.userText(fallback);
    } catch (...) {
    }
    return fallback;
}

// A null error or any other exception type counts as a known outcome.
bool isOutcomeUnknown(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const UserFacingFailure& failure) {
        return failure.outcomeUnknown();
    } catch (...) {
    }
    return false;
}

QString errorNotice(const QString& context, std::exception_ptr error)
{
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    // A std::runtime_error("x") with the context "Erro" reads "Erro: x".
    return context + QStringLiteral(": ") + messageFromError(std::move(error));
}

QString unconfirmedSaveText(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const UserFacingFailure& failure) {
        const QString own = failure.unconfirmedText();
        if (!own.isEmpty())
            return own;
    } catch (...) {
    }
    return ErrorTexts::unconfirmedSave;
}

QString refusedOrUnconfirmed(std::exception_ptr error, const QString& refusal)
{
    return isOutcomeUnknown(error) ? unconfirmedSaveText(std::move(error)) : refusal;
}

QString writeFailureText(std::exception_ptr error, const QString& fallback)
{
    return isOutcomeUnknown(error) ? unconfirmedSaveText(error) : messageFromError(std::move(error), fallback);
}

// The phrase must stay part of ErrorTexts::unconfirmed; a failure's own unconfirmedText is
// recognised only if it contains it too.
bool tellsOfLostAnswer(const QString& text) { return text.contains(u"a resposta do servidor não chegou"); }

} // namespace oravela
