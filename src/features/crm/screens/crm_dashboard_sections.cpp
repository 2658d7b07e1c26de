/*
 * Turns one dashboard reply into a column of titled sections, each made of cards and rows.
 * buildCrmDashboardContent() reads the lists from the reply and gives each section a fill
 * function, which runs at once and adds its widgets to the section's layout. Most row widgets are
 * created without a parent and are adopted when they enter a layout. Nothing here is updated
 * later: a new reply means a new content widget. Clicks leave through the callbacks in
 * CrmDashboardActions, which the connections copy together with the lead they concern.
 */
#include "features/crm/screens/crm_dashboard_sections.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/origin_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_wrap.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/crm/crm_format.h"
#include "features/crm/crm_status_badge.h"
#include "features/crm/models/crm_dashboard_rules.h"
#include "features/crm/widgets/crm_activity_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The colour is painted into the pixmap, so an icon keeps the palette in force when it was built
// until the content is built again.
QLabel* crmDashboardIcon(const QString& name, const QColor& color, QWidget* parent, int size = 22)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(iconPixmap(name, color, size));
    icon->setFixedSize(size, size);
    return icon;
}

// Takes the styling of makeWrappedLabel() but turns wrapping off again, for short texts such as
// figures that should stay on one line.
QLabel* crmDashboardLine(const QString& text, QWidget* parent, const char* role = nullptr)
{
    QLabel* label = makeWrappedLabel(text, parent, role);
    label->setWordWrap(false);
    return label;
}

// A titled section: the title 12 above a content that `fill` builds into the given column.
QWidget* crmDashboardSection(const QString& title, QWidget* parent, const std::function<void(QWidget*)>& fill)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeWrappedLabel(title, section, "title"));
    // The title goes in before fill runs, so whatever fill adds lands below it. The column is
    // already installed as the section's layout, which is how the fill functions reach it through
    // section->layout(). Since fill is called here and not stored, callers may capture their
    // locals by reference.
    fill(section);
    return section;
}

// A card holding rows one under the other, with 1 px dividers when asked.
QVBoxLayout* crmDashboardCard(QWidget* section, const QString& name, bool dividers = false)
{
    auto* card = new AppSurfaceCard(section);
    card->setObjectName(name);
    card->setPadding(QMargins(12, 8, 12, 8));
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    // With dividers the rows touch the lines between them, so no extra gap is added; without them
    // 4 px keeps the rows apart. The caller adds the dividers itself: this flag only sets the
    // spacing.
    rows->setSpacing(dividers ? 0 : 4);
    card->setContent(content);
    // Needs a section that already has a layout, as those from crmDashboardSection() do. The card
    // is appended, so anything the caller added earlier stays above it.
    section->layout()->addWidget(card);
    // Hands back the inner layout and not the card, so callers just add rows. Adding a widget to
    // it also gives that widget the card's content as its parent, which is why rows can be created
    // without one.
    return rows;
}

// Uses the same object name as the filled card would have, so the section's card is found by one
// name in both cases.
void crmDashboardEmptyCard(QWidget* section, const QString& name, const QString& text)
{
    crmDashboardCard(section, name)->addWidget(makeWrappedLabel(text, nullptr, "muted"));
}

// Has no parent yet; the row or list row that receives the icon takes it over.
QLabel* crmDashboardRowIcon(const QString& name) { return crmDashboardIcon(name, appColors().inkMuted, nullptr); }

// One row: an icon (or avatar), a title with its details under it, and the figure at the end.
QWidget* crmDashboardRow(QWidget* leading, const QString& title, const QString& details, QWidget* end)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    // The leading widget is required and is dereferenced here, whereas end may be null and is then
    // left out.
    leading->setParent(row);
    line->addWidget(leading);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeWrappedLabel(title, row));
    // Empty details add no label, so the row is a single line of text, as in the list of sources.
    if (!details.isEmpty())
        texts->addWidget(makeWrappedLabel(details, row, "caption"));
    // The stretch gives the texts all the spare width, which pushes the figure to the right edge.
    line->addLayout(texts, 1);
    if (end) {
        end->setParent(row);
        line->addWidget(end);
    }
    return row;
}

