// The rules of the CRM pages without widgets: the indicators' origins, rates, money and follow-up days, the loss
// reasons typed one a line, the spreadsheet's columns and request, and the lead-ads settings and page mappings.

#include "features/crm/models/crm_dashboard_rules.h"
#include "features/crm/models/crm_lead_export.h"
#include "features/crm/models/crm_leads_query.h"
#include "features/crm/models/crm_loss_reasons.h"
#include "features/crm/models/meta_leads_rules.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Builds the reply in the shape that the reader expects. The count is a fixed 1 because the
// expected origins do not depend on it.
QJsonObject crmSourcesReply(const QStringList& sources)
{
    QJsonArray rows;
    for (const QString& source : sources)
        rows.append(QJsonObject { { "source", source }, { "count", 1 } });
    return QJsonObject { { "leads_by_source", rows } };
}

// Goes through metaMappingTitle, so a page without a name appears here under the title that
// function gives it, which is its ID in the case below.
QStringList crmMappingNames(const JsonList& mappings)
{
    QStringList names;
    for (const QJsonObject& mapping : mappings)
        names.append(metaMappingTitle(mapping));
    return names;
}

} // namespace

// Sorting by character code puts capitals before small letters: "Site" comes before "google"
// because S is 83 and g is 103. A locale-aware sort would give another order. Blank origins, the
// "Sem origem" label and rows without a source are all dropped, so none of them can be picked as a
// filter.
TEST(CrmDashboardRules, OriginsAreDistinctNamedAndSortedByCharacterCode)
{
    const struct
    {
        const char* name;
        // Empty stands for a reply that has not arrived, which must give no origins rather than an
        // error.
        std::optional<QJsonObject> reply;
        QStringList expected;
    } cases[] = {
        { "no reply", std::nullopt, {} },
        { "blank, no origin and a repeat dropped", crmSourcesReply({ "A", "", "Sem origem", "A" }), { "A" } },
        { "capitals first", crmSourcesReply({ "site", "Indicação", "google", "Site" }),
            { "Indicação", "Site", "google", "site" } },
        { "a row without source", QJsonObject { { "leads_by_source", QJsonArray { QJsonObject { { "count", 2 } } } } },
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crmAvailableSources(c.reply), c.expected);
    }
}

// A chosen origin that is missing from the list is added, so the selector can still show the
// current choice, here "feira" ahead of "google". One already listed is not doubled, and with no
// choice the list stays as it is.
TEST(CrmDashboardRules, TheChosenOriginStaysOfferedBesideTheUnfilteredOnes)
{
    EXPECT_EQ(crmSourceOptions({ "google", "site" }, QStringLiteral("site")), (QStringList { "google", "site" }));
    EXPECT_EQ(
        crmSourceOptions({ "google", "site" }, QStringLiteral("feira")), (QStringList { "feira", "google", "site" }));
    EXPECT_EQ(crmSourceOptions({}, QStringLiteral("site")), QStringList { "site" });
    EXPECT_EQ(crmSourceOptions({ "site" }, std::nullopt), QStringList { "site" });
}

TEST(CrmDashboardRules, RatesReadInPortugueseWithTheirOwnNumberRules)
{
    const struct
    {
        QJsonValue value;
        // Drops a zero decimal, so 25 stays "25%", and also accepts a number sent as text with a
        // comma.
        const char* keyFigure;
        // Always keeps one decimal, even for nothing at all: a missing rate is "0,0%".
        const char* oneDecimal;
        // Formats numbers with one decimal but takes no texts: "12,5" gives a bare "0%", the same
        // as a missing rate. This is why the three columns can't share one formatter.
        const char* responsible;
    } cases[] = {
        { 25, "25%", "25,0%", "25,0%" },
        { 12.5, "12,5%", "12,5%", "12,5%" },
        { "12,5", "12,5%", "12,5%", "0%" },
        { 33.333, "33,3%", "33,3%", "33,3%" },
        { QJsonValue(QJsonValue::Undefined), "0%", "0,0%", "0%" },
        { "abc", "0%", "0,0%", "0%" },
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        EXPECT_EQ(crmConversionRateText(c.value), QString::fromUtf8(c.keyFigure));
        EXPECT_EQ(crmOneDecimalRateText(c.value), QString::fromUtf8(c.oneDecimal));
        EXPECT_EQ(crmResponsibleRateText(c.value), QString::fromUtf8(c.responsible));
    }
    // The second argument limits the reader to real numbers. Without it the same text gives
    // "12,5%", as the table shows.
    EXPECT_EQ(crmOneDecimalRateText(QJsonValue("12,5"), true), u"0,0%") << "a text is no number here";
}

