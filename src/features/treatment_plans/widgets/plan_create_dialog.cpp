/*
 * Asks whether the patient gets a treatment plan or a one-off service and, for a plan, which
 * template and seller to use. The dialog keeps the two switches in a draft; each change goes
 * through redraw(), which derives texts, visibility and the state of the confirm button from it.
 * On confirming, it closes with a map, the form that runAppDialog can carry under the dialog's
 * key. askPlanCreateChoice awaits that map and turns it into a typed choice, treating any other
 * kind of answer as giving up.
 */
#include "features/treatment_plans/widgets/plan_create_dialog.h"

#include "core/async/while_alive.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/treatment_plans/treatment_plans_screens.h"

#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

namespace oravela {

namespace {

// A template without a usable id is skipped, because it could not be sent back as a choice. A
// title of blanks counts as empty and is shown as "Modelo".
QList<AppSelectOption> templateOptions(const JsonList& templates)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& planTemplate : templates) {
        const std::optional<QString> id = jsonIdAsString(planTemplate.value(u"id"));
        if (!id)
            continue;
        const QString title = readText(planTemplate, u"title").trimmed();
        options.append({ *id, title.isEmpty() ? QStringLiteral("Modelo") : title });
    }
    return options;
}

// The dialog's choices, kept apart from its widgets so each change redraws it from one place.
struct CreateDraft
{
    // With both flags false the dialog opens on a plan created blank, which can be confirmed
    // straight away.
    bool single = false;
    bool fromTemplate = false;
};

// The setters change the draft and call redraw(); none of them touches a widget directly. A new
// control should follow the same path, or it will fall out of step when the kind or the source
// changes.
class PlanCreateDialog : public AppFormDialog
{
public:
    PlanCreateDialog(QWidget* context, PlanCreateQuestion question)
        : AppFormDialog(
            context, question.quotes ? QStringLiteral("Novo orçamento") : QStringLiteral("Criar novo Plano"))
        , m_question(std::move(question))
    {
        setObjectName(QStringLiteral("planCreateDialog"));
        m_kind = new AppSegmentedBar({}, AppSegmentedBarOptions { .fullWidth = true });
        m_kind->setObjectName(QStringLiteral("planCreateKind"));
        fields()->addFullWidthField(m_kind);
        m_source = new AppSegmentedBar({});
        m_source->setObjectName(QStringLiteral("planCreateSource"));
        fields()->addFullWidthField(m_source);
        m_template = new AppSelectField(QStringLiteral("Modelo"));
        m_template->setObjectName(QStringLiteral("planCreateTemplate"));
        m_template->setOptions(templateOptions(m_question.templates));
        m_template->setManage(AppSelectManage { [this] { manageTemplates(); }, m_question.mayManageTemplates,
            QStringLiteral("Gerenciar modelos de plano") });
        fields()->addFullWidthField(m_template);
        m_seller = new AppSelectField(QStringLiteral("Responsável pela venda"));
        m_seller->setObjectName(QStringLiteral("planCreateSeller"));
        m_seller->setOptions(memberSelectOptionsInt(m_question.members));
        // A null value means no seller was chosen, and answer() then leaves the key out.
        m_seller->setValue(QVariant());
        fields()->addFullWidthField(m_seller);
        m_singleNote = makeWrappedLabel(
            QStringLiteral(
                "Serviço avulso não vira um plano: cobre ao agendar (opção \"Cobrar avulso\" no agendamento) ou "
                "lance direto no financeiro. Para passar o valor de um ou mais procedimentos ou produtos sem "
                "marcar data, escolha Plano: ele fica como orçamento até ser aprovado."),
            this, "muted");
        fields()->addFullWidthField(m_singleNote);
        QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
        m_confirm = makeFilledButton(QStringLiteral("Continuar"));
        m_confirm->setObjectName(QStringLiteral("planCreateConfirm"));
        // Closes with a bool on purpose: it is not a map, so askPlanCreateChoice reads it as
        // giving up.
        connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
        connect(m_confirm, &QPushButton::clicked, this, [this] { closeWith(answer()); });
        // The confirm button depends on the chosen template, so a new choice has to redraw too.
        connect(m_template, &AppSelectField::valueChanged, this, [this] { redraw(); });
        setActions({ cancel, m_confirm });
        // Both segmented bars were created without items; this first call fills them and hides
        // what does not apply.
        redraw();
    }

private:
    // Hidden fields keep their values, so the draft decides what goes into the map. Someone who
    // picks a template and a seller and then switches to "Serviço avulso" sends just the kind
    // "single".
    QVariantMap answer() const
    {
        QVariantMap map { { QStringLiteral("kind"),
            m_draft.single ? QStringLiteral("single") : QStringLiteral("plan") } };
        if (!m_draft.single && m_draft.fromTemplate)
            map.insert(QStringLiteral("template"), m_template->value());
        if (!m_draft.single && !m_seller->value().isNull())
            map.insert(QStringLiteral("seller"), m_seller->value());
        return map;
    }

