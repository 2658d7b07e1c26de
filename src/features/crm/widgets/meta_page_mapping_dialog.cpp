/*
 * Gathers a page's fields in a form, turns them into a JSON body and sends it as a create or an
 * update. Whether m_existing holds a mapping decides the title, whether the Page ID can be edited,
 * the token's label, the switch's start and which of the two calls save() makes.
 * showMetaPageMappingDialog opens the form and waits for it. It shares the m_lost flag with the
 * requests, so a save whose answer was lost still counts as a possible change once the dialog is
 * gone.
 */
#include "features/crm/widgets/meta_page_mapping_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/social_marketing/social_marketing_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/models/meta_leads_rules.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

MetaPageMappingDialog::MetaPageMappingDialog(QWidget* context, std::optional<QJsonObject> existing)
    : AppFormDialog(context, existing ? QStringLiteral("Editar página Meta") : QStringLiteral("Vincular página Meta"),
        Sizing { .requestedWidth = 520, .heightFraction = 0.85 })
    , m_existing(std::move(existing))
{
    setObjectName(QStringLiteral("metaPageMappingDialog"));
    // An empty object stands in for a new page, so the reads below fall back to blank text, and
    // the platform to "facebook".
    const QJsonObject mapping = m_existing.value_or(QJsonObject());
    const bool isNew = !m_existing;
    fields()->setTwoColumns(false);
    m_pageId = new QLineEdit(readText(mapping, u"page_id"));
    m_pageId->setObjectName(QStringLiteral("metaMappingPageId"));
    m_pageId->setReadOnly(!isNew);
    m_pageId->setInputMethodHints(Qt::ImhDigitsOnly);
    auto* pageIdFrame = new AppFieldFrame(QStringLiteral("Page ID"), m_pageId);
    pageIdFrame->setHelperText(QStringLiteral("Só números: é o ID da página no Facebook, não o @ do perfil"), 2);
    // A linked page keeps its id: only a new one is checked.
    if (isNew)
        pageIdFrame->setValidator([edit = m_pageId] { return metaPageIdError(edit->text()); }, true);
    fields()->addFullWidthField(pageIdFrame);
    m_pageName = new QLineEdit(readText(mapping, u"page_name"));
    m_pageName->setObjectName(QStringLiteral("metaMappingPageName"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome da página"), m_pageName));
    m_platform = new AppSelectField(QStringLiteral("Plataforma"));
    m_platform->setObjectName(QStringLiteral("metaMappingPlatform"));
    m_platform->setOptions({ labeledValueOption(QStringLiteral("Facebook"), QStringLiteral("facebook")),
        labeledValueOption(QStringLiteral("Instagram"), QStringLiteral("instagram")) });
    m_platform->setValue(readText(mapping, u"platform", QStringLiteral("facebook")));
    fields()->addFullWidthField(m_platform);
    // Starts blank for a linked page too: nothing from the mapping is put in it, and save() passes
    // a blank token on to metaMappingBody as it is.
    m_token = new QLineEdit;
    m_token->setObjectName(QStringLiteral("metaMappingToken"));
    // A secret: typed hidden, never predicted, corrected or remembered by the input method.
    m_token->setEchoMode(QLineEdit::Password);
    m_token->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    auto* tokenFrame = new AppFieldFrame(
        isNew ? QStringLiteral("Access token") : QStringLiteral("Novo access token (opcional)"), m_token);
    tokenFrame->setHelperText(QStringLiteral("Sem o token do Gerenciador a página não entrega os leads"), 2);
    fields()->addFullWidthField(tokenFrame);
    auto* active = new AppSwitchRow(QStringLiteral("Ativo"), QString(), nullptr);
    m_active = active->toggle();
    m_active->setObjectName(QStringLiteral("metaMappingActive"));
    const QJsonValue storedActive = mapping.value(u"is_active");
    // A new page starts active. For a linked one only a JSON true turns the switch on: a missing
    // field, 1 or "true" leaves it off.
    m_active->setChecked(isNew || (storedActive.isBool() && storedActive.toBool()));
    fields()->addFullWidthField(active);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"));
    m_saveButton->setObjectName(QStringLiteral("metaMappingSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &MetaPageMappingDialog::save);
    setActions({ cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // The inputs are locked along with Cancelar, so the form cannot drift from the body being
    // sent.
    m_saveAction->lockWhileSaving({ cancel, m_pageId, m_pageName, m_platform, m_token, m_active });
}

void MetaPageMappingDialog::save()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    MetaMappingInputs inputs;
    inputs.isNew = !m_existing;
    inputs.pageId = m_pageId->text();
    inputs.pageName = m_pageName->text();
    inputs.platform = m_platform->value().toString();
    inputs.accessToken = m_token->text();
    inputs.active = m_active->isChecked();
    const QJsonObject body = metaMappingBody(inputs);
    // Whole bodies are compared: pressing Salvar again after a failure with nothing changed
    // continues the same action, while a change to the name alone makes the body differ and starts
    // a new one.
    if (body != m_lastSent)
        m_saveAction->startNewAction();
    m_lastSent = body;
    const SocialMarketingApi& api = readProvider(socialMarketingApiProvider);
    // The request holds its own share of the flag, so it can set it without going through the
    // dialog.
    const std::shared_ptr<bool> lost = m_lost;
    if (m_existing) {
        // The id comes from the mapping the dialog was opened with; it is the record's own id, not
        // the Page ID shown in the form.
        const QString id = jsonIdAsString(m_existing->value(u"id")).value_or(QString());
        m_saveAction->run([&api, id, body, lost] {
            return notingLostAnswer(discardValue(api.updateMetaPageMapping(id, body)), lost);
        });
    } else {
        m_saveAction->run(
            [&api, body, lost] { return notingLostAnswer(discardValue(api.createMetaPageMapping(body)), lost); });
    }
}

QCoro::Task<bool> showMetaPageMappingDialog(QWidget* context, std::optional<QJsonObject> existing)
{
    auto* dialog = new MetaPageMappingDialog(context, std::move(existing));
    // Taken before the wait, because the dialog may be deleted by the time the answer is here.
    const std::shared_ptr<bool> lost = dialog->lostAnswer();
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, MetaPageMappingDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Cancelling after a lost answer gives true, so the caller reads the pages again; cancelling
    // with none lost gives false.
    co_return (answer && answer->toBool()) || *lost;
}

} // namespace oravela

#include "moc_meta_page_mapping_dialog.cpp"
