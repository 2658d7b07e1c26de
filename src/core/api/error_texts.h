#pragma once

#include "core/diagnostics/error_message.h"

#include <QHash>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

class RequestFailure;

namespace ErrorTexts {
inline const QString sessionExpired = QStringLiteral("Sua sessão expirou. Entre novamente.");
inline const QString forbidden = QStringLiteral("Você não tem permissão para realizar esta ação.");
inline const QString notFound = QStringLiteral("Registro não encontrado.");
inline const QString invalidFields = QStringLiteral("Alguns campos são inválidos. Revise e tente novamente.");
inline const QString tooManyAttempts = QStringLiteral("Muitas tentativas. Aguarde um instante e tente novamente.");
inline const QString serverError = QStringLiteral("Erro no servidor. Tente novamente em instantes.");
inline const QString noConnection = QStringLiteral("Sem conexão com o servidor. Verifique sua internet.");
inline const QString apiSlow = QStringLiteral("A API demorou para responder. Tente novamente.");
inline const QString connectionFailed
    = QStringLiteral("Sem conexão com o servidor. Confira a internet e tente de novo; se continuar, tente por outra "
                     "rede (os dados do celular, por exemplo).");
inline const QString sessionExpiredShort = QStringLiteral("Sessão expirada. Entre novamente.");
inline const QString checkData = QStringLiteral("Verifique os dados informados.");
inline const QString noPermission = QStringLiteral("Você não tem permissão para esta ação.");
inline const QString couldNotComplete = QStringLiteral("Não foi possível completar a operação.");
inline const QString pdfUnavailable
    = QStringLiteral("Pré-visualização em PDF indisponível: a API precisa ser atualizada. Rode scripts\\deploy.cmd api "
                     "e tente novamente.");
inline const QString pdfFailed = QStringLiteral("Não foi possível gerar o PDF.");
inline const QString unreadableAnswer
    = QStringLiteral("O servidor enviou uma resposta que não pôde ser lida. Tente novamente em instantes.");
} // namespace ErrorTexts

// What the service itself said, preferring a field error over the general "message"; a generic message,
// English boilerplate or technical text (isPresentableServiceText) counts as nothing said.
std::optional<QString> messageFromApiResponse(const QJsonValue& body);

// The text screens build their notices from: the service's message, else a text by kind and status (the
// fallback, when given, replaces the general texts of 401 on a call without a session, 404, 422 and the
// other client errors; 429 always says to wait). Whether a write whose answer was lost may have been done is
// for the saving screen to say (isOutcomeUnknown): the text here names what went wrong on the way.
QString messageFromRequestError(const RequestFailure& failure, const std::optional<QString>& fallback = std::nullopt);

// The field errors of a 422 answer that may be shown, by field key (the first message of each).
QHash<QString, QString> serviceFieldErrors(std::exception_ptr error);

// The text a request failure gives wherever it is turned into text.
QString friendlyRequestMessage(const RequestFailure& failure);

// Server crashes answer in English boilerplate; users get our own server-error text instead.
void localizeServerErrorBody(RequestFailure& failure);

// Replaces a raw request-failure dump inside a notice text by its user text; other texts are unchanged.
QString friendlyNoticeText(const QString& text);

// The text of a failed PDF request (bytes answers carry their JSON error as bytes).
QString messageFromBytesResponse(const RequestFailure& failure);
QString friendlyPdfErrorMessage(const QString& text);

} // namespace oravela
