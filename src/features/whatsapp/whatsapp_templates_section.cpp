#include "features/whatsapp/whatsapp_templates_section.h"

#include "core/api/whatsapp/whatsapp_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/whatsapp/widgets/whatsapp_confirmed_write.h"
#include "features/whatsapp/widgets/whatsapp_template_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

constexpr int templateCardHeight = 220;
constexpr int templateCardGap = 16;

bool mayWriteTemplates()
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("whatsapp.write"));
}

bool mayDeleteTemplates()
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("whatsapp"), QStringLiteral("delete"));
}

} // namespace

WhatsAppTemplatesSection::WhatsAppTemplatesSection(
    JsonList templates, std::function<QCoro::Task<>()> onChanged, bool showHeader, QWidget* parent)
    : QWidget(parent)
    , m_templates(std::move(templates))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("whatsAppTemplatesSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (showHeader) {
        auto* title = new QLabel(QStringLiteral("Mensagens prontas"), this);
        title->setProperty("textRole", QStringLiteral("subtitle"));
        column->addWidget(title);
        auto* about = new QLabel(QStringLiteral("Textos que você manda com um toque no atendimento (ou digitando / na "
                                                "conversa) e que as automações usam."),
            this);
        about->setWordWrap(true);
        about->setProperty("textRole", QStringLiteral("muted"));
        column->addWidget(about);
    }
    m_create = new AppCreateButton(
        QStringLiteral("Nova mensagem pronta"), AppIconKind::add, AppCreateButtonStyle::primary, true, this);
    m_create->setObjectName(QStringLiteral("templateCreate"));
    connect(m_create, &AppCreateButton::clicked, this, [this] { showTemplateDialog(std::nullopt); });
    column->addWidget(m_create, 0, Qt::AlignLeft);

    auto* empty = new AppSurfaceCard(this);
    auto* emptyContent = new QWidget(empty);
    auto* emptyColumn = new QVBoxLayout(emptyContent);
    auto* icon = new QLabel(emptyContent);
    icon->setPixmap(iconPixmap(u"chat", appColors().inkMuted, 40));
    emptyColumn->addWidget(icon, 0, Qt::AlignCenter);
    auto* emptyTitle = new QLabel(QStringLiteral("Você ainda não tem mensagens prontas"), emptyContent);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setProperty("textRole", QStringLiteral("subtitle"));
    emptyColumn->addWidget(emptyTitle);
    m_emptyMessage = new QLabel(emptyContent);
    m_emptyMessage->setTextFormat(Qt::PlainText);
    m_emptyMessage->setObjectName(QStringLiteral("templatesEmptyMessage"));
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    m_emptyMessage->setWordWrap(true);
    m_emptyMessage->setProperty("textRole", QStringLiteral("muted"));
    emptyColumn->addWidget(m_emptyMessage);
    empty->setContent(emptyContent);
    m_empty = empty;
    column->addWidget(m_empty);

    m_grid = new QWidget(this);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(templateCardGap);
    column->addWidget(m_grid);
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, [this] {
        if (mayWriteTemplates() != m_canWrite || mayDeleteTemplates() != m_canDelete)
            redraw();
    });
    redraw();
}

WhatsAppTemplatesSection::~WhatsAppTemplatesSection() = default;

void WhatsAppTemplatesSection::setTemplates(JsonList templates)
{
    // The cards own their open menus and the keyboard's focus: the same list keeps them.
    if (templates == m_templates)
        return;
    m_templates = std::move(templates);
    redraw();
}

void WhatsAppTemplatesSection::redraw()
{
    const bool canWrite = mayWriteTemplates();
    const bool canDelete = mayDeleteTemplates();
    m_canWrite = canWrite;
    m_canDelete = canDelete;
    m_create->setVisible(canWrite);
    m_emptyMessage->setText(canWrite
            ? QStringLiteral("Crie as mensagens que você repete todo dia: confirmação, lembrete, endereço, preparo.")
            : QStringLiteral("Peça a um administrador para cadastrar as mensagens prontas."));
    m_empty->setVisible(m_templates.isEmpty());
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const QJsonObject& record : std::as_const(m_templates))
        m_cards.append(buildCard(record, canWrite, canDelete));
    m_columns = 0;
    layOutCards();
}