TEST(CrmDashboardRules, FiguresMoneyAndCountsAsTheServiceSentThem)
{
    EXPECT_EQ(crmDashboardMoney(QJsonValue("1234,5")), QStringLiteral("R$\u00a01.234,50"));
    EXPECT_EQ(crmDashboardMoney(QJsonValue(QJsonValue::Undefined)), QStringLiteral("R$\u00a00,00"));
    // A text with both a dot and a comma can't be read as a number, so it ends as zero money, just
    // like a missing value.
    EXPECT_EQ(crmDashboardMoney(QJsonValue("1.234,50")), QStringLiteral("R$\u00a00,00")) << "unreadable is zero";
    EXPECT_EQ(crmFigureText(QJsonValue("12")), u"12");
    EXPECT_EQ(crmFigureText(QJsonValue(7)), u"7");
    EXPECT_EQ(crmFigureText(QJsonValue(QJsonValue::Null)), u"0");
    // Unlike crmFigureText, which shows the text "12" as it came, this one turns a text into 0.
    // Use it for comparisons and the other for display.
    EXPECT_EQ(crmDashboardCount(QJsonValue("4")), 0) << "counts the page compares are numbers only";
    EXPECT_EQ(crmDashboardCount(QJsonValue(4)), 4);
}

// The parts come in a fixed order, description, overdue word, day, joined by a middle dot, and
// absent ones leave no separator behind. The exception is an overdue item whose day can't be read:
// it keeps the separator after "Atrasado" with nothing following. The midnight case guards the day
// itself: moving 00:00 UTC to a Brazilian clock would show the 14th instead of the 15th.
TEST(CrmDashboardRules, AFollowUpDayIsACalendarDateAndOverdueOnesSaySo)
{
    const struct
    {
        const char* name;
        QJsonObject followUp;
        const char* expected;
    } cases[] = {
        { "description and day", { { "description", "Ligar" }, { "date", "2026-12-14" } }, "Ligar · 14/12/2026" },
        { "a midnight instant keeps its day", { { "date", "2026-12-15T00:00:00Z" }, { "is_overdue", false } },
            "15/12/2026" },
        { "overdue without a readable day",
            { { "description", "Ligar" }, { "date", "amanhã" }, { "is_overdue", true } }, "Ligar · Atrasado · " },
        { "overdue", { { "date", "2026-12-10" }, { "is_overdue", true } }, "Atrasado · 10/12/2026" },
        { "nothing", {}, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crmFollowUpSubtitle(c.followUp), QString::fromUtf8(c.expected));
    }
}