QLabel* crmDashboardFigure(const QString& text)
{
    QLabel* figure = crmDashboardLine(text, nullptr, "subtitle");
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return figure;
}

KpiCard* crmKeyFigure(QWidget* parent, const QString& label, const QString& value, const QString& icon)
{
    // The constructor wants an icon kind, so each card starts with the same one, and setIconName()
    // then sets the icon that belongs to the figure.
    auto* card = new KpiCard(label, value, AppIconKind::trendingUp, parent);
    card->setIconName(icon);
    return card;
}

QWidget* crmKeyFigures(const QJsonObject& reply, QWidget* parent)
{
    const AppColorsExt& colors = appColors();
    const KpiCard::Look won { colors.success, withOpacity(colors.success, 0.12), colors.success, {} };
    const KpiCard::Look lost { colors.danger, withOpacity(colors.danger, 0.12), colors.danger, {} };
    auto* figures = new QWidget(parent);
    // The order matters twice: it is the order on screen, and the lines below pick cards by index.
    // Adding or moving a card means adjusting those indices.
    QList<KpiCard*> cards {
        crmKeyFigure(figures, QStringLiteral("Total de leads"), crmFigureText(reply.value(u"total_leads")),
            QStringLiteral("people")),
        crmKeyFigure(figures, QStringLiteral("Em aberto"), crmFigureText(reply.value(u"open_count")),
            QStringLiteral("pending_actions")),
        crmKeyFigure(figures, QStringLiteral("Ganhos"), crmFigureText(reply.value(u"won_count")),
            QStringLiteral("emoji_events")),
        crmKeyFigure(
            figures, QStringLiteral("Perdidos"), crmFigureText(reply.value(u"lost_count")), QStringLiteral("cancel")),
        crmKeyFigure(figures, QStringLiteral("Taxa de conversão"),
            crmConversionRateText(reply.value(u"conversion_rate")), QStringLiteral("trending_up")),
        crmKeyFigure(figures, QStringLiteral("Valor em pipeline"), crmDashboardMoney(reply.value(u"pipeline_value")),
            QStringLiteral("account_balance_wallet")),
        crmKeyFigure(figures, QStringLiteral("Valor ganho"), crmDashboardMoney(reply.value(u"won_value")),
            QStringLiteral("paid")),
    };
    // Counting from 0, 2 is "Ganhos", 3 is "Perdidos", 5 is "Valor em pipeline" and 6 is "Valor
    // ganho". The won count and the won value share the success look, and the two money cards get
    // a fixed width of 240 for their longer texts.
    cards.at(2)->setLook(won);
    cards.at(3)->setLook(lost);
    cards.at(5)->setCardWidth(240);
    cards.at(6)->setCardWidth(240);
    cards.at(6)->setLook(won);
    for (KpiCard* card : cards)
        card->setObjectName(QStringLiteral("crmKeyFigure"));
    auto* column = new QVBoxLayout(figures);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new KpiWrap(cards, 16, figures));
    return figures;
}

void crmFillStages(QWidget* section, const JsonList& stages)
{
    // This section is shown even without stages, so an empty list gets an explanatory card in
    // place of an empty one.
    if (stages.isEmpty()) {
        crmDashboardEmptyCard(
            section, QStringLiteral("crmDashboardStages"), QStringLiteral("Nenhum estágio configurado"));
        return;
    }
    QVBoxLayout* rows = crmDashboardCard(section, QStringLiteral("crmDashboardStages"));
    for (const QJsonObject& stage : stages)
        rows->addWidget(crmDashboardRow(crmDashboardRowIcon(QStringLiteral("filter_alt")),
            readText(stage, u"stage_name"), crmDashboardMoney(stage.value(u"value_sum")),
            crmDashboardFigure(crmFigureText(stage.value(u"count")))));
}

