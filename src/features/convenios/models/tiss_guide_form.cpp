/*
 * Turns a stored guide into the state of its edit form, and the edited state back into the
 * smallest set of keys to send. Both directions read the guide's dates through the same helper,
 * and texts and codes are brought to one form, with blank as null, before they are compared. An
 * untouched field therefore normally compares equal and is left out, while a cleared one goes as
 * an explicit null. The code lists offered by the form are here too.
 */
#include "features/convenios/models/tiss_guide_form.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"

namespace oravela {

namespace {

// Blank text and null become the same value, so an empty field over a stored null is no change.
QJsonValue tissGuideTextValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

// The stored side gets the same trimming as the typed side; otherwise spaces around a stored text
// would look like an edit.
QJsonValue tissGuideStoredText(const QJsonObject& guide, QStringView key)
{
    return tissGuideTextValue(jsonIdAsString(guide.value(key)).value_or(QString()));
}

// An empty code counts as no choice, the same as none.
QJsonValue tissGuideCodeValue(const std::optional<QString>& code)
{
    return code && !code->isEmpty() ? QJsonValue(*code) : QJsonValue(QJsonValue::Null);
}

QDate tissGuideStoredDate(const QJsonObject& guide, QStringView key)
{
    return parseServiceDate(guide.value(key)).value_or(QDate());
}

// With "123" stored, "123" typed adds nothing, "456" adds the new text and an emptied field adds
// the key with null.
void putWhenChanged(QJsonObject& payload, const QString& key, const QJsonValue& now, const QJsonValue& stored)
{
    if (now != stored)
        payload.insert(key, now);
}

// A date goes only when the user set another one than the day read from the guide.
void putDateWhenChanged(QJsonObject& payload, const QJsonObject& guide, const QString& key, const QDate& now)
{
    // Two invalid dates compare equal, so an unreadable stored date with an untouched field stops
    // here.
    if (now == tissGuideStoredDate(guide, key))
        return;
    payload.insert(key, now.isValid() ? QJsonValue(now.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null));
}

} // namespace

const QList<TissCodeChoice>& tissNoTokenReasons()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<TissCodeChoice> reasons {
        { QStringLiteral("01"), QStringLiteral("Paciente internado") },
        { QStringLiteral("02"), QStringLiteral("Paciente em urgência ou emergência") },
        { QStringLiteral("03"), QStringLiteral("Sistema fora do ar na hora do atendimento") },
        { QStringLiteral("04"), QStringLiteral("Paciente não quis passar o token") },
        { QStringLiteral("05"), QStringLiteral("Paciente em coleta domiciliar") },
        { QStringLiteral("06"), QStringLiteral("Material de exame enviado por terceiros") },
        { QStringLiteral("07"), QStringLiteral("Paciente não tem celular") },
    };
    return reasons;
}

const QList<TissCodeChoice>& tissCareTypes()
{
    // The order is the one shown to the user, not that of the codes. Code "04" is also the one
    // `tissGuideAsksConsultationType` tests for, so the two must stay in step.
    static const QList<TissCodeChoice> types {
        { QStringLiteral("04"), QStringLiteral("Consulta") },
        { QStringLiteral("23"), QStringLiteral("Exame") },
        { QStringLiteral("03"), QStringLiteral("Outras terapias") },
        { QStringLiteral("02"), QStringLiteral("Pequena cirurgia") },
        { QStringLiteral("13"), QStringLiteral("Pequeno atendimento (sutura, gesso e outros)") },
        { QStringLiteral("08"), QStringLiteral("Quimioterapia") },
        { QStringLiteral("09"), QStringLiteral("Radioterapia") },
        { QStringLiteral("10"), QStringLiteral("Terapia renal (hemodiálise)") },
        { QStringLiteral("01"), QStringLiteral("Remoção") },
    };
    return types;
}

const QList<TissCodeChoice>& tissConsultationTypes()
{
    static const QList<TissCodeChoice> types {
        { QStringLiteral("1"), QStringLiteral("Primeira consulta") },
        { QStringLiteral("2"), QStringLiteral("Retorno") },
        { QStringLiteral("3"), QStringLiteral("Pré-natal") },
        { QStringLiteral("4"), QStringLiteral("Por encaminhamento") },
    };
    return types;
}

