/*
 * Lets the user name the activity behind an appointment booked by category alone, with its
 * duration and price. The constructor finds the category, narrows the procedures to it and builds
 * either a form or, with no activity to pick, a way to the settings page. Choosing an activity
 * prefills the other fields, and submit() passes the raw texts on as a map. Both submit() and
 * show() turn that map into a DefinedActivity through one helper, and a shared flag tells show()
 * whether the dialog has already saved.
 */
#include "features/agenda/actions/define_activity_dialog.h"

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"
#include "core/utils/app_select_option.h"
#include "core/utils/character_filter.h"
#include "core/utils/currency_input_formatter.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda/widgets/agenda_counted_save.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

#include <memory>

namespace oravela {

namespace {

const QString defineActivitySettingsPath = QStringLiteral("/configuracoes?tab=procedimentos");

// Reads the same keys that submit() writes. Keeping the conversion in one place makes a map
// supplied as a ready answer give the same activity as one typed in the form.
DefinedActivity defineActivityOf(const JsonList& procedures, const QVariantMap& typed)
{
    return definedActivityFrom(procedures, typed.value(QStringLiteral("procedure_id")).toString(),
        typed.value(QStringLiteral("duration")).toString(), typed.value(QStringLiteral("value")).toString());
}

} // namespace

DefineActivityDialog::DefineActivityDialog(QWidget* context, const JsonList& categories,
    std::optional<qint64> valueCents, const QString& pendingCategoryId, JsonList procedures, DefinedActivitySave save)
    : AppFormDialog(context, QStringLiteral("Qual atividade foi feita?"))
    , m_procedures(std::move(procedures))
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("defineActivityDialog"));
    const PendingCategory found = locatePendingCategory(categories, pendingCategoryId);
    // Has to come before addFields(), which reads `m_options` for the intro, the choices and the
    // placeholder. It uses the member because the `procedures` parameter was already moved from.
    m_options = pendingActivityOptions(found, m_procedures);
    addFields(pendingCategoryName(found), valueCents);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With nothing to choose there is no submit button and no SaveAction, so `m_saveAction` stays
    // null. submit() is connected only in the other branch, where it is created.
    if (m_options.isEmpty()) {
        auto* add = makeFilledButton(QStringLiteral("Cadastrar atividade"));
        connect(add, &QPushButton::clicked, this, [this] {
            // The dialog is rejected before navigating, so show() ends with nothing and the caller
            // does not go on as if an activity had been chosen.
            reject();
            readProvider(appRouterProvider).go(defineActivitySettingsPath);
        });
        setActions({ cancel, add });
    } else {
        auto* next = makeFilledButton(QStringLiteral("Avançar"));
        connect(next, &QPushButton::clicked, this, &DefineActivityDialog::submit);
        setActions({ cancel, next });
        m_saveAction = new SaveAction(this, next, QStringLiteral("Erro ao definir a atividade"));
        // The inputs are locked along with the cancel button, so the form cannot drift from the
        // values being saved.
        m_saveAction->lockWhileSaving({ cancel, m_activity, m_duration, m_value });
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
    m_activity->setObjectName(QStringLiteral("defineActivityChoice"));
    QList<AppSelectOption> options;
    // A procedure without a readable id gets an empty value, which the validator below refuses, so
    // it can be listed but not submitted.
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
    // choose() writes to `m_duration` and `m_value`, which are created further down, so the
    // select's value must not change before this method has finished.
    connect(
        m_activity, &AppSelectField::valueChanged, this, [this](const QVariant& value) { choose(value.toString()); });
    fields()->addFullWidthField(m_activity);

    m_duration = new QLineEdit;
    m_duration->setObjectName(QStringLiteral("defineActivityDuration"));
    installInputFormatter(m_duration, AppMasks::digitsOnly());
    fields()->addField(new AppFieldFrame(QStringLiteral("Duração em sala (min)"), m_duration));

    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("defineActivityValue"));
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_value, AppMasks::currency());
    // Tests for a value being given, not for a positive one: a price of 0 is shown as well, and
    // choose() then leaves it alone because the field is no longer empty.
    if (valueCents)
        setMaskedText(m_value, formatCents(*valueCents));
    fields()->addField(new AppFieldFrame(QStringLiteral("Valor (R$)"), m_value));
}

// Prefills the form from the chosen procedure. The two fields follow different rules: the duration
// is replaced whenever the activity has one, even over typed text, while the price only goes into
// an empty field.
void DefineActivityDialog::choose(const QString& procedureId)
{
    QJsonObject chosen;
    for (const QJsonObject& procedure : m_procedures) {
        if (jsonIdAsString(procedure.value(u"id")) == procedureId)
            chosen = procedure;
    }
    // An activity without a duration leaves the current text in place instead of clearing it.
    if (const std::optional<qint64> minutes = jsonIdAsInt(chosen.value(u"duration_minutes")))
        m_duration->setText(QString::number(*minutes));
    const std::optional<qint64> price = jsonIdAsInt(chosen.value(u"total_price_cents"));
    // What the user typed, or the appointment's own price, stays.
    if (price && m_value->text().trimmed().isEmpty())
        setMaskedText(m_value, formatCents(*price));
}

void DefineActivityDialog::submit()
{
    if (!validateAndScrollToFirstError(this))
        return;
    // Holds texts, not parsed numbers, because this map is also the dialog's answer and show()
    // parses it again.
    const QVariantMap typed { { QStringLiteral("procedure_id"), m_activity->value().toString() },
        { QStringLiteral("duration"), m_duration->text() }, { QStringLiteral("value"), m_value->text() } };
    if (!m_save) {
        closeWith(typed);
        return;
    }
    // The activity is worked out while the callback is being created, so what gets saved is fixed
    // before the save starts.
    m_saveAction->run(
        [save = m_save, activity = defineActivityOf(m_procedures, typed)] { return save(activity); }, typed);
}

QCoro::Task<std::optional<DefinedActivity>> DefineActivityDialog::show(QWidget* context, JsonList categories,
    std::optional<qint64> valueCents, QString pendingCategoryId, JsonList procedures, DefinedActivitySave save)
{
    // The list is moved into the dialog below, so a copy is kept here to look up the activity's
    // name once the answer is in.
    const JsonList catalogue = procedures;
    auto saveRan = std::make_shared<bool>(false);
    auto* dialog = new DefineActivityDialog(
        context, categories, valueCents, pendingCategoryId, std::move(procedures), agendaCountedSave(save, saveRan));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, dialogKey);
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    // Built from the answer and not taken from the dialog, so it works equally for an answer that
    // never went through the form.
    const DefinedActivity activity = defineActivityOf(catalogue, answer->toMap());
    // Skipped when the dialog has already saved, as a second call would store the same activity
    // twice. The activity is returned only after this save has finished.
    if (save && !*saveRan) {
        auto saving = save(activity);
        co_await std::move(saving);
    }
    co_return activity;
}

} // namespace oravela

#include "moc_define_activity_dialog.cpp"