// Splitting and checking are separate steps. The first trims, drops blank lines and keeps the
// first of exact repeats, so "Preço" and "preço" are two reasons. It does not cut the list to the
// limit, which is left to crmLossReasonsError.
TEST(CrmLossReasons, LinesAreTrimmedKeptOnceAndLimitedTo50Of255)
{
    const struct
    {
        const char* name;
        QString text;
        QStringList expected;
    } cases[] = {
        { "blank lines and spaces", QStringLiteral("  Preço \n\n   \nSem horário\n"), { "Preço", "Sem horário" } },
        { "a repeat once, case counts", QStringLiteral("Preço\npreço\nPreço"), { "Preço", "preço" } },
        { "CRLF as LF", QStringLiteral("Preço\r\nSem horário\r\n"), { "Preço", "Sem horário" } },
        { "empty", QString(), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crmLossReasonsFromText(c.text), c.expected);
    }
    // The lines are numbered to make them distinct. Identical ones would collapse into a single
    // reason and never reach the limit.
    const auto many = [](int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines.append(QStringLiteral("Motivo %1").arg(i));
        return crmLossReasonsFromText(lines.join(u'\n'));
    };
    // 50 is the last count accepted and 51 the first refused.
    EXPECT_FALSE(crmLossReasonsError(many(50)));
    EXPECT_EQ(crmLossReasonsError(many(51)), u"Use até 50 motivos, com até 255 caracteres cada.");
    // The length is counted in characters, not bytes: 255 of "é" pass although they take 510 bytes
    // in UTF-8. The next line shows that 256 is too many.
    EXPECT_FALSE(crmLossReasonsError({ QString(255, u'é') }));
    EXPECT_TRUE(crmLossReasonsError({ QString(256, u'a') }));
}

TEST(CrmLeadExport, ColumnsTravelInTheirOrderAndOnlyWhenSomeAreLeftOut)
{
    // A QSet has no order of its own, so crmExportColumnsInOrder must restore the spreadsheet's
    // order from the column list.
    QSet<QString> chosen;
    for (const auto& column : crmExportColumns())
        chosen.insert(column.first);
    CrmLeadsQuery query;
    query.search = QStringLiteral("ana");
    // "none" is a special choice in place of a member id, and it reaches the export filter
    // unchanged.
    query.responsible = QStringLiteral("none");
    query.tagId = QStringLiteral("ct1");
    query.range.min = 100;
    query.sort = QStringLiteral("value");
    // With the full set chosen the filter's columns stay empty, so an empty list means all columns
    // and not none.
    const CrmLeadExportFilter all = crmLeadExportFilter(query, crmExportColumnsInOrder(chosen));
    EXPECT_TRUE(all.columns.isEmpty());
    EXPECT_EQ(all.q, u"ana");
    EXPECT_EQ(all.assignedUserId, u"none");
    EXPECT_EQ(all.tags, QStringList { "ct1" });
    // Leaving out a single column is enough for the remaining ten to be sent by name, in their
    // order.
    chosen.remove(QStringLiteral("tags"));
    const QStringList ten = crmExportColumnsInOrder(chosen);
    EXPECT_EQ(ten,
        (QStringList {
            "name", "phone", "whatsapp", "email", "stage", "assigned", "status", "source", "value", "created_at" }));
    EXPECT_EQ(crmLeadExportFilter(query, ten).columns, ten);
    // The search is an optional that stays unset, rather than an empty text, when nothing was
    // typed.
    EXPECT_FALSE(crmLeadExportFilter(CrmLeadsQuery(), ten).q) << "no search, no q";
    // The date is written day first with hyphens, so 5 March 2026 gives 05-03-2026. The name
    // carries no extension.
    EXPECT_EQ(crmLeadExportFileName(QDate(2026, 3, 5)), u"leads_05-03-2026");
}