const QList<TissCodeChoice>& tissCareCharacters()
{
    static const QList<TissCodeChoice> characters { { QStringLiteral("1"), QStringLiteral("Eletivo (marcado)") },
        { QStringLiteral("2"), QStringLiteral("Urgência ou emergência") } };
    return characters;
}

TissGuideFormState tissGuideFormStateOf(const QJsonObject& guide)
{
    TissGuideFormState state;
    state.password = readText(guide, u"authorization_password");
    state.operatorGuide = readText(guide, u"operator_guide_number");
    state.token = readText(guide, u"validation_code");
    state.cardNumber = readText(guide, u"card_number");
    state.indication = readText(guide, u"clinical_indication");
    state.authorizationDate = tissGuideStoredDate(guide, u"authorization_date");
    state.passwordValidUntil = tissGuideStoredDate(guide, u"authorization_valid_until");
    state.cardValidUntil = tissGuideStoredDate(guide, u"card_valid_until");
    state.noTokenReason = jsonIdAsString(guide.value(u"validation_absence_reason"));
    state.consultationType = jsonIdAsString(guide.value(u"consultation_type"));
    state.careType = jsonIdAsString(guide.value(u"care_type"));
    // A guide without a care character opens with "1". Since that differs from the stored null,
    // saving such an SP/SADT guide sends "1" even if the user touched nothing.
    state.careCharacter = jsonIdAsString(guide.value(u"care_character")).value_or(QStringLiteral("1"));
    return state;
}

bool tissGuideIsSpSadt(const QJsonObject& guide) { return readText(guide, u"type") == u"sp_sadt"; }

bool tissGuideAsksConsultationType(const QJsonObject& guide, const TissGuideFormState& state)
{
    // Looks at the care type chosen in the form, not the stored one, so the answer changes as the
    // user picks; no care type compares unequal to "04".
    return !tissGuideIsSpSadt(guide) || state.careType == u"04";
}

QJsonObject tissGuidePayload(const QJsonObject& guide, const TissGuideFormState& state)
{
    QJsonObject payload;
    const auto text = [&](const QString& key, const QString& now) {
        putWhenChanged(payload, key, tissGuideTextValue(now), tissGuideStoredText(guide, key));
    };
    const auto code = [&](const QString& key, const std::optional<QString>& now) {
        putWhenChanged(payload, key, tissGuideCodeValue(now), tissGuideStoredText(guide, key));
    };
    text(QStringLiteral("authorization_password"), state.password);
    putDateWhenChanged(payload, guide, QStringLiteral("authorization_date"), state.authorizationDate);
    putDateWhenChanged(payload, guide, QStringLiteral("authorization_valid_until"), state.passwordValidUntil);
    text(QStringLiteral("operator_guide_number"), state.operatorGuide);
    text(QStringLiteral("validation_code"), state.token);
    // With a token the insurer needs no reason for its absence.
    const bool tokenTyped = !state.token.trimmed().isEmpty();
    // The form may still hold a reason picked before the token was typed. With "03" stored and a
    // token typed, the key goes as null and removes the reason; with none stored, nothing is sent.
    code(QStringLiteral("validation_absence_reason"), tokenTyped ? std::nullopt : state.noTokenReason);
    // When the question is not asked the key is left out, not sent as null.
    if (tissGuideAsksConsultationType(guide, state))
        code(QStringLiteral("consultation_type"), state.consultationType);
    // These fields belong to SP/SADT alone. Without this check the default care character "1"
    // would be sent for consultation guides as well.
    if (tissGuideIsSpSadt(guide)) {
        code(QStringLiteral("care_type"), state.careType);
        code(QStringLiteral("care_character"), state.careCharacter);
        text(QStringLiteral("clinical_indication"), state.indication);
    }
    text(QStringLiteral("card_number"), state.cardNumber);
    putDateWhenChanged(payload, guide, QStringLiteral("card_valid_until"), state.cardValidUntil);
    return payload;
}

} // namespace oravela