// Expects a list with entries: the caller leaves the whole section out when there are none.
void crmFillSources(QWidget* section, const JsonList& sources)
{
    QVBoxLayout* rows = crmDashboardCard(section, QStringLiteral("crmDashboardSources"));
    for (const QJsonObject& source : sources) {
        // Leads without an origin arrive with an empty or absent source and are labelled "Sem
        // origem"; any other name goes through originText().
        const QString name = readText(source, u"source");
        rows->addWidget(crmDashboardRow(crmDashboardRowIcon(QStringLiteral("campaign")),
            name.isEmpty() ? QStringLiteral("Sem origem") : originText(name), QString(),
            crmDashboardFigure(crmFigureText(source.value(u"count")))));
    }
}

// Keeps the platforms that brought at least one lead, in their given order. Lead counts of 4, 0
// and 2 leave the first and third. If all are zero the result is empty and the caller drops the
// section.
JsonList crmAdPlatformsWithLeads(const JsonList& platforms)
{
    JsonList shown;
    for (const QJsonObject& platform : platforms) {
        if (crmDashboardCount(platform.value(u"leads_count")) > 0)
            shown.append(platform);
    }
    return shown;
}

void crmFillAdPlatforms(QWidget* section, const JsonList& platforms)
{
    // Added before the card is created, because both are appended to the same column and the
    // explanation belongs above the rows.
    section->layout()->addWidget(makeWrappedLabel(
        QStringLiteral("Leads de anúncios com taxa de conversão e LTV (valor ganho)."), section, "muted"));
    QVBoxLayout* rows = crmDashboardCard(section, QStringLiteral("crmDashboardAds"));
    for (const QJsonObject& platform : platforms) {
        // With figure texts 3 and 1 the line reads "3 ganhos · 1 perdidos · LTV " followed by the
        // formatted money.
        const QString details = crmFigureText(platform.value(u"won_count")) + QStringLiteral(" ganhos · ")
            + crmFigureText(platform.value(u"lost_count")) + QStringLiteral(" perdidos · LTV ")
            + crmDashboardMoney(platform.value(u"ltv"));
        // The comparison is exact, and every platform other than "google" gets the facebook icon.
        // A further platform would need its own case here.
        const bool google = readText(platform, u"platform") == u"google";
        rows->addWidget(
            crmDashboardRow(crmDashboardRowIcon(google ? QStringLiteral("ads_click") : QStringLiteral("facebook")),
                readText(platform, u"label"), details,
                crmDashboardFigure(crmOneDecimalRateText(platform.value(u"conversion_rate")))));
    }
}

// Each row takes an avatar where the other lists have an icon. The rate has its own formatter,
// separate from the one used for the ad platforms, so a change to one does not reach the other.
void crmFillResponsibles(QWidget* section, const JsonList& people)
{
    QVBoxLayout* rows = crmDashboardCard(section, QStringLiteral("crmDashboardResponsibles"));
    for (const QJsonObject& person : people) {
        auto* avatar = new AppSelectAvatar(readText(person, u"name"), readText(person, u"avatar_url"), 36);
        rows->addWidget(crmDashboardRow(avatar, readText(person, u"name"),
            crmFigureText(person.value(u"active_leads")) + QStringLiteral(" ativos · ")
                + crmFigureText(person.value(u"won_count")) + QStringLiteral(" ganhos"),
            crmDashboardFigure(crmResponsibleRateText(person.value(u"conversion_rate")))));
    }
}

void crmFillFollowUps(QWidget* section, const JsonList& followUps, const CrmDashboardActions& actions)
{
    QVBoxLayout* rows = crmDashboardCard(section, QStringLiteral("crmDashboardFollowUps"), true);
    const AppColorsExt& colors = appColors();
    bool first = true;
    for (const QJsonObject& followUp : followUps) {
        // std::exchange returns the old value and stores false, so the first pass adds no divider
        // and each later one does. Three follow-ups give two dividers, with none at the top or
        // bottom.
        if (!std::exchange(first, false))
            rows->addWidget(new DividerLine);
        const bool overdue = readBool(followUp, u"is_overdue");
        auto* title = new ElidedLabel(readText(followUp, u"lead_name", QStringLiteral("Lead")));
        auto* row = new AppInteractiveListRow(
            title, crmDashboardIcon(QStringLiteral("chevron_right"), colors.inkMuted, nullptr));
        row->setObjectName(QStringLiteral("crmDashboardFollowUp"));
        // An overdue follow-up gets the bell in the danger colour, any other the calendar icon in
        // the current accent.
        row->setLeading(overdue ? crmDashboardIcon(QStringLiteral("notifications_active"), colors.danger, nullptr)
                                : crmDashboardIcon(QStringLiteral("event"), currentAccent().primary, nullptr));
        const QString subtitle = crmFollowUpSubtitle(followUp);
        // Without a subtitle text the row is left with its title alone, with no blank line under
        // it.
        if (!subtitle.isEmpty())
            row->setSubtitle(makeWrappedLabel(subtitle, nullptr, "caption"));
        row->setClickable(true);
        // The callback is copied into the connection because actions is only a reference to the
        // caller's object, which may be gone by the time of the click. It takes no lead: every
        // follow-up row opens the same funnel page.
        QObject::connect(row, &AppInteractiveListRow::clicked, row, [open = actions.openFunnel] { open(); });
        rows->addWidget(row);
    }
}