TEST(MetaLeadsRules, ALoadReadsTheAddressesAndOnlyTrueSwitchesOn)
{
    // The three flags are true, the text "true" and the number 1. Only the JSON true may switch
    // something on, so the other two must read as off.
    const QJsonObject integrations { { "integration",
                                         QJsonObject { { "meta_capi_enabled", true },
                                             { "google_leads_enabled", "true" }, { "google_offline_enabled", 1 },
                                             { "meta_pixel_id", "77" } } },
        { "webhook_urls", QJsonObject { { "meta", "https://m" }, { "google", "https://g" } } } };
    const MetaLeadsSettings fallback
        = metaLeadsSettingsFrom(QJsonObject { { "verify_token", "vt" } }, {}, integrations);
    EXPECT_EQ(fallback.metaWebhookUrl, u"https://m") << "without its own address the Meta webhook is the integrations'";
    EXPECT_EQ(fallback.googleWebhookUrl, u"https://g");
    EXPECT_EQ(fallback.verifyToken, u"vt");
    EXPECT_TRUE(adIntegrationFlag(fallback.integration, u"meta_capi_enabled"));
    EXPECT_FALSE(adIntegrationFlag(fallback.integration, u"google_leads_enabled"));
    EXPECT_FALSE(adIntegrationFlag(fallback.integration, u"google_offline_enabled"));
    EXPECT_EQ(adIntegrationText(fallback.integration, u"meta_pixel_id"), u"77");
    // A missing id reads as an empty text, which can go straight into an input field.
    EXPECT_EQ(adIntegrationText(fallback.integration, u"google_ads_customer_id"), u"");
    // The first reply now has a webhook_url of its own, which wins over the one in the
    // integrations.
    const MetaLeadsSettings own
        = metaLeadsSettingsFrom(QJsonObject { { "webhook_url", "https://own" } }, {}, integrations);
    EXPECT_EQ(own.metaWebhookUrl, u"https://own");
    // An integration that is null or an array counts as absent. The flag reader must accept that
    // absence and answer false, so callers need not check first.
    for (const QJsonValue& notAMap : { QJsonValue(QJsonValue::Null), QJsonValue(QJsonArray { 1 }) }) {
        const MetaLeadsSettings none = metaLeadsSettingsFrom({}, {}, QJsonObject { { "integration", notAMap } });
        EXPECT_FALSE(none.integration);
        EXPECT_FALSE(adIntegrationFlag(none.integration, u"meta_capi_enabled"));
        EXPECT_FALSE(none.googleWebhookUrl);
    }
}

// The full comparison shows that untouched switches go out as false and blank ids as null, so a
// save overwrites the stored settings instead of leaving gaps. Filled ids are trimmed: " 123 "
// becomes "123".
TEST(MetaLeadsRules, ASaveSendsEveryKeyWithBlankIdsAsNull)
{
    AdIntegrationInputs inputs;
    inputs.metaPixelId = QStringLiteral("  ");
    inputs.googleLeadsEnabled = true;
    inputs.googleAdsCustomerId = QStringLiteral(" 123 ");
    const QJsonObject body = adIntegrationsBody(inputs, false);
    EXPECT_EQ(body,
        (QJsonObject { { "meta_pixel_id", QJsonValue::Null }, { "meta_capi_enabled", false },
            { "google_leads_enabled", true }, { "google_offline_enabled", false }, { "google_ads_customer_id", "123" },
            { "google_conversion_action_id", QJsonValue::Null } }));
    // The key for a new Google key is added only on request. Its absence from the object compared
    // above proves that an ordinary save doesn't ask for one.
    EXPECT_EQ(adIntegrationsBody(inputs, true).value(u"regenerate_google_key"), QJsonValue(true));
}

