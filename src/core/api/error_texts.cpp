#include "core/api/error_texts.h"

#include "core/api/request_failure.h"

#include <QJsonObject>

namespace oravela {

// Minimal texts; the full rules (generic service messages, localisation, cleaning) live here too.
QString friendlyRequestMessage(const RequestFailure& failure)
{
    if (!failure.hasResponse())
        return QStringLiteral("Sem conexão com o servidor. Verifique sua internet.");
    const QString serviceMessage = failure.body().toObject().value(u"message").toString();
    if (!serviceMessage.isEmpty())
        return serviceMessage;
    const int status = failure.status();
    if (status == 401)
        return QStringLiteral("Sua sessão expirou. Entre novamente.");
    if (status == 403)
        return QStringLiteral("Você não tem permissão para realizar esta ação.");
    if (status == 404)
        return QStringLiteral("Registro não encontrado.");
    if (status == 422)
        return QStringLiteral("Alguns campos são inválidos. Revise e tente novamente.");
    if (status == 429)
        return QStringLiteral("Muitas tentativas. Aguarde um instante e tente novamente.");
    if (status >= 500)
        return QStringLiteral("Erro no servidor. Tente novamente em instantes.");
    return QStringLiteral("Não foi possível concluir a operação. Tente novamente.");
}

QString messageFromError(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return failure.message();
    } catch (const ResponseTypeError& typeError) {
        return typeError.message();
    } catch (const PlainFailure& plain) {
        return plain.message();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    return QStringLiteral("Não foi possível concluir a operação. Tente novamente.");
}

QString errorNotice(const QString& context, std::exception_ptr error)
{
    return context + QStringLiteral(": ") + messageFromError(error);
}

} // namespace oravela
