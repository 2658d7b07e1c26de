#include "features/terms_settings/term_templates_tab.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

QString templateId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

QString contentBody(const QJsonObject& record) { return readText(record.value(u"content").toObject(), u"body"); }

QCoro::Task<TermTemplatesData> fetchTemplatesData(const PrintSettingsApi* api)
{
    // Both run together; each is awaited to its end before a failure is passed on.
    QCoro::Task<JsonList> templatesTask = api->getTermContractTemplates();
    QCoro::Task<JsonList> printTask = api->getPrintTemplates();
    TermTemplatesData data;
    std::exception_ptr failure;
    try {
        data.templates = co_await std::move(templatesTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        const JsonList layouts = co_await std::move(printTask);
        for (const QJsonObject& layout : layouts) {
            if (readText(layout, u"template_type") != u"wristband")
                data.printTemplates.append(layout);
        }
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

} // namespace

TermTemplatesTab::TermTemplatesTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("termTemplatesTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("termTemplatesScaffold"));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Documentos"));
    header->setSubtitle(QStringLiteral("Termos, contratos e documentos reutilizáveis da clínica."));
    m_scaffold->setHeader(header);
    m_scaffold->setContent(buildBody());
    m_scaffold->setEmptyState(new EmptyState(
        QStringLiteral("Nenhum documento cadastrado."), QStringLiteral("Crie o primeiro para usar no prontuário.")));
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &TermTemplatesTab::load);
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &TermTemplatesTab::redraw);
    load();
}

TermTemplatesTab::~TermTemplatesTab() = default;

QWidget* TermTemplatesTab::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_search = new QLineEdit(body);
    m_search->setObjectName(QStringLiteral("termTemplatesSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar modelo"));
    m_search->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    m_search->setMaximumWidth(320);
    connect(m_search, &QLineEdit::textChanged, this, [this] { redraw(); });
    column->addWidget(m_search);
    m_cards = new DataCardList(cardContent(), body);
    m_cards->setObjectName(QStringLiteral("termTemplatesCards"));
    m_cards->setFitsContent(true);
    connect(m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& record, const QString& key) {
        if (key == u"copy")
            copyContent(record);
        else if (key == u"delete")
            deleteTemplate(record);
    });
    column->addWidget(m_cards);
    m_noMatch = new QLabel(QStringLiteral("Nenhum documento corresponde aos filtros."), body);
    m_noMatch->setObjectName(QStringLiteral("termTemplatesNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_noMatch);
    column->addStretch(1);
    return body;
}

RecordCardContent TermTemplatesTab::cardContent() const
{
    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("description"); };
    content.title = [](const QJsonObject& record) {
        const QString name = readText(record, u"name");
        return name.isEmpty() ? QStringLiteral("—") : name;
    };
    content.titleBadges = [this](const QJsonObject& record) {
        QList<RecordCardBadge> badges;
        if (record.value(u"auto_dispatch").toBool(false))
            badges.append({ QStringLiteral("Envio automático"), BadgeTone::success });
        if (const QString layout = printTemplateName(record); !layout.isEmpty())
            badges.append({ layout, BadgeTone::info });
        return badges;
    };
    content.actions
        = { RecordAction { QStringLiteral("copy"), QStringLiteral("content_copy"), QStringLiteral("Copiar conteúdo") },
              RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } };
    return content;
}

// The name of the record's print template among the loaded ones; empty when it has none or it is unknown.
QString TermTemplatesTab::printTemplateName(const QJsonObject& record) const
{
    const std::optional<QString> wanted = jsonIdAsString(record.value(u"print_template_id"));
    if (!wanted || !m_state.hasValue())
        return {};
    for (const QJsonObject& layout : m_state.value()->printTemplates) {
        if (jsonIdAsString(layout.value(u"id")) == wanted) {
            const QString name = readText(layout, u"name");
            return name.isEmpty() ? QStringLiteral("—") : name;
        }
    }
    return {};
}

void TermTemplatesTab::load()
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, fetchTemplatesData(&readProvider(printSettingsApiProvider)),
        [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

void TermTemplatesTab::loaded(std::exception_ptr error)
{
    // A reload that fails keeps the list on screen; the notice says why either way.
    if (error)
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar modelos"), error));
    redraw();
}

JsonList TermTemplatesTab::filteredTemplates() const
{
    if (!m_state.hasValue())
        return {};
    const QString needle = m_search->text().trimmed().toLower();
    JsonList matches;
    for (const QJsonObject& record : m_state.value()->templates) {
        const QStringList texts = { readText(record, u"name"), printTemplateName(record), contentBody(record) };
        // Letter case only: accents are matched as typed.
        if (needle.isEmpty() || texts.join(u' ').toLower().contains(needle))
            matches.append(record);
    }
    std::stable_sort(matches.begin(), matches.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return readText(a, u"name").toLower() < readText(b, u"name").toLower();
    });
    return matches;
}

void TermTemplatesTab::redraw()
{
    const int total = m_state.hasValue() ? int(m_state.value()->templates.size()) : 0;
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar modelos: ") + m_state.error());
    m_scaffold->setStatus(pageStatusOf(m_state, total == 0));
    const JsonList shown = filteredTemplates();
    m_cards->setShowActions(canWrite());
    m_cards->setRecords(shown);
    m_cards->setVisible(!shown.isEmpty());
    m_noMatch->setVisible(shown.isEmpty() && total > 0);
}

// Only the plain text goes: the formatting stays in the template.
void TermTemplatesTab::copyContent(const QJsonObject& record)
{
    const QString body = contentBody(record);
    if (body.trimmed().isEmpty()) {
        AppNotice::show(this, QStringLiteral("Modelo sem conteúdo para copiar"));
        return;
    }
    if (copyToClipboard(body, this))
        AppNotice::show(this, QStringLiteral("Conteúdo copiado para a área de transferência"));
}

bool TermTemplatesTab::canWrite() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

void TermTemplatesTab::deleteTemplate(const QJsonObject& record)
{
    if (!canWrite())
        return;
    const QString id = templateId(record);
    ConfirmOptions question { QStringLiteral("Excluir modelo"),
        QStringLiteral("Excluir \"%1\"?").arg(readText(record, u"name")), QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), true };
    whileAlive(this, confirmAction(this, question), [this, id](bool confirmed) {
        if (!confirmed)
            return;
        whileAlive(
            this, readProvider(printSettingsApiProvider).deleteTermContractTemplate(id),
            [this] {
                AppNotice::show(this, QStringLiteral("Modelo excluído."));
                load();
            },
            [this](std::exception_ptr error) {
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            });
    });
}

} // namespace oravela

#include "moc_term_templates_tab.cpp"