TEST(MetaLeadsRules, MappingsAreSearchedFilteredAndSortedByName)
{
    // Page 2 has no is_active and page 40 has no page_name. These gaps are what the "inactive"
    // case and the title that falls back to the ID depend on.
    const JsonList mappings {
        QJsonObject { { "page_id", "1" }, { "page_name", "zeta" }, { "platform", "facebook" }, { "is_active", true } },
        QJsonObject { { "page_id", "2" }, { "page_name", "Ótica Sol" }, { "platform", "instagram" } },
        QJsonObject { { "page_id", "3" }, { "page_name", "Alfa" }, { "platform", "instagram" }, { "is_active", true } },
        QJsonObject { { "page_id", "40" }, { "platform", "facebook" }, { "is_active", false } },
    };
    const struct
    {
        const char* name;
        // A field left unset does not filter, so the empty set returns the four mappings, sorted.
        MetaMappingFilters filters;
        QStringList expected;
    } cases[] = {
        { "all, by the lower-cased name's code units", {}, { "40", "Alfa", "zeta", "Ótica Sol" } },
        { "the platform's word finds them", { .search = QStringLiteral(" INSTA ") }, { "Alfa", "Ótica Sol" } },
        { "a Page ID", { .search = QStringLiteral("40") }, { "40" } },
        { "inactive includes a missing flag", { .status = QStringLiteral("inactive") }, { "40", "Ótica Sol" } },
        { "active facebook", { .platform = QStringLiteral("facebook"), .status = QStringLiteral("active") },
            { "zeta" } },
    };
    // The order follows the code units of the lower-cased names: "40" comes first because digits
    // precede letters, and "Ótica Sol" last because "ó" lies after "z". The search is trimmed and
    // ignores case, so " INSTA " matches the platform, though no page name contains it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crmMappingNames(filteredMetaMappings(mappings, c.filters)), c.expected);
    }
    // A mapping without has_access_token is described as having no token, and the subtitle spells
    // out the consequence: no leads arrive.
    EXPECT_EQ(metaMappingSubtitle(mappings.at(0)), u"ID: 1 · Ativo · Sem token: não recebe leads");
}

TEST(MetaLeadsRules, AMappingSaveAndCopyCarryNoMoreThanTheyShould)
{
    // Editing leaves page_id out of the body even though the input holds "99". The blank token is
    // left out as well, so saving another field does not send an empty token over the stored one.
    // A blank platform becomes "facebook".
    MetaMappingInputs editing { .isNew = false,
        .pageId = QStringLiteral("99"),
        .pageName = QStringLiteral(" Sol "),
        .platform = QString(),
        .accessToken = QStringLiteral("  "),
        .active = false };
    EXPECT_EQ(metaMappingBody(editing),
        (QJsonObject { { "page_name", "Sol" }, { "platform", "facebook" }, { "is_active", false } }));
    // Linking a new page does send the page ID and the token, both trimmed. The empty name goes
    // out as an empty text instead of being dropped.
    MetaMappingInputs linking { .isNew = true,
        .pageId = QStringLiteral(" 123 "),
        .pageName = QString(),
        .platform = QStringLiteral("instagram"),
        .accessToken = QStringLiteral(" tok "),
        .active = true };
    EXPECT_EQ(metaMappingBody(linking),
        (QJsonObject { { "page_name", "" }, { "platform", "instagram" }, { "is_active", true }, { "page_id", "123" },
            { "access_token", "tok" } }));
    EXPECT_EQ(metaPageIdError(QStringLiteral("  ")), u"Informe o Page ID.");
    // A handle is not a Page ID and is refused, while spaces around the digits are forgiven
    // because the body trims them.
    EXPECT_TRUE(metaPageIdError(QStringLiteral("@clinicasol")));
    EXPECT_FALSE(metaPageIdError(QStringLiteral(" 1029384756 ")));
    // Besides the two fields that are copied, the stored mapping holds its own id, the token flag
    // and both timestamps. These belong to this record and must not travel with the copy.
    const QJsonObject stored { { "id", "mp1" }, { "page_id", "1" }, { "page_name", "Sol" },
        { "has_access_token", true }, { "created_at", "2026-01-01T00:00:00Z" }, { "updated_at", "x" } };
    // Parsing the text back compares the contents regardless of spacing or key order. The layout
    // is checked separately at the end: two spaces of indent, where QJsonDocument's own indented
    // form uses four.
    const QJsonObject copied = QJsonDocument::fromJson(metaMappingJsonText(stored).toUtf8()).object();
    EXPECT_EQ(copied, (QJsonObject { { "page_id", "1" }, { "page_name", "Sol" } }));
    EXPECT_TRUE(metaMappingJsonText(stored).contains(QStringLiteral("\n  \"page_id\"")));
}
