/*
 * Edits a landing page's name, status, SEO texts and CRM switch, and sends the service only the
 * entries that differ from those at opening. The constructor fills the fields from the page and
 * then takes a snapshot with body(); saving calls body() again and compares the two. The function
 * at the end runs the dialog and turns its outcome into saved, possibly saved or left.
 */
#include "features/marketing/widgets/landing_page_settings_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/marketing/marketing_api.h"
#include "core/json/json_changes.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/select/app_select_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

LandingPageSettingsDialog::LandingPageSettingsDialog(QWidget* context, QJsonObject page)
    : AppFormDialog(context, QStringLiteral("Configurações"))
    , m_page(std::move(page))
{
    setObjectName(QStringLiteral("landingPageSettingsDialog"));
    m_name = new QLineEdit(readText(m_page, u"name"));
    m_name->setObjectName(QStringLiteral("landingPageSettingsName"));
    m_nameFrame = new AppFieldFrame(QStringLiteral("Nome"), m_name);
    // Returns the message to show, or nullopt when the name is acceptable. save() triggers it
    // through validate(), so a name of spaces alone stops the save before a request is built.
    m_nameFrame->setValidator([name = m_name]() -> std::optional<QString> {
        if (name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome da landing page.");
        return std::nullopt;
    });
    fields()->addField(m_nameFrame);
    m_status = new AppSelectField(QStringLiteral("Status"));
    m_status->setObjectName(QStringLiteral("landingPageSettingsStatus"));
    m_status->setOptions({ { QStringLiteral("draft"), QStringLiteral("Rascunho") },
        { QStringLiteral("published"), QStringLiteral("Publicado") },
        { QStringLiteral("archived"), QStringLiteral("Arquivado") } });
    // A page without a status shows as draft. The snapshot then holds draft too, so this default
    // is not sent unless the user picks another status.
    m_status->setValue(readText(m_page, u"status", QStringLiteral("draft")));
    fields()->addField(m_status);
    m_seoTitle = new QLineEdit(readText(m_page, u"seo_title"));
    m_seoTitle->setObjectName(QStringLiteral("landingPageSeoTitle"));
    fields()->addField(new AppFieldFrame(QStringLiteral("Título SEO"), m_seoTitle));
    m_seoDescription = new QPlainTextEdit(readText(m_page, u"seo_description"));
    m_seoDescription->setObjectName(QStringLiteral("landingPageSeoDescription"));
    // Room for two lines of text plus 20 pixels: a line spacing of 16 gives a height of 52.
    m_seoDescription->setFixedHeight(m_seoDescription->fontMetrics().lineSpacing() * 2 + 20);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Descrição SEO"), m_seoDescription));
    auto* crm = new AppSwitchRow(QStringLiteral("Integrar com CRM"), QString(), nullptr);
    // The toggle is kept apart from its row because body() reads the checked state from it.
    m_crm = crm->toggle();
    m_crm->setObjectName(QStringLiteral("landingPageSettingsCrm"));
    m_crm->setChecked(readBool(m_page, u"integrate_crm"));
    fields()->addFullWidthField(crm);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("landingPageSettingsSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &LandingPageSettingsDialog::save);
    setActions({ cancel, save });
    m_saveAction = new SaveAction(this, save, QStringLiteral("Erro ao salvar"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->lockWhileSaving({ cancel });
    // Must come after all fields are filled, as it is the baseline for save(). It passes through
    // the same trimming and defaults as later calls: a stored " Promo " reads "Promo" both times
    // and counts as unchanged.
    m_opened = body();
}

LandingPageSettingsDialog::~LandingPageSettingsDialog() = default;

// Used for the snapshot as well as for the save, so a change in how a value is normalised here
// reaches both sides of the comparison.
QJsonObject LandingPageSettingsDialog::body() const
{
    // A select field with no value counts as draft, so the status is not sent as null.
    const QVariant status = m_status->value();
    return { { "name", m_name->text().trimmed() },
        { "status", status.isNull() ? QStringLiteral("draft") : status.toString() },
        { "seo_title", m_seoTitle->text().trimmed() }, { "seo_description", m_seoDescription->toPlainText().trimmed() },
        { "integrate_crm", m_crm->isChecked() } };
}

void LandingPageSettingsDialog::save()
{
    if (!m_nameFrame->validate())
        return;
    const QString id = jsonIdAsString(m_page.value(u"id")).value_or(QString());
    // Only what the user changed goes: a key the page never held stays unwritten, a stored text untrimmed.
    const QJsonObject page = changedEntries(m_opened, body());
    // The captures belong to the lambda, not to the coroutine's frame, so they are read before the
    // co_await and this body uses none of them after it.
    m_saveAction->run([id, page, lost = m_answerLost]() -> QCoro::Task<> {
        // With nothing changed the task completes without a request.
        if (page.isEmpty())
            co_return;
        // The service's reply is discarded, since the caller learns only whether the save went
        // through; the lost flag is the one detail passed out.
        QCoro::Task<> update
            = notingLostAnswer(discardValue(readProvider(marketingApiProvider).updateLandingPage(id, page)), lost);
        co_await std::move(update);
    });
}

QCoro::Task<std::optional<bool>> showLandingPageSettingsDialog(QWidget* context, QJsonObject page)
{
    auto* dialog = new LandingPageSettingsDialog(context, std::move(page));
    // Taken before the wait, so the flag can be read without touching the dialog once it has
    // closed.
    const std::shared_ptr<bool> lost = dialog->answerLost();
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, LandingPageSettingsDialog::dialogKey);
    // Tested before the lost flag, so a successful retry after a lost answer still reports true.
    if (answer && answer->toBool())
        co_return true;
    if (*lost)
        co_return false;
    co_return std::nullopt;
}

} // namespace oravela

#include "moc_landing_page_settings_dialog.cpp"