void WhatsAppTemplatesSection::layOutCards()
{
    const int columns = whatsAppTemplateColumns(window()->width());
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (qsizetype index = 0; index < m_cards.size(); ++index) {
        m_gridLayout->addWidget(m_cards.at(index), int(index / columns), int(index % columns));
        // Made while the grid may be hidden: nothing else would show them.
        m_cards.at(index)->show();
    }
    for (int c = 0; c < 3; ++c)
        m_gridLayout->setColumnStretch(c, c < columns ? 1 : 0);
    m_grid->setVisible(!m_cards.isEmpty());
}

void WhatsAppTemplatesSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutCards();
}

AppSurfaceCard* WhatsAppTemplatesSection::buildCard(const QJsonObject& record, bool canWrite, bool canDelete)
{
    auto* card = new AppSurfaceCard(m_grid);
    card->setObjectName(QStringLiteral("templateCard"));
    card->setFixedHeight(templateCardHeight);
    auto* content = new QWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* name = new ElidedLabel(readText(record, u"name"), content);
    name->setObjectName(QStringLiteral("templateCardName"));
    name->setMaxLines(2);
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    top->addWidget(name, 1, Qt::AlignTop);
    if (canWrite || canDelete) {
        auto* more = new AppIconButton(AppIconKind::settings, QStringLiteral("Ações"), content, 20, 32);
        more->setObjectName(QStringLiteral("templateCardMenu"));
        more->setIconName(QStringLiteral("more_vert"));
        auto* menu = new QMenu(more);
        if (canWrite)
            menu->addAction(QStringLiteral("Editar"), this, [this, record] { showTemplateDialog(record); });
        if (canDelete) {
            const QString id = jsonIdAsString(record.value(u"id")).value_or(QString());
            menu->addAction(QStringLiteral("Excluir"), this, [this, id] { deleteTemplate(id); });
        }
        connect(more, &AppIconButton::clicked, menu,
            [more, menu] { menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
        top->addWidget(more, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    auto* badge = new AppBadge(
        whatsAppTemplateCategoryLabel(readOptionalText(record, u"category")), BadgeTone::neutral, {}, content);
    badge->setObjectName(QStringLiteral("templateCardCategory"));
    column->addWidget(badge, 0, Qt::AlignLeft);
    auto* body = new ElidedLabel(readText(record, u"body"), content);
    body->setObjectName(QStringLiteral("templateCardBody"));
    body->setMaxLines(5);
    body->setColor(appColors().inkSoft);
    column->addWidget(body);
    column->addStretch(1);
    card->setContent(content);
    return card;
}

QCoro::Task<> WhatsAppTemplatesSection::showTemplateDialog(std::optional<QJsonObject> record)
{
    QPointer<WhatsAppTemplatesSection> self(this);
    const bool editing = record.has_value();
    const auto lost = std::make_shared<bool>(false);
    QCoro::Task<bool> dialog = showWhatsAppTemplateDialog(this, std::move(record), lost);
    const bool saved = co_await std::move(dialog);
    if (!self)
        co_return;
    if (!saved) {
        // Left after a lost answer: the message may be stored, so the list is read again.
        if (*lost) {
            QCoro::Task<> reloading = m_onChanged();
            co_await std::move(reloading);
        }
        co_return;
    }
    QCoro::Task<> reloading = m_onChanged();
    co_await std::move(reloading);
    if (self)
        AppNotice::show(
            this, editing ? QStringLiteral("Mensagem pronta atualizada") : QStringLiteral("Mensagem pronta criada"));
}

QCoro::Task<> WhatsAppTemplatesSection::deleteTemplate(QString id)
{
    WhatsAppConfirmedWrite steps;
    steps.question = { QStringLiteral("Excluir mensagem pronta"),
        QStringLiteral("Excluir esta mensagem pronta? Ela deixa de aparecer no atendimento e não dá para desfazer."),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    steps.write = [id] { return readProvider(whatsAppApiProvider).deleteWhatsAppTemplate(id); };
    steps.reload = m_onChanged;
    steps.failureText = [](std::exception_ptr) {
        return QStringLiteral("Não foi possível excluir a mensagem pronta. Tente de novo.");
    };
    QCoro::Task<> deleting = runConfirmedWrite(this, std::move(steps));
    co_await std::move(deleting);
}

} // namespace oravela

#include "moc_whatsapp_templates_section.cpp"