QWidget* crmRecentLeadTitle(const QJsonObject& lead)
{
    auto* title = new QWidget;
    auto* line = new QHBoxLayout(title);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The name takes all the spare width and is the part that stretches, while the value and the
    // status badge sit after it at the right.
    line->addWidget(new ElidedLabel(crmLeadName(lead), title), 1);
    // No text means no value label at all, so a lead without a value to show has just its name and
    // status.
    if (const std::optional<QString> value = crmPositiveValueText(lead)) {
        auto* money = new ElidedLabel(*value, title);
        money->setObjectName(QStringLiteral("crmRecentLeadValue"));
        money->setColor(currentAccent().primary);
        // The label's font is copied, made heavier and set back, so its family and size stay as
        // they were.
        QFont strong = money->font();
        strong.setWeight(QFont::DemiBold);
        money->setFont(strong);
        line->addWidget(money);
    }
    auto* status = new CrmStatusBadge(crmLeadStatus(lead), title);
    line->addWidget(status);
    return title;
}

QWidget* crmRecentLeadDetails(const QJsonObject& lead, const CrmDashboardActions& actions)
{
    auto* details = new QWidget;
    auto* line = new QHBoxLayout(details);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(
        crmDashboardLine(originText(readText(lead, u"source", QStringLiteral("Sem origem"))), details, "caption"));
    QPushButton* call = makeTextButton(QStringLiteral("Registrar ligação"), details);
    call->setObjectName(QStringLiteral("crmRecentLeadCall"));
    call->setIcon(themedIcon(u"call", currentAccent().primary));
    // The lead is captured by value, since the list it comes from does not outlive the building of
    // the content. The trailing underscore is there because register is a reserved word in C++.
    QObject::connect(
        call, &QPushButton::clicked, details, [register_ = actions.registerCall, lead] { register_(lead); });
    line->addWidget(call);
    const QJsonObject assigned = readMap(lead, u"assigned_user");
    // Something has to take the spare width: the responsible's name when there is one, otherwise
    // an empty stretch. Without either, the origin and the button would spread across the row.
    if (!assigned.isEmpty())
        line->addWidget(
            new MemberAvatarRow(readText(assigned, u"name"), readText(assigned, u"avatar_url"), 20, details), 1);
    else
        line->addStretch(1);
    return details;
}

QWidget* crmRecentLeadEnd(const QJsonObject& lead, const CrmDashboardActions& actions)
{
    auto* end = new QWidget;
    auto* line = new QHBoxLayout(end);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    const QJsonObject stage = readMap(lead, u"stage");
    // A lead with no stage object gets no badge, and the edit button then stands alone at the end.
    if (!stage.isEmpty())
        line->addWidget(new AppBadge(readText(stage, u"name"), BadgeTone::sage, {}, end));
    auto* edit = new AppIconButton(AppIconKind::edit, QStringLiteral("Editar lead"), end, 20, 36);
    edit->setObjectName(QStringLiteral("crmRecentLeadEdit"));
    // Runs the same callback as a click on the row itself. Using end as the context object ends
    // the connection together with the row's widgets.
    QObject::connect(edit, &AppIconButton::clicked, end, [editLead = actions.editLead, lead] { editLead(lead); });
    line->addWidget(edit);
    return end;
}