    void redraw()
    {
        // Each item carries its own selected flag, so the items are set again on every redraw
        // instead of being updated.
        m_kind->setItems({ { QStringLiteral("Plano de tratamento"), !m_draft.single, [this] { setSingle(false); } },
            { QStringLiteral("Serviço avulso"), m_draft.single, [this] { setSingle(true); } } });
        m_source->setItems(
            { { QStringLiteral("Usar um modelo"), m_draft.fromTemplate, [this] { setFromTemplate(true); } },
                { QStringLiteral("Criar em branco"), !m_draft.fromTemplate, [this] { setFromTemplate(false); } } });
        m_source->setVisible(!m_draft.single);
        m_template->setVisible(!m_draft.single && m_draft.fromTemplate);
        m_seller->setVisible(!m_draft.single);
        m_singleNote->setVisible(m_draft.single);
        m_confirm->setText(m_draft.single ? QStringLiteral("Abrir agenda") : QStringLiteral("Continuar"));
        // A plan from a template needs a template chosen; a blank plan and a one-off service can
        // be confirmed at once.
        m_confirm->setEnabled(m_draft.single || !m_draft.fromTemplate || !m_template->value().isNull());
    }

    void setSingle(bool single)
    {
        m_draft.single = single;
        redraw();
    }

    void setFromTemplate(bool fromTemplate)
    {
        m_draft.fromTemplate = fromTemplate;
        redraw();
    }

    void manageTemplates()
    {
        const int height = int(DialogMetrics::dialogHeight(window()->height(), window()->width(), 0.9));
        auto managing = showAppManageDialog(this, createPlanTemplatesManageContent(), 960, height);
        whileAlive(this, std::move(managing), [this] {
            // Without a reload function the dialog keeps the templates it was opened with.
            if (!m_question.reloadTemplates)
                return;
            whileAlive(
                this, m_question.reloadTemplates(),
                [this](JsonList templates) {
                    m_question.templates = std::move(templates);
                    // The choice is read before the options are replaced and set again afterwards,
                    // so reloading does not cost the user the template already picked. The redraw
                    // that follows checks the confirm button against the value the field ends up
                    // with.
                    const QVariant chosen = m_template->value();
                    m_template->setOptions(templateOptions(m_question.templates));
                    m_template->setValue(chosen);
                    redraw();
                },
                [](std::exception_ptr) {
                    // The templates shown stay.
                });
        });
    }

    // The dialog's own copy, which a reload updates; the caller's lists are not changed.
    PlanCreateQuestion m_question;
    CreateDraft m_draft;
    AppSegmentedBar* m_kind;
    AppSegmentedBar* m_source;
    AppSelectField* m_template;
    AppSelectField* m_seller;
    QWidget* m_singleNote;
    QPushButton* m_confirm;
};

} // namespace

// The question is moved into the dialog, so the caller need not keep it while the answer is
// awaited.
QCoro::Task<std::optional<PlanCreateChoice>> askPlanCreateChoice(QWidget* context, PlanCreateQuestion question)
{
    auto running = runAppDialog(new PlanCreateDialog(context, std::move(question)), planCreateDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // Covers both ways out without a choice: no answer at all, and the false sent by "Cancelar".
    if (!answer || answer->typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const QVariantMap map = answer->toMap();
    PlanCreateChoice choice;
    choice.singleService = map.value(QStringLiteral("kind")).toString() == u"single";
    const QVariant chosenTemplate = map.value(QStringLiteral("template"));
    // A missing key gives a null value; that and an empty text both mean a plan without a
    // template.
    if (!chosenTemplate.isNull() && !chosenTemplate.toString().isEmpty())
        choice.templateId = chosenTemplate.toString();
    bool ok = false;
    // The conversion flag separates no seller from a number: a missing key fails to convert and
    // leaves sellerId empty, where the returned 0 alone would look like an id.
    const qint64 seller = map.value(QStringLiteral("seller")).toLongLong(&ok);
    if (ok)
        choice.sellerId = seller;
    co_return choice;
}

} // namespace oravela
