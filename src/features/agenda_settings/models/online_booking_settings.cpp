/*
 * Turns the service's reply on online booking into the state to edit, and the edited choices back
 * into the body that stores them. read() and body() use the same six setting keys, so a key added
 * to one belongs in the other too. The remaining functions word a category and the notice about
 * missing setup.
 */
#include "features/agenda_settings/models/online_booking_settings.h"

#include <QJsonArray>

namespace oravela::online_booking {

namespace {

// A value that is no array gives an empty list, and elements that are no id are dropped, so one
// bad entry does not cost the rest.
QStringList textsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        if (const auto text = jsonIdAsString(element))
            texts.append(*text);
    }
    return texts;
}

int wholeOr(const QJsonValue& value, int fallback)
{
    const std::optional<qint64> whole = jsonWholePart(value);
    // The range is checked before the cast, since a number beyond int would otherwise change its
    // value.
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
        return fallback;
    return int(*whole);
}

} // namespace

std::optional<OnlineBookingState> read(const QJsonObject& reply)
{
    const QJsonValue stored = reply.value(u"settings");
    if (!stored.isObject())
        return std::nullopt;
    const QJsonObject settings = stored.toObject();
    OnlineBookingState state;
    state.choices.enabled = settings.value(u"enabled") == QJsonValue(true);
    state.choices.categoryIds = textsOf(settings.value(u"category_ids"));
    state.choices.professionals = textsOf(settings.value(u"professionals"));
    state.choices.minNoticeHours = wholeOr(settings.value(u"min_notice_hours"), 2);
    state.choices.horizonDays = wholeOr(settings.value(u"horizon_days"), 30);
    state.choices.intro = settings.value(u"intro").toString();
    state.categories = readList(reply, u"categories");
    // Same key as inside `settings`, one level up: there the chosen names, here those that may be
    // offered.
    state.professionals = textsOf(reply.value(u"professionals"));
    state.url = readOptionalText(reply, u"url");
    state.embed = readOptionalText(reply, u"embed");
    return state;
}

QJsonObject body(const OnlineBookingChoices& choices)
{
    return QJsonObject { { "enabled", choices.enabled },
        { "category_ids", QJsonArray::fromStringList(choices.categoryIds) },
        { "professionals", QJsonArray::fromStringList(choices.professionals) },
        { "min_notice_hours", choices.minNoticeHours }, { "horizon_days", choices.horizonDays },
        { "intro", choices.intro.trimmed() } };
}

QString categoryLabel(const QJsonObject& category)
{
    int minutes = wholeOr(category.value(u"duration_minutes"), 0);
    // A missing duration arrives here as 0 and so becomes 30 as well; 10 and 240 are kept, 241
    // becomes 30.
    if (minutes < 10 || minutes > 240)
        minutes = 30;
    return category.value(u"name").toString() + QStringLiteral(" · ") + QString::number(minutes)
        + QStringLiteral(" min");
}

QString setupNotice(const OnlineBookingState& state)
{
    QStringList lines;
    if (state.categories.isEmpty())
        lines.append(QStringLiteral("Cadastre ao menos uma categoria em Configurações > Serviços > Categorias."));
    if (state.professionals.isEmpty())
        lines.append(
            QStringLiteral("Cadastre profissionais e configure a jornada em Configurações > Equipe > Profissionais."));
    return lines.join(u'\n');
}

} // namespace oravela::online_booking