void crmFillRecentLeads(QWidget* section, const JsonList& leads, const CrmDashboardActions& actions)
{
    // Like the stages, recent leads keep their section when empty and say so in a card.
    if (leads.isEmpty()) {
        crmDashboardEmptyCard(
            section, QStringLiteral("crmDashboardRecentLeads"), QStringLiteral("Nenhum lead cadastrado"));
        return;
    }
    QVBoxLayout* rows = crmDashboardCard(section, QStringLiteral("crmDashboardRecentLeads"), true);
    bool first = true;
    for (const QJsonObject& lead : leads) {
        // Same pattern as in the follow-ups: a divider before each row except the first.
        if (!std::exchange(first, false))
            rows->addWidget(new DividerLine);
        auto* row = new AppInteractiveListRow(crmRecentLeadTitle(lead), crmRecentLeadEnd(lead, actions));
        row->setObjectName(QStringLiteral("crmRecentLead"));
        row->setLeading(crmDashboardRowIcon(QStringLiteral("person")));
        row->setSubtitle(crmRecentLeadDetails(lead, actions));
        row->setClickable(true);
        // The row stands for its lead, so clicking it opens the editing; registering a call has
        // its own button in the details. Each connection holds its own copy of the lead, so rows
        // do not depend on the list or on each other.
        QObject::connect(
            row, &AppInteractiveListRow::clicked, row, [editLead = actions.editLead, lead] { editLead(lead); });
        rows->addWidget(row);
    }
}

} // namespace

// The order of the calls is the order on the page. Activity, key figures, stages and recent leads
// are there for every reply; origins, ad platforms, responsibles and follow-ups appear only when
// their lists have entries, so neither a bare title nor a double gap is left behind.
QWidget* buildCrmDashboardContent(const QJsonObject& reply, const CrmDashboardActions& actions, QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("crmDashboardContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(32);
    column->addWidget(new CrmActivityPanel(readMap(reply, u"activity"), content));
    // Capturing reply by reference works because crmDashboardSection() calls the function before
    // it returns. The same holds for the other sections below.
    column->addWidget(crmDashboardSection(QStringLiteral("Carteira de leads por data de entrada"), content,
        [&reply](QWidget* section) { section->layout()->addWidget(crmKeyFigures(reply, section)); }));
    column->addWidget(crmDashboardSection(QStringLiteral("Leads por estágio"), content,
        [&reply](QWidget* section) { crmFillStages(section, readList(reply, u"counts_by_stage")); }));
    // Read once into a local, which serves both the emptiness test and the rows.
    const JsonList sources = readList(reply, u"leads_by_source");
    if (!sources.isEmpty())
        column->addWidget(crmDashboardSection(QStringLiteral("Leads por origem"), content,
            [&sources](QWidget* section) { crmFillSources(section, sources); }));
    // The test below applies to the filtered list, so platforms that are present but have no leads
    // do not bring up the section.
    const JsonList ads = crmAdPlatformsWithLeads(readList(reply, u"ad_platform_performance"));
    if (!ads.isEmpty())
        column->addWidget(crmDashboardSection(
            QStringLiteral("Meta e Google"), content, [&ads](QWidget* section) { crmFillAdPlatforms(section, ads); }));
    const JsonList responsibles = readList(reply, u"top_responsibles");
    if (!responsibles.isEmpty())
        column->addWidget(crmDashboardSection(QStringLiteral("Top responsáveis"), content,
            [&responsibles](QWidget* section) { crmFillResponsibles(section, responsibles); }));
    const JsonList followUps = readList(reply, u"follow_ups");
    if (!followUps.isEmpty())
        column->addWidget(crmDashboardSection(QStringLiteral("Follow-ups"), content,
            [&followUps, &actions](QWidget* section) { crmFillFollowUps(section, followUps, actions); }));
    column->addWidget(
        crmDashboardSection(QStringLiteral("Leads recentes"), content, [&reply, &actions](QWidget* section) {
            crmFillRecentLeads(section, readList(reply, u"recent_leads"), actions);
        }));
    return content;
}

} // namespace oravela
