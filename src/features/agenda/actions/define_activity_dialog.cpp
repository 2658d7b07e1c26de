#include "features/agenda/actions/define_activity_dialog.h"

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"
#include "core/utils/app_select_option.h"
#include "core/utils/character_filter.h"
#include "core/utils/currency_input_formatter.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

namespace oravela {

namespace {

const QString defineActivitySettingsPath = QStringLiteral("/configuracoes?tab=procedimentos");

QString defineActivityMoney(qint64 cents) { return AppMasks::formatCurrency(double(cents) / 100.0); }

} // namespace

DefineActivityDialog::DefineActivityDialog(QWidget* context, const JsonList& categories,
    std::optional<qint64> valueCents, const QString& pendingCategoryId, JsonList procedures)
    : AppFormDialog(context, QStringLiteral("Qual atividade foi feita?"))
    , m_procedures(std::move(procedures))
{
    setObjectName(QStringLiteral("defineActivityDialog"));
    const PendingCategory found = locatePendingCategory(categories, pendingCategoryId);
    m_options = pendingActivityOptions(found, m_procedures);
    addFields(pendingCategoryName(found), valueCents);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_options.isEmpty()) {
        auto* add = makeFilledButton(QStringLiteral("Cadastrar atividade"));
        connect(add, &QPushButton::clicked, this, [this] {
            reject();
            readProvider(appRouterProvider).go(defineActivitySettingsPath);
        });
        setActions({ cancel, add });
    } else {
        auto* next = makeFilledButton(QStringLiteral("Avançar"));
        connect(next, &QPushButton::clicked, this, &DefineActivityDialog::submit);
        setActions({ cancel, next });
    }
}

void DefineActivityDialog::addFields(const QString& categoryName, std::optional<qint64> valueCents)
{
    auto* intro = new QLabel(m_options.isEmpty()
            ? QStringLiteral("A categoria %1 ainda não tem nenhuma atividade cadastrada. Cadastre a atividade em "
                             "Configurações, Atividades, e volte para executar.")
                  .arg(categoryName)
            : QStringLiteral("Este agendamento foi marcado só pela categoria %1. Escolha a atividade para executar.")
                  .arg(categoryName));
    intro->setWordWrap(true);
    intro->setProperty("textRole", QStringLiteral("caption"));
    intro->setObjectName(QStringLiteral("defineActivityIntro"));
    fields()->addFullWidthField(intro);

    m_activity = new AppSelectField(QStringLiteral("Atividade *"));
    QList<AppSelectOption> options;
    for (const QJsonObject& procedure : m_options)
        options.append(
            AppSelectOption { jsonIdAsString(procedure.value(u"id")).value_or(QString()), activityLabel(procedure) });
    m_activity->setOptions(options);
    m_activity->setPlaceholder(m_options.isEmpty() ? QStringLiteral("Nenhuma atividade nesta categoria")
                                                   : QStringLiteral("Selecione a atividade"));
    m_activity->setValidator([](const QVariant& value) -> std::optional<QString> {
        if (value.toString().isEmpty())
            return QStringLiteral("Escolha a atividade");
        return std::nullopt;
    });
    connect(
        m_activity, &AppSelectField::valueChanged, this, [this](const QVariant& value) { choose(value.toString()); });
    fields()->addFullWidthField(m_activity);

    m_duration = new QLineEdit;
    installInputFormatter(m_duration, AppMasks::digitsOnly());
    fields()->addField(new AppFieldFrame(QStringLiteral("Duração em sala (min)"), m_duration));

    m_value = new QLineEdit;
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_value, AppMasks::currency());
    if (valueCents)
        setMaskedText(m_value, defineActivityMoney(*valueCents));
    fields()->addField(new AppFieldFrame(QStringLiteral("Valor (R$)"), m_value));
}

void DefineActivityDialog::choose(const QString& procedureId)
{
    QJsonObject chosen;
    for (const QJsonObject& procedure : m_procedures) {
        if (jsonIdAsString(procedure.value(u"id")) == procedureId)
            chosen = procedure;
    }
    if (const std::optional<qint64> minutes = jsonIdAsInt(chosen.value(u"duration_minutes")))
        m_duration->setText(QString::number(*minutes));
    const std::optional<qint64> price = jsonIdAsInt(chosen.value(u"total_price_cents"));
    // What the user typed, or the appointment's own price, stays.
    if (price && m_value->text().trimmed().isEmpty())
        setMaskedText(m_value, defineActivityMoney(*price));
}

void DefineActivityDialog::submit()
{
    if (!validateAndScrollToFirstError(this))
        return;
    closeWith(QVariantMap { { QStringLiteral("procedure_id"), m_activity->value().toString() },
        { QStringLiteral("duration"), m_duration->text() }, { QStringLiteral("value"), m_value->text() } });
}

QCoro::Task<std::optional<DefinedActivity>> DefineActivityDialog::show(QWidget* context, JsonList categories,
    std::optional<qint64> valueCents, QString pendingCategoryId, JsonList procedures)
{
    const JsonList catalogue = procedures;
    auto* dialog = new DefineActivityDialog(context, categories, valueCents, pendingCategoryId, std::move(procedures));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, dialogKey);
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    const QVariantMap typed = answer->toMap();
    co_return definedActivityFrom(catalogue, typed.value(QStringLiteral("procedure_id")).toString(),
        typed.value(QStringLiteral("duration")).toString(), typed.value(QStringLiteral("value")).toString());
}

} // namespace oravela

#include "moc_define_activity_dialog.cpp"
